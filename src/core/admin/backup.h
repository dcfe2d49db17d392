#pragma once

#include <string>
#include <string_view>

#include "core/common/status.h"
#include "platform/drives.h"
#include "platform/files.h"

namespace core {

// The backup copy's name: the first nine characters of the data file's name
// (the "D", seven digits and the point) and "dbk".
std::string BackupFileName(std::string_view dataFileName);

// Copies the data file `storageDir` + `dataFileName` to `targetDir` (ending
// in "/") under its backup name, replacing an earlier copy. The copy is
// written beside the target first and renamed over it when complete, so a
// full or failing disk keeps the earlier copy and leaves no partial file. A
// directory that is not there is a drive that is not ready. Failures carry
// the backup dialog's messages; success carries none (the caller shows or
// prints kBackedUp).
Status BackupToDirectory(platform::FileSystem& files, const std::string& storageDir,
                         std::string_view dataFileName, const std::string& targetDir);

// The same to a floppy drive, "A:" or "B:", through the drives layer.
Status BackupToDrive(platform::FileSystem& files, const platform::Drives& drives,
                     const std::string& drive, const std::string& storageDir,
                     std::string_view dataFileName);

}  // namespace core
