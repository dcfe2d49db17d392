/*
 * Picks the storage directory at start, moves the diaries' files to another one and writes that
 * choice to the settings. A move lists the files once, then goes through name check, copying, the
 * caller's hook and deletion, and takes its copies away again when it fails before deletion
 * starts. The names it hands back tell SaveStorageDirectory which files to bring home when the
 * setting cannot be written. Directories are joined to file names as they stand, so they must
 * already end in a slash.
 */
#include "core/admin/storage_dir.h"

#include <algorithm>
#include <cctype>

#include "core/admin/messages.h"
#include "core/common/text.h"
#include "core/shell/catalogue.h"

namespace core {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The cast to unsigned char is needed: std::tolower is undefined for negative values other than
// EOF, and bytes above 0x7F are negative where char is signed.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

Status MoveFailure(MoveCode code, platform::FileError e) {
    const adminmsg::Text& text =
        code == MoveCode::DiskFull ? adminmsg::kMoveDiskFull : adminmsg::kMoveFatal;
    return Status::Failure(code, e, adminmsg::Box(text));
}

}  // namespace

// A name has 1 + 7 + 1 + 3 = 12 characters, which puts the point at index 8. An extension starting
// with q passes whatever the seven characters are, but dbk and dbv need digits there:
// "Dabcdefg.qmd" passes, "Dabcdefg.dbk" does not.
bool IsDiaryFamilyName(std::string_view name) {
    if (name.size() != 12 || Lower(name[0]) != 'd' || name[8] != '.') return false;
    const std::string_view ext = name.substr(9);
    if (Lower(ext[0]) == 'q') return true;
    return (EqualsNoCase(ext, "dbk") || EqualsNoCase(ext, "dbv")) &&
           std::all_of(name.begin() + 1, name.begin() + 8, IsDigit);
}

