#pragma once

#include <string>
#include <string_view>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/diary_file.h"

namespace core {

// A diary's new name and password as the name and password dialog hands them
// over: both trimmed, in the diaries' code page. An empty password means the
// diary will have none.
struct NameAndPassword {
    std::string name;
    std::string password;
    bool operator==(const NameAndPassword&) const = default;
};

enum class NamePasswordCode {
    EmptyName = 1,
    NameInUse,
    PasswordMismatch,
    CannotStore,
    SealedPassword
};

// The Save button's checks for the diary in `ownSlot`: a name (trimmed) that
// is empty, or that another slot's owner has (without regard to case), is
// refused; the two password boxes are compared trimmed; a character that the
// header cipher cannot hold at its place is refused, named. Each refusal
// carries its message. A sealed diary keeps the password of its seal: a new
// one typed here is refused (empty boxes keep it).
Result<NameAndPassword> CheckNameAndPassword(const Session& session, int ownSlot,
                                             std::string_view name, std::string_view password,
                                             std::string_view passwordAgain);

// The classic 70-character form of the result: name in characters 1-55,
// password in 56-70, each left-aligned and blank-padded.
std::string NameAndPasswordText(const NameAndPassword& value);

// Puts the new name and password into a header's fields.
void SetNameAndPassword(DiaryHeader& header, const NameAndPassword& value);

// The entry window's Change Password: stores the values in the open diary's
// header and writes it. When the header cannot be written the catalogue
// keeps the old values and the header write's failure is returned.
Status ChangeNameAndPassword(Session& session, const NameAndPassword& value);

}  // namespace core
