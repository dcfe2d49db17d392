#include "core/storage/save_entry.h"

#include <algorithm>
#include <memory>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/messages.h"
#include "core/storage/seal_store.h"

namespace core {

using platform::FileError;
namespace msg = storage_messages;

namespace {

constexpr std::size_t kHeadChars = kEntryHeadChars;

const FailureTexts kSaveTexts{msg::kSaveDiskFull, failure_text::kNotReadyTryAgain,
                              msg::kSaveEntryUnexpected};
const FailureTexts kGrowTexts{msg::kAdjustDiskFull, msg::kAdjustNotReady, msg::kAdjustUnexpected};

std::string StoredDate(const std::string& entryDate) {
    auto date = Date::Parse(entryDate);
    return date ? date->ToStored() : FitRight(entryDate, 10);
}

std::string RecordText(const EntryToSave& entry, bool enciphered, const std::string& text) {
    return StoredDate(entry.date) + (enciphered ? "1" : "0") + Trim(text);
}

enum class SaveCode { SaveFailed = 1, GrowRefused, GrowFailed, GrowHeaderFailed };

// Base name + ".adj": the rebuilt file while the record length grows.
std::string AdjustPath(Session& session) {
    return session.state.StorageDir + session.Open().fileName.substr(0, 8) + ".adj";
}

// Writes the whole rebuilt diary into the temporary file: record 1 already
// carries the new record length, so that the file is complete and
// consistent the moment it takes the data file's name.
FileError WriteAdjustedCopy(Session& session, int oldLength, int n, const std::string& tmpPath,
                            platform::Progress& progress) {
    const long lastRecord = DiaryRefOf(session).lastRecord;
    platform::FileSystem& files = session.platform.files;
    const int newLength = n + 2;

    std::string header = session.Open().header;
    DiaryHeader(header).Set(field::RecordLength, std::to_string(newLength));
    auto enciphered = HeaderEncipher(Trim(header), HeaderTable(session.platform.settings));
    if (!enciphered) return FileError::CannotCipher;
    if (enciphered->size() > static_cast<std::size_t>(n)) return FileError::Damaged;

    std::unique_ptr<platform::ByteFile> data;
    std::unique_ptr<platform::ByteFile> tmp;
    FileError e = files.Open(session.DataPath(), platform::OpenMode::Read, data);
    if (e == FileError::None) e = files.Open(tmpPath, platform::OpenMode::CreateTruncate, tmp);
    // Records go through in batches of about 256 KiB: one read and one write
    // a batch instead of one a record.
    const long batch = std::max<long>(1, (256 * 1024) / oldLength);
    std::string in;
    std::string out;
    for (long first = 1; e == FileError::None && first <= lastRecord; first += batch) {
        const long count = std::min(batch, lastRecord - first + 1);
        in.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(oldLength), '\0');
        std::size_t got = 0;
        e = data->ReadAt(
            static_cast<std::uint64_t>(first - 1) * static_cast<std::uint64_t>(oldLength),
            in.data(), in.size(), got);
        if (e != FileError::None) break;
        out.clear();
        for (long i = 0; i < count; ++i) {
            const long r = first + i;
            const std::size_t at =
                static_cast<std::size_t>(i) * static_cast<std::size_t>(oldLength);
            // The same checks as a single record read: a count beyond the
            // record or bytes missing at the end mean a damaged file.
            if (got < at + 2) {
                e = FileError::Damaged;
                break;
            }
            const auto* head = reinterpret_cast<const unsigned char*>(in.data() + at);
            const std::size_t len = head[0] | (static_cast<std::size_t>(head[1]) << 8);
            if (len > static_cast<std::size_t>(oldLength - 2) || got < at + 2 + len) {
                e = FileError::Damaged;
                break;
            }
            std::string_view text =
                r == 1 ? std::string_view(*enciphered) : std::string_view(in).substr(at + 2, len);
            const std::size_t width = std::max(text.size(), static_cast<std::size_t>(n));
            if (width > static_cast<std::size_t>(n)) {
                e = FileError::Damaged;
                break;
            }
            out += static_cast<char>(width & 0xFF);
            out += static_cast<char>((width >> 8) & 0xFF);
            out.append(text);
            out.append(width - text.size(), ' ');
        }
        if (e == FileError::None && !out.empty()) {
            e = tmp->WriteAt(
                static_cast<std::uint64_t>(first - 1) * static_cast<std::uint64_t>(newLength),
                out.data(), out.size());
        }
        if (e != FileError::None) break;
        for (long i = 0; i < count; ++i)
            progress.Step(static_cast<int>(std::min<long>(first + i, 0x7FFFFFFF)));
    }
    e = CloseKeepingFirst(data, e);
    return CloseKeepingFirst(tmp, e);
}

// Opens the data file for writing record `target`. A save rewrites an
// entry that exists: a missing file is not created again, and a record that
// would start past the end of the file (a LastRecord the file does not
// hold) is damage, not a reason to extend the file.
FileError OpenExistingRecord(Session& session, long target, int recordLength,
                             std::unique_ptr<platform::ByteFile>& file) {
    platform::FileSystem& files = session.platform.files;
    if (!files.Exists(session.DataPath())) return FileError::FileNotFound;
    FileError e = files.Open(session.DataPath(), platform::OpenMode::ReadWrite, file);
    std::uint64_t size = 0;
    if (e == FileError::None) e = file->Size(size);
    const auto start =
        static_cast<std::uint64_t>(target - 1) * static_cast<std::uint64_t>(recordLength);
    if (e == FileError::None && start + 2 > size) e = FileError::Damaged;
    if (e != FileError::None) e = CloseKeepingFirst(file, e);
    return e;
}

}  // namespace

