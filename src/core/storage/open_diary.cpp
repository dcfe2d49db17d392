#include "core/storage/open_diary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/common/text.h"
#include "core/storage/diary_file.h"
#include "core/storage/messages.h"

namespace core {

using platform::FileError;

namespace {

enum class ReadCode { ReadFailed = 1, CannotDecipher };

Status ReadFailure(FileError e) {
    namespace msg = storage_messages;
    // Only a drive that is not ready has its own text here; a full disk is
    // one more unexpected error for a reader.
    return Status::Failure(
        ReadCode::ReadFailed, e,
        FileFailureMessage(
            e, FailureTexts{{}, failure_text::kNotReadyTryAgain, msg::kReadEntryUnexpected}));
}

// Trim without a copy, eight blanks at a time from the end: records are
// mostly padding.
std::string_view TrimmedView(std::string_view t) {
    // Records are padded with blanks to their full length: step over the
    // padding 32 bytes at a time.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    std::size_t n = t.size();
    while (n >= 32) {
        std::uint64_t w[4];
        std::memcpy(w, t.data() + n - 32, sizeof w);
        if (((w[0] ^ kBlanks) | (w[1] ^ kBlanks) | (w[2] ^ kBlanks) | (w[3] ^ kBlanks)) != 0) break;
        n -= 32;
    }
    static constexpr char kEight[] = "        ";
    while (n >= 8 && std::memcmp(t.data() + n - 8, kEight, 8) == 0) n -= 8;
    while (n > 0 && t[n - 1] == ' ') --n;
    std::size_t i = 0;
    while (i < n && t[i] == ' ') ++i;
    return t.substr(i, n - i);
}

// Splits a trimmed record into head and (deciphered) text.
Result<EntryRecord> Decode(long record, std::string_view trimmed, const DiaryRef& diary,
                           bool decipher) {
    EntryRecord entry;
    entry.record = record;
    entry.head = ParseEntryHead(trimmed);
    // The text is not trimmed at its start: an enciphered text may begin
    // with a character that only looks like a blank once stored.
    if (trimmed.size() > 11) entry.text.assign(trimmed.substr(11));
    if (decipher) {
        Status opened = OpenEntryText(entry, diary);
        if (!opened.Ok()) return opened;
    }
    return entry;
}

}  // namespace

Status OpenEntryText(EntryRecord& entry, const DiaryRef& diary) {
    namespace msg = storage_messages;
    if (entry.head.sealed) {
        std::optional<std::string> plain;
        if (diary.seal) plain = seal::OpenText(*diary.seal, entry.head.date, entry.text);
        if (!plain) {
            return Status::Failure(
                ReadCode::CannotDecipher, FileError::Damaged,
                NumberedError(msg::kSealedEntryDoesNotOpen, msg::kCipherErrorNumber));
        }
        entry.text = std::move(*plain);
        return Status::Success();
    }
    if (!entry.head.enciphered) return Status::Success();
    CipherResult plain = EntryDecipherText(entry.text, diary.key);
    if (!plain.ok) {
        return Status::Failure(ReadCode::CannotDecipher, FileError::Damaged,
                               NumberedError(msg::kEntryCipherFailed, msg::kCipherErrorNumber));
    }
    entry.text = std::move(plain.text);
    return Status::Success();
}

EntryHead ParseEntryHead(std::string_view trimmedRecord) {
    const std::string flag = Mid(trimmedRecord, 11, 1);
    const char stored = flag.empty() ? ' ' : flag[0];
    return EntryHead{Mid(trimmedRecord, 1, 10), flag == "1", stored, stored == seal::kSealedFlag};
}

Result<EntryRecord> ReadEntryAt(platform::FileSystem& files, const DiaryRef& diary, long record) {
    if (!IsUsableRecordLength(diary.recordLength)) return ReadFailure(FileError::Damaged);
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(diary.path, platform::OpenMode::Read, file);
    std::string raw;
    if (e == FileError::None) e = ReadRecord(*file, diary.recordLength, record, raw);
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) return ReadFailure(e);
    return Decode(record, Trim(raw), diary, true);
}

