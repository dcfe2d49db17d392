#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/common/status.h"
#include "core/storage/ciphers.h"
#include "platform/files.h"

namespace core {

// The exported entries file: records like a diary data file, record 1 the
// enciphered ExportHeader, records 2 to L one entry each in date order.
// docs/formats/exported-entries.md.

inline constexpr std::size_t kExportHeaderMin = 70;  // unprotected
inline constexpr std::size_t kExportHeaderMax = 85;  // with a 15-character password
// An entry record needs its two count bytes, the date and the flag.
inline constexpr int kMinExportRecordLength = 13;

// What record 1 of an exported file says.
struct ExportHeaderInfo {
    long lastRecord = 0;            // L: entries are records 2..L
    int recordLength = 0;           // R
    std::string recordLengthField;  // characters 6-10 as stored
    std::string entryKey;           // characters 11-70
    EntryKeyValues key{};
    std::string password;  // characters 71 on, trimmed; empty = not protected

    bool Protected() const { return !password.empty(); }
};

// The plain text of record 1: L zero-padded to 5, the source diary's
// RecordLength field (5 characters as stored), its EntryKey (60) and, for a
// protected file, its 15-character Password field.
std::string BuildExportHeader(long lastRecord, std::string_view recordLengthField,
                              std::string_view entryKey,
                              std::optional<std::string_view> passwordField);

// Takes a deciphered record 1 apart. Nothing when it is not 70 to 85
// characters long, or its numbers are not numbers, or L and R are out of
// range (L from 1 to 99999, R from 13 to 32767, every key value 1 to 60).
std::optional<ExportHeaderInfo> ParseExportHeader(std::string_view deciphered);

// Reads and validates record 1 of `path` (read with record length 32767),
// and checks that the file holds the L records its header promises.
// Refused with "Invalid File" when it is not an exported entries file; a
// file that cannot be opened or read is a failure with the import's texts.
Result<ExportHeaderInfo> ReadExportHeader(platform::FileSystem& files, const std::string& path,
                                          std::string_view table);

// The typed password (lower-cased and trimmed by the prompt) against the
// file's, both lower-cased and trimmed.
bool ExportPasswordMatches(const ExportHeaderInfo& info, std::string_view typed);

// One block of the plain-text form: the date, CR LF, the text padded with
// blanks so that date, flag and text fill recordLength - 2 characters, then
// CR LF three times.
std::string TextExportBlock(std::string_view date, std::string_view plainText, int recordLength);

// The import's and the export's failure messages for a file error.
platform::Message ImportFailureMessage(platform::FileError error);

}  // namespace core