Status GrowRecordLength(Session& session, int n, const std::string& entryText,
                        platform::Progress& progress) {
    const long lastRecord = DiaryRefOf(session).lastRecord;
    platform::FileSystem& files = session.platform.files;
    n = std::min(n, kMaxRecordText);
    progress.Start(1, static_cast<int>(std::clamp<long>(lastRecord, 1, 0x7FFFFFFF)), 1);

    DiaryHeader header(session.Open().header);
    const int oldLength = header.RecordLength();
    if (IsUsableRecordLength(oldLength) && oldLength >= n) {
        progress.Finish();
        return Status::Refusal(
            SaveCode::GrowRefused,
            platform::Message{std::string(msg::kAdjustRefused), std::string(msg::kTitleCantAdjust),
                              platform::Icon::Exclamation, platform::Buttons::Ok});
    }

    const std::string tmpPath = AdjustPath(session);
    FileError e = FileError::Damaged;
    // Record lengths from a damaged header, or a LastRecord below the header
    // record itself, cannot describe a diary worth rebuilding.
    if (IsUsableRecordLength(oldLength) && lastRecord >= 1) {
        e = WriteAdjustedCopy(session, oldLength, n, tmpPath, progress);
        // One step: the old diary stays whole until the new one replaces it.
        if (e == FileError::None) e = files.Rename(tmpPath, session.DataPath());
    }

    if (e != FileError::None) {
        session.platform.clipboard.Clear();
        session.platform.clipboard.SetText(Trim(entryText));
        progress.Finish();
        if (files.Exists(tmpPath)) (void)files.Remove(tmpPath);
        if (e == FileError::CannotCipher) {
            return Status::Failure(SaveCode::GrowFailed, FileError::Damaged,
                                   NumberedError(msg::kAdjustUnexpected, msg::kCipherErrorNumber));
        }
        return Status::Failure(SaveCode::GrowFailed, e, FileFailureMessage(e, kGrowTexts));
    }

    header.Set(field::RecordLength, std::to_string(n + 2));
    // Record 1 of the new file already holds this header; writing it again
    // also stores fields changed in memory since the last write. The new
    // file is in place whatever this write gives.
    Status written = WriteHeader(session);
    progress.Finish();
    if (!written.Ok()) {
        written.code = SaveCode::GrowHeaderFailed;
        return written;
    }
    return Status::Success();
}

