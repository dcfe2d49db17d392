#pragma once

#include <string>
#include <vector>

#include "core/common/status.h"
#include "core/printing/page_layout.h"
#include "core/printing/page_surface.h"
#include "core/storage/open_diary.h"
#include "platform/files.h"
#include "platform/progress.h"

namespace core {

// Which entries a print run takes.
enum class PrintRange { All, Current, FromTo, SearchResults };

struct PrintJob {
    PrintRange range = PrintRange::All;
    long currentRecord = 0;  // Current: the entry on show
    std::string from;        // FromTo: dates as typed (checked by CheckPrintDates)
    std::string to;
    std::vector<long> hits;  // SearchResults: record numbers in hit order
    bool colors = false;     // "Print Using Font Colors"
};

// The stored dates of the first and the last entry (records 2 and
// lastRecord), as the print dialog proposes them for From and To.
struct DateSpan {
    std::string first;
    std::string last;
};
Result<DateSpan> EntryDateSpan(platform::FileSystem& files, const DiaryRef& diary);

// Both texts must be dates; otherwise the refusal "Please enter valid date(s).".
Status CheckPrintDates(const std::string& from, const std::string& to);

// Prints the chosen entries of `diary` one after another on `surface`:
// every record is read (and deciphered), then `progress` steps once and, if
// a cancel was requested, the run stops there and the whole job is
// discarded; otherwise the entry is laid out. The dates of a From/To run
// are checked by the caller.
// Returns Ok with "Finished printing." once the job is sent on; Cancelled
// with "Printing canceled at your request."; Failed with "Can't print" when
// the surface failed (drawing, or sending the job on), or with the reader's
// own message when the data file could not be read. The job is discarded on
// every way but Ok.
Status PrintEntries(platform::FileSystem& files, const DiaryRef& diary, const PrintLooks& looks,
                    const PrintJob& job, PageSurface& surface, platform::Progress& progress);

}  // namespace core
