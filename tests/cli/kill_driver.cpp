// The two operations of the desktop program's dialogs that rewrite files and
// that the command-line tool does not offer, run over real files exactly as
// the dialogs run them, so that the kill tests can stop them at any moment:
//
//   kill_driver name STORE OWNER NEWNAME   (the new password on standard input)
//   kill_driver move SETTINGS OLDDIR NEWDIR
//
// Exit 0 when the operation reported success, 1 otherwise.

#include <iostream>
#include <string>

#include "core/admin/name_password.h"
#include "core/admin/storage_dir.h"
#include "core/shell/catalogue.h"
#include "core/storage/diary_file.h"
#include "platform/fake/fakes.h"
#include "platform/os/os_platform.h"
#include "platform/qtcore/qt_settings.h"
#include "support/session_on_disk.h"

namespace {

// The entry window's Change Password on the diary of `owner`, as its Save
// button does it: the checks, then the header written.
int ChangeName(const std::string& store, const std::string& owner, const std::string& newName) {
    testfiles::SessionOnDisk disk(store);
    std::string password;
    std::getline(std::cin, password);
    const int slot = disk.SlotOf(owner);
    if (slot == 0) return 1;
    disk.state.OpenSlot = slot;
    auto checked = core::CheckNameAndPassword(disk.session, slot, newName, password, password);
    if (!checked.Ok()) return 1;
    return core::ChangeNameAndPassword(disk.session, *checked).Ok() ? 0 : 1;
}

// The storage directory dialog's Change/Save with its files moved, in the
// desktop program's own settings store.
int Move(const std::string& settingsFile, const std::string& oldDir, const std::string& newDir) {
    platform::PosixFileSystem files;
    platform::QtSettingsStore settings(settingsFile);
    std::vector<std::string> moved;
    const core::Status status = core::MoveDiaryFiles(files, oldDir, newDir, &moved, [&] {
        return core::SaveStorageDirectory(settings, files, oldDir, newDir, {});
    });
    return status.Ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "name" && argc == 5) return ChangeName(argv[2], argv[3], argv[4]);
    if (what == "move" && argc == 5) return Move(argv[2], argv[3], argv[4]);
    std::cerr << "kill_driver name STORE OWNER NEWNAME | move SETTINGS OLDDIR NEWDIR\n";
    return 2;
}
