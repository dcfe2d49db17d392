#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/status.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace core {

// A diary's file by its name: "D???????.q??" (the data file and every
// companion file) or "D" + seven digits + ".dbk" (a backup copy). Letters
// are compared without regard to case, as the directory search did.
bool IsDiaryFamilyName(std::string_view name);

// The diary-family files of `dir`, sorted by name.
std::vector<std::string> DiaryFamilyFiles(const platform::FileSystem& files,
                                          const std::string& dir);

// The folder browser's choice as the storage directory keeps it: trimmed,
// with exactly one "/" at the end (a root keeps its own).
std::string ChosenDirectory(std::string_view path);

enum class MoveCode {
    NamesTaken = 1,  // refused: the new directory holds files of the same names
    DiskFull,        // copies removed again, every file still in the old directory
    CopyFailed,      // the same for any other failure while copying
    OriginalsLeft,   // every file copied; some could not be deleted in the old directory
    SettingNotSaved  // the settings store refused the new directory
};

// Moves every diary-family file from `oldDir` to `newDir` (both ending in
// "/"): nothing is copied when a name is already taken in the new directory;
// every file is copied before any is deleted, and a failed copy removes the
// copies made, so a diary is always whole in one directory. OriginalsLeft
// means the new directory is complete and the storage directory may change.
// `moved`, when given, receives the names that are now in the new directory
// (all of them on success and with OriginalsLeft, none otherwise).
// `beforeRemoving`, when given, runs once every file is copied and before
// any original is deleted: the dialog writes the setting there, so that a
// program stopped while the originals go starts in the complete new
// directory, never in a half-emptied old one. A failure it returns removes
// the copies again and is returned, every file still in the old directory.
Status MoveDiaryFiles(platform::FileSystem& files, const std::string& oldDir,
                      const std::string& newDir, std::vector<std::string>* moved = nullptr,
                      const std::function<Status()>& beforeRemoving = {});

// Writes the storage directory setting ("FileAccess"/"Directory") as `dir`
// (trimmed, one "/" at the end). When the settings store cannot be written,
// the next start still looks in `oldDir`: the files `moved` there from it
// (MoveDiaryFiles) are moved back, so that every diary is found again, and
// the status is SettingNotSaved with the fatal message of the directory
// change ("Fatal Disk/File Access Error"); the program must then end.
Status SaveStorageDirectory(platform::SettingsStore& settings, platform::FileSystem& files,
                            const std::string& oldDir, std::string_view dir,
                            const std::vector<std::string>& moved);

// The storage directory for this run: the setting's directory, or (when the
// setting is empty) `defaultDir` (the user's data directory), which is
// saved. A setting that names a directory that is not there is kept for a
// later run; this run uses `defaultDir` and the user is told (`note`).
struct StartDirectory {
    std::string dir;
    std::optional<platform::Message> note;
};
StartDirectory StorageDirAtStart(platform::SettingsStore& settings,
                                 const platform::FileSystem& files, const std::string& defaultDir);

}  // namespace core
