#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/common/status.h"
#include "core/formats/open_entry.h"
#include "core/search/details.h"
#include "core/storage/open_diary.h"
#include "platform/files.h"
#include "platform/progress.h"

namespace core {

// What an export says about its diary (Windows-1252, as stored).
struct OpenDiary {
    std::string owner;
    std::string datePattern;  // the diary's display pattern
};

// The entries of `diary` dated `from` to `to` (both included), deciphered,
// with their bookmarks and keywords from `details`. Failures: the reader's
// status, or the damage message of a list file that cannot be read as laid
// out (Failed, Damaged).
Result<std::vector<OpenEntry>> ReadEntriesForExport(platform::FileSystem& files,
                                                    const DiaryRef& diary,
                                                    const DetailFiles& details, const Date& from,
                                                    const Date& to);
// The same, stepping `progress` once per record read (records 2 to the
// last); Cancelled, with nothing read kept, when the user asked to stop.
Result<std::vector<OpenEntry>> ReadEntriesForExport(platform::FileSystem& files,
                                                    const DiaryRef& diary,
                                                    const DetailFiles& details, const Date& from,
                                                    const Date& to, platform::Progress& progress);

// The documents of one export, UTF-8 (characters kept in the notation given
// back): one for every format but RedNotebook, whose documents are month
// files named "YYYY-MM.txt". Pairs of file name (empty for the one document)
// and content.
std::vector<std::pair<std::string, std::string>> RenderOpenExport(
    OpenFormat format, const OpenDiary& diary, const std::vector<OpenEntry>& entries);

// Writes the documents: the one document to the file `path`, or each month
// file into the directory `path`. Each file is written whole under a
// temporary name and renamed over its name, so a failure never leaves half a
// file at a name the user gave. Failures: Failed with the file error.
Status WriteOpenExport(platform::FileSystem& files, const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& documents);

}  // namespace core
