#include "core/storage/save_entry.h"

#include <algorithm>
#include <memory>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/messages.h"

namespace core {

using platform::FileError;
namespace msg = storage_messages;

namespace {

constexpr std::size_t kHeadChars = 11;  // date and cipher flag

const FailureTexts kSaveTexts{msg::kOutOfDiskSpace, msg::kTitleCannotExport, msg::kDiskNotReady,
                              msg::kSaveEntryUnexpected};
const FailureTexts kGrowTexts{msg::kAdjustOutOfDiskSpace, msg::kTitleCannotAdjustDiary,
                              msg::kAdjustDiskNotReady, msg::kAdjustUnexpected};

std::string StoredDate(const std::string& entryDate) {
    auto date = Date::Parse(entryDate);
    return date ? date->ToStored() : FitRight(entryDate, 10);
}

std::string RecordText(const SessionState& s, const std::string& text) {
    return StoredDate(s.EntryDate) + (s.EntryEnciphered == 1 ? "1" : "0") + Trim(text);
}

// Base name + ".adj": the rebuilt file while the record length grows.
std::string AdjustPath(Session& session) {
    return session.state.StorageDir + session.Open().fileName.substr(0, 8) + ".adj";
}

// Writes the whole rebuilt diary into the temporary file: record 1 already
// carries the new record length, so that the file is complete and
// consistent the moment it takes the data file's name.
FileError WriteAdjustedCopy(Session& session, int oldLength, int n, const std::string& tmpPath,
                            platform::Progress& progress, int& cipherFailure) {
    SessionState& s = session.state;
    platform::FileSystem& files = session.platform.files;
    const int newLength = n + 2;

    std::string header = session.Open().header;
    DiaryHeader(header).Set(field::RecordLength, std::to_string(newLength));
    auto enciphered = HeaderEncipher(Trim(header), HeaderTable(session.platform.settings));
    if (!enciphered) {
        cipherFailure = msg::kCipherErrorNumber;
        return FileError::None;
    }
    if (enciphered->size() > static_cast<std::size_t>(n)) return FileError::Damaged;

    std::unique_ptr<platform::ByteFile> data;
    std::unique_ptr<platform::ByteFile> tmp;
    FileError e = files.Open(session.DataPath(), platform::OpenMode::Read, data);
    if (e == FileError::None) e = files.Open(tmpPath, platform::OpenMode::CreateTruncate, tmp);
    for (long r = 1; e == FileError::None && r <= s.LastRecord; ++r) {
        std::string record;
        e = ReadRecord(*data, oldLength, r, record);
        if (e != FileError::None) break;
        if (r == 1) record = *enciphered;
        e = WriteRecord(*tmp, newLength, r, PadRight(record, static_cast<std::size_t>(n)));
        progress.Step(static_cast<int>(std::min<long>(r, 0x7FFFFFFF)));
    }
    e = CloseKeepingFirst(data, e);
    return CloseKeepingFirst(tmp, e);
}

// Opens the data file for writing record TargetRecord. A save rewrites an
// entry that exists: a missing file is not created again, and a record that
// would start past the end of the file (a LastRecord the file does not
// hold) is damage, not a reason to extend the file.
FileError OpenExistingRecord(Session& session, std::unique_ptr<platform::ByteFile>& file) {
    const SessionState& s = session.state;
    platform::FileSystem& files = session.platform.files;
    if (!files.Exists(session.DataPath())) return FileError::FileNotFound;
    FileError e = files.Open(session.DataPath(), platform::OpenMode::ReadWrite, file);
    std::uint64_t size = 0;
    if (e == FileError::None) e = file->Size(size);
    const auto start =
        static_cast<std::uint64_t>(s.TargetRecord - 1) * static_cast<std::uint64_t>(s.RecordLength);
    if (e == FileError::None && start + 2 > size) e = FileError::Damaged;
    if (e != FileError::None) e = CloseKeepingFirst(file, e);
    return e;
}

}  // namespace

GrowOutcome GrowRecordLength(Session& session, int n, const std::string& entryText,
                             platform::Progress& progress) {
    SessionState& s = session.state;
    platform::FileSystem& files = session.platform.files;
    n = std::min(n, kMaxRecordText);
    progress.Start(1, static_cast<int>(std::clamp<long>(s.LastRecord, 1, 0x7FFFFFFF)), 1);

    DiaryHeader header(session.Open().header);
    const int oldLength = header.RecordLength();
    if (IsUsableRecordLength(oldLength) && oldLength >= n) {
        progress.Finish();
        session.platform.messages.Show(
            platform::Message{std::string(msg::kAdjustRefused), std::string(msg::kTitleCantAdjust),
                              platform::Icon::Exclamation, platform::Buttons::Ok});
        return GrowOutcome::Refused;
    }

    const std::string tmpPath = AdjustPath(session);
    int cipherFailure = 0;
    FileError e = FileError::Damaged;
    // Record lengths from a damaged header, or a LastRecord below the header
    // record itself, cannot describe a diary worth rebuilding.
    if (IsUsableRecordLength(oldLength) && s.LastRecord >= 1) {
        e = WriteAdjustedCopy(session, oldLength, n, tmpPath, progress, cipherFailure);
        // One step: the old diary stays whole until the new one replaces it.
        if (e == FileError::None && cipherFailure == 0)
            e = files.Rename(tmpPath, session.DataPath());
    }

    if (e != FileError::None || cipherFailure != 0) {
        session.platform.clipboard.Clear();
        session.platform.clipboard.SetText(Trim(entryText));
        progress.Finish();
        if (files.Exists(tmpPath)) (void)files.Remove(tmpPath);
        if (cipherFailure != 0) {
            ReportError(session.platform.messages, msg::kAdjustUnexpected, cipherFailure);
        } else {
            ReportFileFailure(session.platform.messages, e, kGrowTexts);
        }
        return GrowOutcome::Failed;
    }

    header.Set(field::RecordLength, std::to_string(n + 2));
    s.RecordLength = n + 2;
    // Record 1 of the new file already holds this header; writing it again
    // also stores fields changed in memory since the last write.
    (void)WriteHeader(session);
    progress.Finish();
    return GrowOutcome::Grown;
}

bool SaveEntry(Session& session, const std::string& text, platform::Progress& progress) {
    SessionState& s = session.state;
    platform::MessageBoxes& boxes = session.platform.messages;
    if (s.OpenSlot <= 0) return false;

    // Each pass either writes, gives up or grows the record length; a growth
    // that did not take (a header too short to hold the field) must not loop.
    for (int pass = 0; pass < 3; ++pass) {
        DiaryHeader header(session.Open().header);
        s.RecordLength = header.RecordLength();
        if (!IsUsableRecordLength(s.RecordLength) || s.TargetRecord < 2 ||
            s.TargetRecord > s.LastRecord) {
            ReportFileFailure(boxes, FileError::Damaged, kSaveTexts);
            return false;
        }
        std::string record = RecordText(s, text);
        const auto capacity = static_cast<std::size_t>(s.RecordLength - 2);

        if (record.size() > capacity) {
            const int n =
                static_cast<int>(std::min<std::size_t>(record.size() + 80, kMaxRecordText));
            if (GrowRecordLength(session, n, text, progress) == GrowOutcome::Grown) continue;
            return false;
        }

        if (s.EntryEnciphered == 1) {
            CipherResult enciphered = EntryEncipher(session, record.substr(kHeadChars));
            if (!enciphered.ok) return false;
            record = record.substr(0, kHeadChars) + enciphered.text;
        }
        record = PadRight(record, capacity);

        std::unique_ptr<platform::ByteFile> file;
        FileError e = OpenExistingRecord(session, file);
        if (e == FileError::None) e = WriteRecord(*file, s.RecordLength, s.TargetRecord, record);
        e = CloseKeepingFirst(file, e);
        if (e != FileError::None) {
            ReportFileFailure(boxes, e, kSaveTexts);
            return false;
        }

        header.SetLastRecord(s.LastRecord);
        // The entry is on disk whatever the header write gives; WriteHeader
        // reports its own failure.
        (void)WriteHeader(session);
        return true;
    }
    ReportFileFailure(boxes, FileError::Damaged, kSaveTexts);
    return false;
}

}  // namespace core