Result<SavedEntry> SaveEntry(Session& session, const EntryToSave& entry, const std::string& text,
                             platform::Progress& progress) {
    SessionState& s = session.state;
    auto failed = [](FileError e) {
        return Status::Failure(SaveCode::SaveFailed, e, FileFailureMessage(e, kSaveTexts));
    };
    if (s.OpenSlot <= 0) return failed(FileError::Damaged);

    SavedEntry saved;
    saved.enciphered = entry.enciphered;
    // A sealed diary seals every text, whatever the entry's flag asks; the
    // seal file must be whole before anything is written under it.
    const seal::SealKeys* keys = s.Seal.get();
    if (keys != nullptr) {
        Status whole = CheckSealBeforeWrite(session.platform.files, session.DataPath(), *keys);
        if (!whole.Ok()) return whole;
    }
    std::optional<seal::Tag> tag;
    // Each pass either writes, gives up or grows the record length; a growth
    // that did not take (a header too short to hold the field) must not loop.
    for (int pass = 0; pass < 3; ++pass) {
        DiaryHeader header(session.Open().header);
        const DiaryRef diary = DiaryRefOf(session);
        if (!IsUsableRecordLength(diary.recordLength) || entry.record < 2 ||
            entry.record > diary.lastRecord) {
            return failed(FileError::Damaged);
        }
        std::string record;
        if (keys != nullptr) {
            const std::string date = StoredDate(entry.date);
            const std::string plain = Trim(text);
            tag.reset();
            saved.enciphered = !plain.empty();
            if (plain.empty()) {
                record = date + "0";
            } else {
                tag.emplace();
                record = date + seal::kSealedFlag + seal::SealText(*keys, date, plain, &*tag);
            }
        } else {
            record = RecordText(entry, saved.enciphered, text);
        }
        const auto capacity = static_cast<std::size_t>(diary.recordLength - 2);

        if (record.size() > capacity) {
            const int n =
                static_cast<int>(std::min<std::size_t>(record.size() + 80, kMaxRecordText));
            Status grown = GrowRecordLength(session, n, text, progress);
            // A header write that failed after the growth leaves a grown,
            // whole diary: the entry is still saved, and the header written
            // with it reports for both.
            if (grown.Ok() || grown.code == SaveCode::GrowHeaderFailed) continue;
            return grown;
        }

        if (keys == nullptr && saved.enciphered) {
            CipherResult enciphered = EntryEncipherText(record.substr(kHeadChars), diary.key);
            if (enciphered.ok) {
                record = record.substr(0, kHeadChars) + enciphered.text;
            } else {
                // The key cannot shift some character of the text: the entry
                // is kept, unenciphered, rather than lost.
                saved.enciphered = false;
                saved.unshiftable = UnshiftableCharacters(Trim(text), diary.key);
                record = RecordText(entry, false, text);
            }
        }
        record = PadRight(record, capacity);

        std::unique_ptr<platform::ByteFile> file;
        FileError e = OpenExistingRecord(session, entry.record, diary.recordLength, file);
        if (e == FileError::None) e = WriteRecord(*file, diary.recordLength, entry.record, record);
        e = CloseKeepingFirst(file, e);
        if (e != FileError::None) return failed(e);

        header.SetLastRecord(diary.lastRecord);
        // The entry is on disk whatever the header write gives.
        saved.header = WriteHeader(session);
        if (keys != nullptr) {
            Status sealed = UpdateSeal(session.platform.files, session.platform.settings,
                                       session.DataPath(), *keys, StoredDate(entry.date), tag);
            if (!sealed.Ok() && saved.header.Ok()) saved.header = std::move(sealed);
        }
        return saved;
    }
    return failed(FileError::Damaged);
}

bool EntryTextFits(std::string_view text, bool sealed) {
    return TrimView(text).size() <= (sealed ? kMaxSealedEntryText : kMaxEntryText);
}

platform::Message StoredUnencryptedNotice(std::string_view characters) {
    std::string text(msg::kStoredUnencryptedStart);
    text += characters.size() == 1 ? msg::kStoredUnencryptedOne : msg::kStoredUnencryptedMany;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i > 0) text += " ";
        text += characters[i];
    }
    text += msg::kStoredUnencryptedEnd;
    return platform::Message{text, std::string(msg::kTitleStoredUnencrypted),
                             platform::Icon::Information, platform::Buttons::Ok};
}

}  // namespace core
