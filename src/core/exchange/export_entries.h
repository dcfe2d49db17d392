#pragma once

#include <string>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/open_diary.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/progress.h"

namespace core {

// Why an export stopped; the dialog chooses its focus and whether it stays
// open from these.
enum class ExportCode {
    InvalidFrom = 1,
    InvalidTo,
    OverwriteDeclined,
    CannotErase,
    InvalidRange,
    InvalidFileName,
    TargetIsDiary,
    ReadOnly,
    Analyse,
    DiskFull,
    NotReady,
    Other,
};

// Whether the export dialog closes after this failure (the failure table:
// read-only, analysing and a full disk close it; the rest leave it open).
bool ExportFailureClosesDialog(const Status& status);

// The dates the export dialog proposes when it opens.
struct ExportProposal {
    std::string from;  // "mm-dd-yyyy"
    std::string to;
    bool alreadyExported = false;  // LastExportDate on or after the last entry
};
// From the diary's LastExportDate (header characters 61-70) and its entries:
// From is the first entry after LastExportDate (the first entry when the
// diary was never exported), no later than the last entry; To is the last
// entry. Failures are the analysing stage's.
Result<ExportProposal> ProposeExport(platform::FileSystem& files, const DiaryRef& diary,
                                     const std::string& header);

// What the user chose.
struct ExportRequest {
    std::string from;  // box texts
    std::string to;
    std::string target;  // the file's path ("A:\..." names the floppy drive)
    bool encrypted = true;
    bool passwordProtect = false;
    bool asText = false;
};

enum class ExportOutcome { Exported, NothingExported, Cancelled };

struct ExportDone {
    ExportOutcome outcome = ExportOutcome::NothingExported;
    long entries = 0;
    // Entries that the diary's key cannot encipher, written plain.
    long storedPlain = 0;
    std::string plainCharacters;  // the characters that stood in the way, each once
    // The To date to keep as LastExportDate: set only by an export that ran
    // to its end and wrote at least one entry.
    std::string lastExportDate;
};

// Steps 1-2 of the export: both texts must be dates; a To before From
// exchanges them (the texts are changed in place, as the boxes are).
Status CheckExportDates(std::string& from, std::string& to);

// "A:\name" or "B:\name": the drive's directory and the name; any other path
// as it stands. DiskNotReady when the drive is not there.
platform::FileError ResolveDrivePath(const platform::Drives& drives, const std::string& path,
                                     std::string& resolved);

// The whole export of the dialog's Export button after the date check: the
// Overwrite? question (asked through `ask`; the old file is deleted at once
// on Yes), the range check, the run found from the top down, the file written
// under the scratch name "dummyqmp.dmy" in the target's directory and renamed
// to the target when complete (so no partial file ever carries the target's
// name), progress with a cancel test after each entry, record 1 written last.
// The diary itself is only read; the caller keeps LastExportDate.
Result<ExportDone> RunExport(platform::FileSystem& files, const platform::Drives& drives,
                             const DiaryRef& diary, const std::string& header,
                             std::string_view table, const ExportRequest& request,
                             platform::MessageBoxes& ask, platform::Progress& progress);

// Sets the open diary's LastExportDate and writes its header; the status is
// the header write's.
Status KeepLastExportDate(Session& session, const std::string& date);

}  // namespace core
