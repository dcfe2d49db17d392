/*
 * Builds, reads and checks record 1 of an exported entries file, and makes the text blocks and
 * failure messages that go with it. ReadExportHeader deciphers the record, has ParseExportHeader
 * cut it into fields by position, then compares the file's size with what those fields promise.
 * Content that does not fit becomes a refusal and a file error becomes a failure, so a caller can
 * tell a wrong file from an unreadable one. Nothing here keeps state between calls.
 */
#include "core/exchange/export_file.h"

#include <memory>

#include "core/common/text.h"
#include "core/exchange/messages.h"
#include "core/storage/diary_file.h"

namespace core {

using platform::FileError;
namespace text = exchange_text;

namespace {

enum class HeaderCode { NotExported = 1, ReadFailed };

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

Status NotExported() {
    return Status::Refusal(HeaderCode::NotExported, text::Box(text::kNotExportedFile));
}

}  // namespace

// ParseExportHeader reads these fields by position (1, 6, 11 and 71), so order and widths must
// stay as they are: 5 + 5 + 60 = 70 characters, 85 with a password.
std::string BuildExportHeader(long lastRecord, std::string_view recordLengthField,
                              std::string_view entryKey,
                              std::optional<std::string_view> passwordField) {
    std::string h = ZeroPad(lastRecord, 5);
    h += FitRight(recordLengthField, 5);
    h += FitRight(entryKey, 60);
    if (passwordField) h += FitRight(*passwordField, 15);
    return h;
}

std::optional<ExportHeaderInfo> ParseExportHeader(std::string_view deciphered) {
    if (deciphered.size() < kExportHeaderMin || deciphered.size() > kExportHeaderMax) {
        return std::nullopt;
    }
    ExportHeaderInfo info;
    const std::string last = Mid(deciphered, 1, 5);
    info.recordLengthField = Mid(deciphered, 6, 5);
    info.entryKey = Mid(deciphered, 11, 60);
    // The record length may have blanks around it, so " 1002" passes; the last record number and
    // the key must be digits throughout. AllDigits refuses an empty string, so an all-blank length
    // fails too.
    if (!AllDigits(last) || !AllDigits(Trim(info.recordLengthField)) || !AllDigits(info.entryKey)) {
        return std::nullopt;
    }
    info.lastRecord = static_cast<long>(NumberValue(last));
    info.recordLength = static_cast<int>(NumberValue(info.recordLengthField));
    if (info.lastRecord < 1 || info.recordLength < kMinExportRecordLength ||
        info.recordLength > kMaxRecordLength) {
        return std::nullopt;
    }
    info.key = KeyValuesFromHeader(info.entryKey);
    // The thirty key values sit at 1 to 30; index 0 is not checked.
    for (int k = 1; k <= 30; ++k) {
        if (info.key[static_cast<std::size_t>(k)] < 1 || info.key[static_cast<std::size_t>(k)] > 60)
            return std::nullopt;
    }
    info.password = Trim(Mid(deciphered, 71));
    return info;
}

Result<ExportHeaderInfo> ReadExportHeader(platform::FileSystem& files, const std::string& path,
                                          std::string_view table) {
    std::string deciphered;
    FileError e = ReadHeaderFile(files, path, table, deciphered);
    // A record 1 whose count runs past the file is no exported file either.
    if (e == FileError::Damaged) return NotExported();
    if (e != FileError::None) {
        return Status::Failure(HeaderCode::ReadFailed, e, ImportFailureMessage(e));
    }
    std::optional<ExportHeaderInfo> info = ParseExportHeader(deciphered);
    if (!info) return NotExported();

    // Fewer records than the header promises: the file was cut short.
    std::unique_ptr<platform::ByteFile> file;
    e = files.Open(path, platform::OpenMode::Read, file);
    std::uint64_t size = 0;
    if (e == FileError::None) e = file->Size(size);
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) {
        return Status::Failure(HeaderCode::ReadFailed, e, ImportFailureMessage(e));
    }
    // The last record starts at (L - 1) * R and must have at least its two count bytes: L = 3 and
    // R = 1002 need 2006 bytes. The factors are widened first because 99998 * 32767 does not fit
    // in a signed 32-bit number.
    const auto needed = static_cast<std::uint64_t>(info->lastRecord - 1) *
                            static_cast<std::uint64_t>(info->recordLength) +
                        2;
    if (size < needed) return NotExported();
    return *info;
}

bool ExportPasswordMatches(const ExportHeaderInfo& info, std::string_view typed) {
    return LowerCase(Trim(info.password)) == LowerCase(Trim(typed));
}

std::string TextExportBlock(std::string_view date, std::string_view plainText, int recordLength) {
    std::string block(date);
    block += "\r\n";
    block.append(plainText);
    // The 1 counts the flag, which the block itself leaves out. A 10-character date and 100
    // characters of text fill 111; with record length 1002 the width is 1000, so 889 blanks
    // follow. A longer text is not cut.
    const std::size_t filled = date.size() + 1 + plainText.size();
    const auto width = static_cast<std::size_t>(recordLength > 2 ? recordLength - 2 : 0);
    if (filled < width) block.append(width - filled, ' ');
    block += "\r\n\r\n\r\n";
    return block;
}

platform::Message ImportFailureMessage(FileError error) {
    if (error == FileError::PathFileAccess) return text::Box(text::kReadOnly);
    if (error == FileError::FileNotFound || error == FileError::PathNotFound)
        return text::Box(text::kImportFileMissing);
    return FileFailureMessage(
        error,
        FailureTexts{text::kImportDiskFull, failure_text::kNotReadyTryAgain, text::kImportOther});
}

}  // namespace core
