/*
 * Copies a diary's data file, and its seal when it has one, to a directory or drive under the
 * backup name. BackupToDrive only finds the drive's directory and leaves the work to
 * BackupToDirectory, which notes its scratch files, then copies the seal and the data. The first
 * error stops the later steps and becomes a backup message through BackupFailure.
 */
#include "core/admin/backup.h"

#include "core/admin/messages.h"
#include "core/common/text.h"
#include "core/storage/leftovers.h"
#include "core/storage/scratch_journal.h"
#include "core/storage/seal_store.h"

namespace core {
namespace {

Status BackupFailure(platform::FileError e) {
    using platform::FileError;
    return Status::Failure(e, e,
                           FileFailureMessage(e, FailureTexts{adminmsg::kBackupDiskFull,
                                                              failure_text::kNotReadyTryAgain,
                                                              adminmsg::kBackupOther}));
}

}  // namespace

std::string BackupFileName(std::string_view dataFileName) {
    // D0000001.qmd gives D0000001.dbk: the point is the ninth character, so it is kept.
    return Mid(Trim(dataFileName), 1, 9) + "dbk";
}

Status BackupToDirectory(platform::FileSystem& files, const std::string& storageDir,
                         std::string_view dataFileName, const std::string& targetDir) {
    using platform::FileError;
    // Refused before any note is recorded or file copied.
    if (targetDir.empty() || !files.IsDirectory(targetDir)) {
        return BackupFailure(FileError::DiskNotReady);
    }
    const std::string dataPath = storageDir + Trim(dataFileName);
    const std::string target = targetDir + BackupFileName(dataFileName);
    // Each copy is made beside its name (CopyWhole), in a folder no start
    // looks at: the note in the storage directory tells the next start.
    ScratchNote sealNote(
        files, storageDir,
        target.substr(0, target.rfind('.')) + std::string(kSealBackupExtension) + "~");
    ScratchNote dataNote(files, storageDir, target + "~");
    // A seal copy is noted only when the diary has a seal file. Both notes come before the
    // copying, and one that cannot be recorded stops the backup.
    FileError e = files.Exists(SealPathOf(dataPath)) ? sealNote.Record() : FileError::None;
    if (e == FileError::None) e = dataNote.Record();
    // The seal first: a data copy is never left without the seal it needs.
    if (e == FileError::None) e = CopySealForBackup(files, dataPath, target);
    if (e == FileError::None) e = CopyWhole(files, dataPath, target);
    if (e != FileError::None) return BackupFailure(e);
    return Status::Success();
}

Status BackupToDrive(platform::FileSystem& files, const platform::Drives& drives,
                     const std::string& drive, const std::string& storageDir,
                     std::string_view dataFileName) {
    std::string dir;
    platform::FileError e = drives.Directory(drive, dir);
    // An unready drive gets the same messages as a failed copy.
    if (e != platform::FileError::None) return BackupFailure(e);
    return BackupToDirectory(files, storageDir, dataFileName, dir);
}

}  // namespace core
