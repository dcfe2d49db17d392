#pragma once

#include <string>
#include <string_view>

#include "core/common/shared_state.h"
#include "core/common/status.h"

namespace core {

enum class RemoveCode { WrongPassword = 1, DeleteFailed };

// The Remove button's password test: the typed text and the diary's stored
// password, both trimmed, compared exactly (capitals count, unlike the open
// prompt). A diary without password passes with an empty box.
Status CheckRemovePassword(const DiaryCatalog& catalog, int slot, std::string_view typed);
// The same check for any diary: a sealed one's header holds no password, so
// `typed` must open its seal (the keys are let go of at once). A seal file
// missing or damaged gives its own message.
Status CheckRemovePassword(Session& session, int slot, std::string_view typed);

// The question asked before a diary is removed, with its owner's name.
platform::Message RemoveQuestionFor(const DiaryCatalog& catalog, int slot);

// Deletes the diary of `slot` (already closed) from `storageDir`: the data
// file, then its scratchpad, keywords and bookmarks, each only when it is
// there; the backup copy is kept. Then the slot leaves the catalogue, later
// slots moving up by one. When the data file cannot be deleted nothing is
// changed; when a companion file cannot be deleted after the data file was,
// the diary is gone all the same and leaves the catalogue, and the failure
// is reported (DeleteFailed, "Disk Error  n").
Status RemoveDiary(platform::FileSystem& files, const std::string& storageDir,
                   DiaryCatalog& catalog, int slot);

}  // namespace core
