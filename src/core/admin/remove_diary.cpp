/*
 * Tests the password typed before a diary is removed, then deletes the diary's files and takes its
 * slot out of the catalogue. RemoveDiary asks for no password itself, so the caller must have had
 * Success from CheckRemovePassword first. Both take the same slot number, which holds only until
 * CloseUp renumbers the slots after the removed one.
 */
#include "core/admin/remove_diary.h"

#include "core/admin/messages.h"
#include "core/common/text.h"
#include "core/storage/diary_file.h"
#include "core/storage/seal_store.h"

namespace core {
namespace {

std::string OwnerOf(const DiaryCatalog& catalog, int slot) {
    std::string header = catalog.Slot(slot).header;
    return DiaryHeader(header).OwnerName();
}

Status DeleteFailure(platform::FileError e) {
    return Status::Failure(RemoveCode::DeleteFailed, e, adminmsg::RemoveFailedMessage(e));
}

// Slots count from 1 to `count`. Removing slot 2 of 3 copies slot 3 onto 2, blanks slot 3 and sets
// the count to 2, so a slot number kept from before may now mean another diary.
void CloseUp(DiaryCatalog& catalog, int slot) {
    for (int i = slot; i < catalog.count; ++i) catalog.Slot(i) = catalog.Slot(i + 1);
    catalog.Slot(catalog.count) = CatalogSlot{};
    --catalog.count;
}

}  // namespace

Status CheckRemovePassword(const DiaryCatalog& catalog, int slot, std::string_view typed) {
    std::string header = catalog.Slot(slot).header;
    if (Trim(typed) != DiaryHeader(header).Password()) {
        return Status::Refusal(RemoveCode::WrongPassword,
                               adminmsg::Box(adminmsg::kInvalidRemovePassword));
    }
    return Status::Success();
}

Status CheckRemovePassword(Session& session, int slot, std::string_view typed) {
    if (!IsSealedHeader(session.catalog.Slot(slot).header))
        return CheckRemovePassword(session.catalog, slot, typed);
    auto keys = UnlockSeal(session.platform.files,
                           session.state.StorageDir + session.catalog.Slot(slot).fileName, typed);
    if (keys.Ok()) return Status::Success();
    // A wrong password gets the same code and text as for a classic diary, so callers need one
    // test for both kinds.
    if (keys.status().code == SealCode::WrongPassword) {
        return Status::Refusal(RemoveCode::WrongPassword,
                               adminmsg::Box(adminmsg::kInvalidRemovePassword));
    }
    return keys.status();
}

platform::Message RemoveQuestionFor(const DiaryCatalog& catalog, int slot) {
    return adminmsg::RemoveQuestion(OwnerOf(catalog, slot));
}

Status RemoveDiary(platform::FileSystem& files, const std::string& storageDir,
                   DiaryCatalog& catalog, int slot) {
    if (slot < 1 || slot > catalog.count) return DeleteFailure(platform::FileError::FileNotFound);
    // "D0000001." with its point.
    const std::string base = storageDir + Mid(Trim(catalog.Slot(slot).fileName), 1, 9);
    platform::FileError first = platform::FileError::None;
    // The data file must stay first in this list: a failure there returns while every companion
    // file is still in place.
    for (const char* extension : {"qmd", "qmp", "qmk", "qmb", "qmv"}) {
        const std::string path = base + extension;
        if (!files.Exists(path)) continue;
        platform::FileError e = files.Remove(path);
        if (e == platform::FileError::None) continue;
        // Without its data file deleted the diary is still whole: it stays.
        if (std::string_view(extension) == "qmd") return DeleteFailure(e);
        if (first == platform::FileError::None) first = e;
    }
    CloseUp(catalog, slot);
    if (first != platform::FileError::None) return DeleteFailure(first);
    return Status::Success();
}

}  // namespace core
