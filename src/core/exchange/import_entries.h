#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/common/status.h"
#include "core/exchange/export_file.h"
#include "core/storage/open_diary.h"
#include "platform/files.h"
#include "platform/progress.h"

namespace core {

enum class ImportCode {
    NotExportedFile = 1,
    PasswordCancelled,
    InvalidPassword,
    TooLong,
    Failed,
};

// Whether the import dialog closes after this failure (only a read-only
// file closes it).
bool ImportFailureClosesDialog(const Status& status);

// The longest text a merged record may have: two stored records whose
// lengths add up to more cannot be merged.
inline constexpr long kMaxMergedLength = 32765;

// The password check of a protected source. `typed` is the prompt's answer
// (lower-cased and trimmed) or nothing when the prompt was cancelled.
Status CheckImportPassword(const ExportHeaderInfo& source, const std::optional<std::string>& typed);

struct ImportOptions {
    bool encrypt = true;  // "Import As Encrypted"
    bool merge = true;    // "Merge Duplicate Dated Entries"
};

// The measuring pass: the data width W of the new file (at least 1000) and
// the dates whose merge would be too long ("mm-dd-yyyy", in date order).
struct ImportMeasure {
    int width = 1000;
    std::vector<std::string> tooLong;
    // The dates that both the diary and the source have, in date order.
    std::vector<std::string> sameDates;
};
Result<ImportMeasure> MeasureImport(platform::FileSystem& files, const DiaryRef& diary,
                                    const std::string& sourcePath, const ExportHeaderInfo& source,
                                    const ImportOptions& options);

// An entry from outside the diary's own files (the open formats): its date
// "mm-dd-yyyy", its plain text, and whether it is to be stored enciphered.
// A source is a list of these in strictly ascending date order.
struct PlainEntry {
    std::string date;
    std::string text;
    bool encrypt = true;
};

// The measuring pass over such a list; a list out of date order fails as a
// damaged source.
Result<ImportMeasure> MeasureImport(platform::FileSystem& files, const DiaryRef& diary,
                                    const std::vector<PlainEntry>& source,
                                    const ImportOptions& options);

// What the rebuilt diary is.
struct ImportDone {
    std::string header;  // the diary's header text with the new LastRecord and RecordLength
    // Imported or merged entries the diary's key cannot encipher, stored plain.
    long storedPlain = 0;
    std::string plainCharacters;  // the characters that stood in the way, each once
};

// The rebuilding pass: a merge of the two date-ordered files into a complete
// new data file "TmpDiary.tmp" in `storageDir` (dates in the too-long list
// keep the diary's entry), written, flushed and then renamed over the
// diary's data file in one step. Source entries dated after the diary's last
// entry follow it, in date order. Until the rename the diary is untouched;
// on failure the temporary file is deleted.
Result<ImportDone> RebuildWithImport(platform::FileSystem& files, const DiaryRef& diary,
                                     const std::string& header, std::string_view table,
                                     const std::string& storageDir, const std::string& sourcePath,
                                     const ExportHeaderInfo& source, const ImportOptions& options,
                                     const ImportMeasure& measure, platform::Progress& progress);

// The rebuilding pass with such a list as the source: the same merge, the
// same one-step replacement; each entry's own `encrypt` stands for
// options.encrypt.
Result<ImportDone> RebuildWithImport(platform::FileSystem& files, const DiaryRef& diary,
                                     const std::string& header, std::string_view table,
                                     const std::string& storageDir,
                                     const std::vector<PlainEntry>& source,
                                     const ImportOptions& options, const ImportMeasure& measure,
                                     platform::Progress& progress);

}  // namespace core
