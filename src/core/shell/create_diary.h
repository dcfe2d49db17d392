#pragma once

#include <string>
#include <string_view>

#include "core/common/status.h"
#include "core/shell/catalogue.h"

namespace core {

// The 708 characters of a new diary's header.
std::string BuildNewHeader(std::string_view entryKey, std::string_view name,
                           std::string_view password, const Placement& mainWindow);

// The name rule of every dialog that names a diary: the slot, other than
// `exceptSlot`, whose OwnerName (trimmed) equals `name` (trimmed) without
// regard to case; 0 when the name is free.
int SlotWithOwnerName(const DiaryCatalog& catalog, std::string_view name, int exceptSlot = 0);

// Why a diary was not created (the status's code).
enum class CreateResult {
    Created,
    EmptyName,
    NameInUse,
    PasswordMismatch,
    CharacterNotStorable,
    Failed
};

// The new-diary dialog's Make Diary: checks, builds the header, appends the
// slot, writes record 1 of a new private file of record length 1000. Gives
// the new slot (its file name in the catalogue), which the caller opens; on
// failure the status with its message, the catalogue as before and a
// created file deleted.
Result<int> CreateDiary(Session& session, std::string_view name, std::string_view password,
                        std::string_view passwordAgain, const Placement& mainWindow);

}  // namespace core