// ---- EntryScanner

EntryScanner::EntryScanner(platform::FileSystem& files, DiaryRef diary)
    : files_(files), diary_(std::move(diary)) {}

EntryScanner::~EntryScanner() {
    if (file_) (void)file_->Close();
}

Status EntryScanner::Open(long first, long last) {
    if (!IsUsableRecordLength(diary_.recordLength)) return ReadFailure(FileError::Damaged);
    next_ = std::max(first, 2L);
    last_ = last < 0 ? diary_.lastRecord : std::min(last, diary_.lastRecord);
    blockFirst_ = 0;
    blockCount_ = 0;
    FileError e = files_.Open(diary_.path, platform::OpenMode::Read, file_);
    if (e != FileError::None) {
        file_.reset();
        return ReadFailure(e);
    }
    return Status::Success();
}

Status EntryScanner::Fill() {
    // About 64 KiB a read: few system calls, little memory whatever the
    // diary, and a block that stays in the processor's cache while its
    // records are looked at; a short run of the tool pays for every page it
    // touches for the first time.
    const auto length = static_cast<std::size_t>(diary_.recordLength);
    const long want = std::max<long>(1, static_cast<long>((64 * 1024) / length));
    const long count = std::min(want, last_ - next_ + 1);
    block_.resize(static_cast<std::size_t>(count) * length);
    std::size_t got = 0;
    const auto offset = static_cast<std::uint64_t>(next_ - 1) * length;
    FileError e = file_->ReadAt(offset, block_.data(), block_.size(), got);
    if (e != FileError::None) return ReadFailure(e);
    // Only what was read: bytes past the end of the file are no record's.
    block_.resize(got);
    blockFirst_ = next_;
    blockCount_ = static_cast<long>(got / length);
    // A last record shorter than its length still holds its count and text.
    if (got % length >= 2 && blockCount_ < count) ++blockCount_;
    if (blockCount_ == 0) return ReadFailure(FileError::Damaged);
    return Status::Success();
}

Result<std::optional<EntryView>> EntryScanner::NextView() {
    if (!file_ || next_ > last_) return std::optional<EntryView>{};
    if (next_ < blockFirst_ || next_ >= blockFirst_ + blockCount_) {
        Status s = Fill();
        if (!s.Ok()) return s;
    }
    const auto length = static_cast<std::size_t>(diary_.recordLength);
    const std::size_t at = static_cast<std::size_t>(next_ - blockFirst_) * length;
    const std::size_t available = std::min(length, block_.size() - at);
    if (available < 2) return ReadFailure(FileError::Damaged);
    const auto* p = reinterpret_cast<const unsigned char*>(block_.data() + at);
    const std::size_t count = p[0] | (static_cast<std::size_t>(p[1]) << 8);
    if (count > length - 2 || count + 2 > available) return ReadFailure(FileError::Damaged);
    const std::string_view trimmed = TrimmedView(std::string_view(block_).substr(at + 2, count));
    EntryView view;
    view.record = next_++;
    view.head = ParseEntryHead(trimmed);
    // As for a single record: the text is not trimmed at its start.
    view.text = trimmed.size() > 11 ? trimmed.substr(11) : std::string_view();
    return std::optional<EntryView>(view);
}

Result<std::optional<EntryRecord>> EntryScanner::NextRaw() {
    auto view = NextView();
    if (!view.Ok()) return view.status();
    if (!view->has_value()) return std::optional<EntryRecord>{};
    const EntryView& v = **view;
    return std::optional<EntryRecord>(EntryRecord{v.record, v.head, std::string(v.text)});
}

Result<std::optional<EntryRecord>> EntryScanner::Next() {
    auto raw = NextRaw();
    if (!raw.Ok() || !raw->has_value()) return raw;
    Status opened = OpenEntryText(**raw, diary_);
    if (!opened.Ok()) return opened;
    return raw;
}

Status EntryScanner::Close() {
    if (!file_) return Status::Success();
    FileError e = file_->Close();
    file_.reset();
    if (e != FileError::None) return ReadFailure(e);
    return Status::Success();
}

}  // namespace core
