#pragma once

#include <string>
#include <vector>

#include "core/common/status.h"
#include "core/exchange/import_entries.h"
#include "core/formats/open_entry.h"
#include "core/search/details.h"
#include "core/storage/open_diary.h"
#include "platform/files.h"
#include "platform/progress.h"

namespace core {

// What an open-format source holds, ready for the diary: entries in strictly
// ascending date order (several of one day already joined), texts in
// Windows-1252 with CR LF, and the characters Windows-1252 lacks that were
// written in the notation (UTF-8, each once).
struct OpenSource {
    std::vector<OpenEntry> entries;
    std::vector<std::string> kept;
};

// Parses a source document (UTF-8) of `format`; `pathForMessages` names it
// in a refusal, `datePattern` is the diary's display pattern for dated
// headings. Refused (the message naming the line or entry and why) when the
// text is not what the format says, an entry has no valid date, or a text,
// bookmark or keyword cannot be held by an entry.
Result<OpenSource> ParseOpenSource(OpenFormat format, std::string_view document,
                                   const std::string& pathForMessages,
                                   const std::string& datePattern);

// Reads a source from `path`: the file, or for RedNotebook the month files
// "YYYY-MM.txt" of the directory, and parses it. A file that cannot be read
// fails with its file error.
Result<OpenSource> ReadOpenSource(platform::FileSystem& files, OpenFormat format,
                                  const std::string& path, const std::string& datePattern);

// Brings `source` into the diary through the merge rule of the import: one
// complete new data file renamed over the old one (RebuildWithImport), then
// the bookmark and keyword lists: an entry's bookmark where the diary's has
// none, its keywords added after the diary's. `encryptByDefault` applies to
// entries whose source does not say. Nothing is written when a merge would
// be too long or hold more than ten keywords (refused), or when the diary's
// list files are damaged (their message).
Result<ImportDone> ImportOpenSource(platform::FileSystem& files, const DiaryRef& diary,
                                    const std::string& header, std::string_view table,
                                    const std::string& storageDir, const DetailFiles& details,
                                    const OpenSource& source, bool merge, bool encryptByDefault,
                                    platform::Progress& progress);

}  // namespace core
