#pragma once

#include <string>

#include "core/common/status.h"
#include "core/shell/catalogue.h"

namespace core {

// The file side of closing the entry window, after the entry was saved:
// drops an empty newest entry (LastRecord lowered, the record stays),
// stores the main window's placement when SaveScreenOnExit is on (values
// that do not fit four characters are stored as 9999), sets LastUsedMark on
// this diary alone (writing every header it changes), and copies the data
// file to base name + ".dbk" when AutoBackupOnExit is on (failure message
// "Error On Backup"). Leaves OpenSlot and the entry on show empty. A null
// `mainWindow` (no window, as in the command-line tool) leaves the placement
// fields alone. A failure does not stop the closing: each is shown as it
// comes, and the gravest is returned.
Status CloseDiaryFiles(Session& session, const Placement* mainWindow);

// Copies the open diary's data file to `targetDir` + first nine characters of
// its name + "dbk". No messages.
platform::FileError CopyBackup(Session& session, const std::string& targetDir);

}  // namespace core
