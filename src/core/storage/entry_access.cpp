#include "core/storage/entry_access.h"

#include <cmath>
#include <memory>
#include <optional>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/messages.h"

namespace core {

using platform::FileError;
namespace msg = storage_messages;

namespace {

enum class AccessCode { ReadFailed = 1, CannotDecipher };

// Only a drive that is not ready has its own text here; a full disk is one
// more unexpected error for a reader.
Status EntryReadFailure(FileError e) {
    return Status::Failure(
        AccessCode::ReadFailed, e,
        FileFailureMessage(
            e, FailureTexts{{}, failure_text::kNotReadyTryAgain, msg::kReadEntryUnexpected}));
}

Status RawReadFailure(FileError e) {
    return Status::Failure(AccessCode::ReadFailed, e,
                           NumberedError(msg::kReadRecordRawUnexpected, platform::ErrorNumber(e)));
}

FileError OpenForReading(platform::FileSystem& files, const DiaryRef& diary,
                         std::unique_ptr<platform::ByteFile>& file) {
    if (!IsUsableRecordLength(diary.recordLength)) return FileError::Damaged;
    return files.Open(diary.path, platform::OpenMode::Read, file);
}

FileError ReadTrimmed(platform::ByteFile& file, int recordLength, long n, std::string& text) {
    FileError e = ReadRecord(file, recordLength, n, text);
    if (e == FileError::None) text = Trim(text);
    return e;
}

FileError ReadDateOf(platform::ByteFile& file, int recordLength, long n, std::string& date) {
    std::string record;
    FileError e = ReadTrimmed(file, recordLength, n, record);
    date = Mid(record, 1, 10);
    return e;
}

// Opens the data file, reads one record trimmed, closes the file.
FileError ReadOneRecord(platform::FileSystem& files, const DiaryRef& diary, long record,
                        std::string& text) {
    std::unique_ptr<platform::ByteFile> file;
    FileError e = OpenForReading(files, diary, file);
    if (e == FileError::None) e = ReadTrimmed(*file, diary.recordLength, record, text);
    return CloseKeepingFirst(file, e);
}

// Stored dates compare as calendar dates; a text that is no date sorts
// before every date, so a damaged record can misdirect a search but never
// stop it from ending.
std::optional<Date> AsDate(const std::string& text) { return Date::Parse(text); }

// Rounds to the nearest whole number, a half to the even neighbour.
long RoundHalfEven(double x) {
    double lower = std::floor(x);
    double diff = x - lower;
    auto n = static_cast<long>(lower);
    if (diff > 0.5) return n + 1;
    if (diff < 0.5) return n;
    return n % 2 == 0 ? n : n + 1;
}

long Moved(long shown, long by, long lastRecord) {
    shown += by;
    if (shown > lastRecord) shown = lastRecord;
    if (shown < 2) shown = 2;
    return shown;
}

// The probes of a search over an open data file; `found` is set on success.
FileError Probe(platform::ByteFile& file, const DiaryRef& diary, std::string_view date,
                long& found) {
    const int length = diary.recordLength;
    const long lastRecord = diary.lastRecord;
    std::string firstDate;
    std::string lastDate;
    FileError e = ReadDateOf(file, length, 2, firstDate);
    if (e == FileError::None) e = ReadDateOf(file, length, lastRecord, lastDate);
    if (e != FileError::None) return e;

    const std::optional<Date> wanted = AsDate(std::string(date));
    long low = 2;
    long high = lastRecord;
    double x = static_cast<double>(high - low) / 2;
    long result = 0;
    std::string probed;
    for (;;) {
        long mid = RoundHalfEven(x);
        result = 0;
        if (mid < 2) mid = 2;
        if (mid > lastRecord) mid = lastRecord;
        if (e = ReadDateOf(file, length, mid, probed); e != FileError::None) return e;
        const std::optional<Date> midDate = AsDate(probed);

        if (wanted < AsDate(firstDate)) {
            result = 2;
            break;
        }
        if (wanted > AsDate(lastDate)) {
            result = lastRecord;
            break;
        }
        if (high - low > 2) {
            if (midDate > wanted) {
                high = mid;
            } else if (midDate < wanted) {
                low = mid;
            } else {
                result = mid;
                break;
            }
            x = static_cast<double>(high) - static_cast<double>(high - low) / 2;
            continue;
        }
        if (mid == low && high - mid > 1) mid = low + 1;
        for (long record : {low, mid, high}) {
            if (e = ReadDateOf(file, length, record, probed); e != FileError::None) return e;
            if (result == 0 && AsDate(probed) == wanted) result = record;
        }
        break;
    }
    if (result < 2) result = low;
    found = result;
    return FileError::None;
}

}  // namespace

Result<ShownEntry> ReadEntry(platform::FileSystem& files, const DiaryRef& diary, long record) {
    std::string stored;
    if (FileError e = ReadOneRecord(files, diary, record, stored); e != FileError::None)
        return EntryReadFailure(e);
    ShownEntry shown;
    shown.entry.record = record;
    shown.entry.head = ParseEntryHead(stored);
    // The text is not trimmed at its start: an enciphered text may begin
    // with a character that only looks like a blank once stored.
    shown.entry.text = Mid(stored, 12);
    Status opened = OpenEntryText(shown.entry, diary);
    if (!opened.Ok()) {
        opened.code = AccessCode::CannotDecipher;
        shown.decipher = std::move(opened);
    }
    return shown;
}

Result<std::string> ReadRecordRaw(platform::FileSystem& files, const DiaryRef& diary, long record) {
    std::string stored;
    if (FileError e = ReadOneRecord(files, diary, record, stored); e != FileError::None)
        return RawReadFailure(e);
    return stored;
}

Result<std::string> ReadEntryDate(platform::FileSystem& files, const DiaryRef& diary, long record) {
    std::string stored;
    if (FileError e = ReadOneRecord(files, diary, record, stored); e != FileError::None)
        return RawReadFailure(e);
    return Mid(stored, 1, 10);
}

Result<long> FindRecordByDate(platform::FileSystem& files, const DiaryRef& diary,
                              std::string_view date) {
    // Without an entry record there is nothing to find; record 1 is the header.
    if (diary.lastRecord < 2) return RawReadFailure(FileError::Damaged);
    std::unique_ptr<platform::ByteFile> file;
    FileError e = OpenForReading(files, diary, file);
    long found = 0;
    if (e == FileError::None) e = Probe(*file, diary, date, found);
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) return RawReadFailure(e);
    return found;
}

long MoveAhead1(long shown, long lastRecord) { return Moved(shown, 1, lastRecord); }
long MoveBack1(long shown, long lastRecord) { return Moved(shown, -1, lastRecord); }
long MoveAhead15(long shown, long lastRecord) { return Moved(shown, 15, lastRecord); }
long MoveBack15(long shown, long lastRecord) { return Moved(shown, -15, lastRecord); }

}  // namespace core