std::vector<std::string> DiaryFamilyFiles(const platform::FileSystem& files,
                                          const std::string& dir) {
    std::vector<std::string> names;
    for (std::string& name : files.List(dir, "")) {
        if (IsDiaryFamilyName(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ChosenDirectory(std::string_view path) {
    // "/data///" loses two slashes in the loop below, while "/" alone is left as it is.
    std::string dir = Trim(path);
    while (dir.size() > 1 && dir.back() == '/' && dir[dir.size() - 2] == '/') dir.pop_back();
    return WithSlash(dir);
}

Status MoveDiaryFiles(platform::FileSystem& files, const std::string& oldDir,
                      const std::string& newDir, std::vector<std::string>* moved,
                      const std::function<Status()>& beforeRemoving) {
    if (moved != nullptr) moved->clear();
    const std::vector<std::string> names = DiaryFamilyFiles(files, oldDir);

    // A name already taken (this also catches the old directory itself under
    // another spelling) would be overwritten: nothing is copied.
    // A few names say enough; a long list would not fit a message box.
    constexpr int kNamesShown = 5;
    std::string taken;
    int count = 0;
    for (const std::string& name : names) {
        if (!files.Exists(newDir + name)) continue;
        // Names past the fifth are only counted: seven taken names show five and then " and 2
        // more".
        if (++count > kNamesShown) continue;
        if (!taken.empty()) taken += ", ";
        taken += name;
    }
    if (count > kNamesShown) taken += " and " + std::to_string(count - kNamesShown) + " more";
    if (!taken.empty()) {
        return Status::Refusal(
            MoveCode::NamesTaken,
            platform::Message{adminmsg::NamesTakenText(taken),
                              std::string(adminmsg::kNamesTakenTitle), platform::Icon::Exclamation,
                              platform::Buttons::Ok});
    }
    // Tested even when there is nothing to move: the loops below would then do nothing and a
    // missing directory would pass for a success.
    if (!files.IsDirectory(newDir)) {
        return MoveFailure(MoveCode::CopyFailed, platform::FileError::PathNotFound);
    }

    std::vector<std::string> copied;
    for (const std::string& name : names) {
        platform::FileError e = files.Copy(oldDir + name, newDir + name);
        if (e == platform::FileError::None) {
            copied.push_back(name);
            continue;
        }
        // A copy cut short may be there too.
        copied.push_back(name);
        // Removing by name relies on the check above, which found none of these names in the new
        // directory, so the files there now come from this call.
        for (const std::string& done : copied) {
            if (files.Exists(newDir + done)) (void)files.Remove(newDir + done);
        }
        return MoveFailure(
            e == platform::FileError::DiskFull ? MoveCode::DiskFull : MoveCode::CopyFailed, e);
    }

    if (beforeRemoving) {
        Status ready = beforeRemoving();
        if (!ready.Ok()) {
            for (const std::string& done : copied) (void)files.Remove(newDir + done);
            return ready;
        }
    }
    // Filled only now, so the hook ran with the list still empty. SaveStorageDirectory, if called
    // from the hook with that list, copies and deletes nothing and leaves the undoing to this
    // method.
    if (moved != nullptr) *moved = names;
    platform::FileError left = platform::FileError::None;
    // A file that cannot be deleted does not stop the others; the first error is the one returned.
    for (const std::string& name : names) {
        platform::FileError e = files.Remove(oldDir + name);
        if (e != platform::FileError::None && left == platform::FileError::None) left = e;
    }
    if (left != platform::FileError::None) return MoveFailure(MoveCode::OriginalsLeft, left);
    return Status::Success();
}

Status SaveStorageDirectory(platform::SettingsStore& settings, platform::FileSystem& files,
                            const std::string& oldDir, std::string_view dir,
                            const std::vector<std::string>& moved) {
    const std::string newDir = ChosenDirectory(dir);
    if (settings.Set("FileAccess", "Directory", newDir)) return Status::Success();
    // Back where the unchanged setting points. Every file is copied back
    // before any copy in the new directory goes, as in the move itself; an
    // original that was never deleted is already there.
    std::vector<std::string> copiedBack;
    for (const std::string& name : moved) {
        if (files.Exists(oldDir + name)) continue;
        if (files.Copy(newDir + name, oldDir + name) != platform::FileError::None) {
            // The diaries stay whole in the new directory, not split in two.
            if (files.Exists(oldDir + name)) (void)files.Remove(oldDir + name);
            for (const std::string& back : copiedBack) (void)files.Remove(oldDir + back);
            copiedBack.clear();
            break;
        }
        copiedBack.push_back(name);
    }
    // Asks the disk, not `copiedBack`, because originals that were never deleted count as back
    // too. Until every name is there, the copies in the new directory must stay, since some may be
    // the only ones.
    const bool allBack = std::all_of(moved.begin(), moved.end(), [&](const std::string& name) {
        return files.Exists(oldDir + name);
    });
    if (allBack) {
        for (const std::string& name : moved) (void)files.Remove(newDir + name);
    }
    return Status::Failure(MoveCode::SettingNotSaved, platform::FileError::PathFileAccess,
                           adminmsg::Box(adminmsg::kMoveFatal));
}

StartDirectory StorageDirAtStart(platform::SettingsStore& settings,
                                 const platform::FileSystem& files, const std::string& defaultDir) {
    const std::string configured = Trim(settings.Get("FileAccess", "Directory", ""));
    if (configured.empty() || files.IsDirectory(WithSlash(configured))) {
        return StartDirectory{StorageDirFromSettings(settings, defaultDir), std::nullopt};
    }
    const std::string used = WithSlash(defaultDir);
    return StartDirectory{
        used, platform::Message{adminmsg::StorageMissingText(WithSlash(configured), used),
                                std::string(adminmsg::kStorageMissingTitle),
                                platform::Icon::Exclamation, platform::Buttons::Ok}};
}

}  // namespace core
