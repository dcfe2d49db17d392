#include "core/storage/entry_access.h"

#include <cmath>
#include <memory>
#include <optional>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/messages.h"
#include "core/storage/open_diary.h"

namespace core {

using platform::FileError;

namespace {

// Opens the open diary's data file for reading and checks the record length
// its header gives.
FileError OpenForReading(Session& session, int& recordLength,
                         std::unique_ptr<platform::ByteFile>& file) {
    recordLength = DiaryHeader(session.Open().header).RecordLength();
    if (!IsUsableRecordLength(recordLength)) return FileError::Damaged;
    return session.platform.files.Open(session.DataPath(), platform::OpenMode::Read, file);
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

bool Move(Session& session, long by) {
    SessionState& s = session.state;
    long shown = s.ShownRecord + by;
    if (shown > s.LastRecord) shown = s.LastRecord;
    if (shown < 2) shown = 2;
    s.ShownRecord = shown;
    s.TargetRecord = shown;
    return ReadEntry(session);
}

// Opens the data file, reads record TargetRecord trimmed, closes the file.
FileError ReadTargetRecord(Session& session, std::string& record) {
    int recordLength = 0;
    std::unique_ptr<platform::ByteFile> file;
    FileError e = OpenForReading(session, recordLength, file);
    if (e == FileError::None)
        e = ReadTrimmed(*file, recordLength, session.state.TargetRecord, record);
    return CloseKeepingFirst(file, e);
}

}  // namespace

bool ReadEntry(Session& session) {
    SessionState& s = session.state;
    if (s.OpenSlot <= 0) return true;
    s.RecordLength = DiaryHeader(session.Open().header).RecordLength();

    std::string record;
    FileError e = ReadTargetRecord(session, record);
    if (e != FileError::None) {
        namespace msg = storage_messages;
        // Only a drive that is not ready has its own text here; a full disk
        // is one more unexpected error for a reader.
        if (e == FileError::DiskNotReady) {
            ReportFileFailure(session.platform.messages, e,
                              FailureTexts{{}, {}, msg::kDiskNotReady, {}});
        } else {
            ReportError(session.platform.messages, msg::kReadEntryUnexpected,
                        platform::ErrorNumber(e));
        }
        return false;
    }

    // Nothing of the entry on show changes unless the read succeeded.
    s.EntryHead = Mid(record, 1, 11);
    const EntryHead head = ParseEntryHead(record);
    s.EntryEnciphered = head.enciphered ? 1 : 0;
    // The text is not trimmed at its start: an enciphered text may begin
    // with a character that only looks like a blank once stored.
    std::string text = Mid(record, 12);
    if (head.enciphered) text = EntryDecipher(session, text).text;
    s.WorkText = s.EntryHead + text;
    return true;
}

bool ReadRecordRaw(Session& session) {
    SessionState& s = session.state;
    if (s.OpenSlot < 1) return true;
    std::string record;
    FileError e = ReadTargetRecord(session, record);
    if (e != FileError::None) {
        ReportError(session.platform.messages, storage_messages::kReadRecordRawUnexpected,
                    platform::ErrorNumber(e));
        return false;
    }
    s.WorkText = record;
    return true;
}

FileError ReadEntryDate(Session& session) {
    SessionState& s = session.state;
    int recordLength = 0;
    std::unique_ptr<platform::ByteFile> file;
    FileError e = OpenForReading(session, recordLength, file);
    if (e == FileError::None && !Date::IsValid(s.FirstEntryDate)) {
        e = ReadDateOf(*file, recordLength, 2, s.FirstEntryDate);
        if (e == FileError::None)
            e = ReadDateOf(*file, recordLength, s.LastRecord, s.LastEntryDate);
    }
    if (e == FileError::None) e = ReadDateOf(*file, recordLength, s.TargetRecord, s.WorkText);
    return CloseKeepingFirst(file, e);
}

FileError FindRecordByDate(Session& session) {
    SessionState& s = session.state;
    // Without an entry record there is nothing to find; record 1 is the header.
    if (s.LastRecord < 2) return FileError::Damaged;

    s.FirstEntryDate.clear();
    const std::optional<Date> wanted = AsDate(s.SearchDate);
    long low = 2;
    long high = s.LastRecord;
    double x = static_cast<double>(high - low) / 2;
    long result = 0;
    auto readDate = [&](long record) {
        s.TargetRecord = record;
        return ReadEntryDate(session);
    };

    for (;;) {
        long mid = RoundHalfEven(x);
        result = 0;
        if (mid < 2) mid = 2;
        if (mid > s.LastRecord) mid = s.LastRecord;
        if (FileError e = readDate(mid); e != FileError::None) return e;
        const std::optional<Date> midDate = AsDate(s.WorkText);

        if (wanted < AsDate(s.FirstEntryDate)) {
            result = 2;
            break;
        }
        if (wanted > AsDate(s.LastEntryDate)) {
            result = s.LastRecord;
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
            if (FileError e = readDate(record); e != FileError::None) return e;
            if (result == 0 && AsDate(s.WorkText) == wanted) result = record;
        }
        break;
    }
    if (result < 2) result = low;
    s.FoundRecord = result;
    return FileError::None;
}

bool MoveAhead1(Session& session) { return Move(session, 1); }
bool MoveBack1(Session& session) { return Move(session, -1); }
bool MoveAhead15(Session& session) { return Move(session, 15); }
bool MoveBack15(Session& session) { return Move(session, -15); }

}  // namespace core
