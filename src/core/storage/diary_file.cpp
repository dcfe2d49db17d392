/*
 * Stores texts as counted records at fixed offsets in a data file and, on top of that, keeps the
 * enciphered header in record 1. Reading runs from ReadHeaderFile through ReadRecord to the
 * cipher; the caller then tests the result with IsValidHeader before DiaryHeader picks fields out
 * of it. Writing runs the other way: WriteHeaderRecord enciphers a whole header text, pads it to
 * the record and hands it to WriteRecord. DiaryHeader changes only the string it refers to, so an
 * edit reaches the disk only when a header write follows. Both directions need the same digit
 * table.
 */
#include "core/storage/diary_file.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/messages.h"

namespace core {

using platform::FileError;

namespace {

// Any digits will do as long as every build that reads the same files uses
// the same ones; only the first 30 are ever read.
// Every digit is 0 or 1, so every offset is 0, 1, 10 or 11 and every character
// up to code 244 can be enciphered at every place: owner names with the
// accented letters of most Western European languages can be stored.
constexpr std::string_view kBuiltInHeaderTable =
    "110111011011101101110110111011011101101110110111011011101101";

// One wrong character or a wrong length rejects the whole table; HeaderTable then falls back to
// the built-in one instead of mixing the two.
bool IsTable(std::string_view text) {
    if (text.size() != kBuiltInHeaderTable.size()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Field positions count from 1 and string indexes from 0: position 162 is index 161.
std::size_t Index(FieldPos f) { return static_cast<std::size_t>(f.start - 1); }

// The -1 for any other character is what ends the digit loop in ParseColor.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Callers pass their running error through here on success and failure alike, so the file is
// closed on both paths. A null `file`, as after a failed open, just hands `first` back.
FileError CloseKeepingFirst(std::unique_ptr<platform::ByteFile>& file, FileError first) {
    if (!file) return first;
    FileError closed = file->Close();
    file.reset();
    return first != FileError::None ? first : closed;
}

bool IsUsableRecordLength(long recordLength) {
    return recordLength >= kMinRecordLength && recordLength <= kMaxRecordLength;
}

// ---- DiaryHeader

std::string DiaryHeader::Raw(FieldPos f) const {
    return Mid(text_, static_cast<std::size_t>(f.start), static_cast<std::size_t>(f.width));
}

std::string DiaryHeader::Trimmed(FieldPos f) const { return Trim(Raw(f)); }

void DiaryHeader::Set(FieldPos f, std::string_view value) {
    std::string fitted = FitRight(value, static_cast<std::size_t>(f.width));
    std::size_t at = Index(f);
    // The second bound keeps a short header from growing: in a text of 700 characters, the 20-wide
    // field at 689 gets only its first 12 characters written.
    for (std::size_t i = 0; i < fitted.size() && at + i < text_.size(); ++i) {
        text_[at + i] = fitted[i];
    }
}

void DiaryHeader::SetDateFormat(std::string_view format) {
    // The kept part is brought to exactly 688 characters first, so the format starts at position
    // 689 even when the header was shorter. Unlike Set, this can change the header's length.
    std::size_t keep = static_cast<std::size_t>(kDateFormatStart - 1);
    text_ = FitRight(text_, keep) + Trim(format);
}

long DiaryHeader::Number(FieldPos f) const { return static_cast<long>(NumberValue(Raw(f))); }

// A blank field, or one past the end of a short header, reads as off.
bool DiaryHeader::Flag(FieldPos f) const { return Raw(f) == "1"; }

std::uint32_t DiaryHeader::Color(FieldPos f) const { return ParseColor(Trimmed(f)); }

bool DiaryHeader::FontStyle(FieldPos f) const { return EqualsNoCase(Trimmed(f), "True"); }

// Reads digits, then an optional point and more digits, and stops at the first other character.
// "10.5" gives 10, then adds 5 * 0.1; "010" gives 10 and an empty field 0.
double DiaryHeader::FontSize(FieldPos f) const {
    std::string text = Trimmed(f);
    double size = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        size = size * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            size += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    return size;
}

void DiaryHeader::SetLastRecord(long n) { Set(field::LastRecord, ZeroPad(n, 5)); }

std::uint32_t ParseColor(std::string_view text) {
    std::string t = Trim(text);
    if (t.size() >= 2 && t[0] == '&' && (t[1] == 'H' || t[1] == 'h')) {
        std::uint32_t value = 0;
        // At most eight digits are taken, which just fill the 32 bits. In "&HFF8000&" the closing
        // "&" is no hex digit and ends the loop at 0xFF8000.
        for (std::size_t i = 2; i < t.size() && i < 2 + 8; ++i) {
            int d = HexDigit(t[i]);
            if (d < 0) break;
            value = value * 16 + static_cast<std::uint32_t>(d);
        }
        return value;
    }
    return static_cast<std::uint32_t>(NumberValue(t) & 0xFFFFFFFF);
}

// ---- records

FileError ReadRecord(platform::ByteFile& file, int recordLength, long n, std::string& text) {
    // Cleared first and filled only on success, so after an error the caller never sees an earlier
    // record's text.
    text.clear();
    if (!IsUsableRecordLength(recordLength) || n < 1) return FileError::Damaged;
    const auto offset =
        static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(recordLength);
    // One read covers the count and a text of ordinary length; only a long
    // record needs a second.
    constexpr std::size_t kFirstRead = 2048;
    std::string bytes(std::min<std::size_t>(kFirstRead, static_cast<std::size_t>(recordLength)),
                      '\0');
    std::size_t got = 0;
    FileError e = file.ReadAt(offset, bytes.data(), bytes.size(), got);
    if (e != FileError::None) return e;
    // A read near the end of the file may bring fewer bytes than asked for; that is damage only
    // when the count or the characters it covers are missing.
    if (got < 2) return FileError::Damaged;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    // Low byte first: the bytes E6 03 give 230 + 3 * 256 = 998.
    const std::size_t count = head[0] | (static_cast<std::size_t>(head[1]) << 8);
    if (count > static_cast<std::size_t>(recordLength - 2)) return FileError::Damaged;
    if (count + 2 <= got) {
        text.assign(bytes, 2, count);
        return FileError::None;
    }
    // Fetches just what the first read left out. For a count of 5000 and 2048 bytes read, 2954
    // remain; the text is then 2046 characters from the first read plus these.
    std::string rest(count + 2 - got, ' ');
    std::size_t more = 0;
    e = file.ReadAt(offset + got, rest.data(), rest.size(), more);
    if (e != FileError::None) return e;
    if (more < rest.size()) return FileError::Damaged;
    text.assign(bytes, 2, got - 2);
    text += rest;
    return FileError::None;
}

// With length 1000, last record 5 and a stored count of 120, the last record starts at 4000 and
// `needed` is 4000 + 2 + 120 = 4122. A last record below 1 is treated as 1, which keeps the
// unsigned product from wrapping.
FileError BytesNeeded(platform::ByteFile& file, std::uint64_t size, int recordLength,
                      long lastRecord, std::uint64_t& needed) {
    const std::uint64_t lastStart = static_cast<std::uint64_t>(std::max(lastRecord, 1L) - 1) *
                                    static_cast<std::uint64_t>(std::max(recordLength, 0));
    needed = lastStart + 2;
    // Not an error here: `needed` already exceeds `size`, and the caller finds the shortage by
    // comparing them.
    if (size < needed) return FileError::None;
    unsigned char count[2] = {0, 0};
    std::size_t got = 0;
    const FileError e = file.ReadAt(lastStart, reinterpret_cast<char*>(count), 2, got);
    if (e != FileError::None) return e;
    if (got < 2) return FileError::Damaged;
    needed += count[0] | (static_cast<std::uint64_t>(count[1]) << 8);
    return FileError::None;
}

// Only the count and the text are written, in one call. The rest of the record keeps its earlier
// bytes, so a caller that wants them covered pads the text, as WriteHeaderRecord does.
FileError WriteRecord(platform::ByteFile& file, int recordLength, long n, std::string_view text) {
    if (!IsUsableRecordLength(recordLength) || n < 1) return FileError::Damaged;
    if (text.size() > static_cast<std::size_t>(recordLength - 2)) return FileError::Damaged;
    std::string bytes;
    bytes.reserve(text.size() + 2);
    bytes += static_cast<char>(text.size() & 0xFF);
    bytes += static_cast<char>((text.size() >> 8) & 0xFF);
    bytes.append(text);
    const auto offset =
        static_cast<std::uint64_t>(n - 1) * static_cast<std::uint64_t>(recordLength);
    return file.WriteAt(offset, bytes.data(), bytes.size());
}

// ---- header cipher table

std::string_view BuiltInHeaderTable() { return kBuiltInHeaderTable; }

std::string HeaderTable(const platform::SettingsStore& settings) {
    std::string table = settings.Get("Cipher", "HeaderTable", std::string(kBuiltInHeaderTable));
    return IsTable(table) ? table : std::string(kBuiltInHeaderTable);
}

// ---- reading and writing the header

FileError ReadHeaderFile(platform::FileSystem& files, const std::string& path,
                         std::string_view table, std::string& deciphered) {
    deciphered.clear();
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::Read, file);
    if (e != FileError::None) return e;
    std::string record;
    // The real record length is inside the enciphered header and not yet known, so the largest one
    // is used.
    e = ReadRecord(*file, kHeaderReadLength, 1, record);
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) return e;
    // The padding blanks were added after enciphering, so they must go before deciphering.
    deciphered = HeaderDecipher(Trim(record), table);
    return FileError::None;
}

namespace {
// A number field: digits, with blanks allowed around them.
bool IsNumberField(std::string_view deciphered, FieldPos f) {
    const std::string value =
        Trim(Mid(deciphered, static_cast<std::size_t>(f.start), static_cast<std::size_t>(f.width)));
    // Blanks alone are no number; a sign, a point or a blank between digits fails in the loop
    // below.
    if (value.empty()) return false;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
}  // namespace

// Tests only the shape: a record length of digits can still be out of range, which
// IsUsableRecordLength decides. The minimum size ensures that every field before the date format
// is present.
bool IsValidHeader(std::string_view deciphered) {
    // With the table's small offsets, a file of random bytes seldom fails to
    // decipher; its number fields give it away.
    return deciphered != kDecipherFailed &&
           deciphered.size() >= static_cast<std::size_t>(kMinValidHeader) &&
           IsNumberField(deciphered, field::LastRecord) &&
           IsNumberField(deciphered, field::RecordLength);
}

namespace {
enum class HeaderCode { WriteFailed = 1, CannotEncipher };
}  // namespace

// Everything that can be refused is checked before the file is opened, so a header that cannot be
// enciphered or does not fit leaves the file as it was.
Status WriteHeaderRecord(platform::FileSystem& files, const platform::SettingsStore& settings,
                         const std::string& path, const std::string& headerText) {
    namespace msg = storage_messages;
    const FailureTexts texts{msg::kSaveDiskFull, failure_text::kNotReadyTryAgain,
                             msg::kWriteHeaderUnexpected};
    auto failed = [&](FileError e) {
        return Status::Failure(HeaderCode::WriteFailed, e, FileFailureMessage(e, texts));
    };
    // DiaryHeader needs a string it may change, hence the copy.
    std::string text = headerText;
    const int recordLength = DiaryHeader(text).RecordLength();
    if (!IsUsableRecordLength(recordLength)) return failed(FileError::Damaged);
    auto enciphered = HeaderEncipher(Trim(text), HeaderTable(settings));
    if (!enciphered) {
        return Status::Failure(HeaderCode::CannotEncipher, FileError::Damaged,
                               NumberedError(msg::kWriteHeaderUnexpected, msg::kCipherErrorNumber));
    }
    // A header longer than its record would run into record 2.
    const auto capacity = static_cast<std::size_t>(recordLength - 2);
    if (enciphered->size() > capacity) return failed(FileError::Damaged);
    // Padding to the full capacity overwrites whatever a longer earlier header left in the record.
    std::string record = PadRight(*enciphered, capacity);

    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::ReadWrite, file);
    if (e == FileError::None) e = WriteRecord(*file, recordLength, 1, record);
    // The close counts as part of the write, so its error is reported as a failed write.
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) return failed(e);
    return Status::Success();
}

// Writes the slot's text as it stands; on failure the catalogue keeps its changes, whereas
// ReplaceHeader takes the new text only after the write. StorageDir is joined without a separator
// and must end in one.
Status WriteHeader(Session& session, int slot) {
    return WriteHeaderRecord(session.platform.files, session.platform.settings,
                             session.state.StorageDir + session.catalog.Slot(slot).fileName,
                             session.catalog.Slot(slot).header);
}

Status WriteHeader(Session& session) { return WriteHeader(session, session.state.OpenSlot); }

Status ReplaceHeader(Session& session, const std::string& headerText) {
    CatalogSlot& slot = session.Open();
    Status written = WriteHeaderRecord(session.platform.files, session.platform.settings,
                                       session.state.StorageDir + slot.fileName, headerText);
    if (written.Ok()) slot.header = headerText;
    return written;
}

// Gaps are reused: with D0000001.qmd and D0000003.qmd present, the result is D0000002.qmd. The
// name is not reserved, as no file is created, and it is empty when all numbers are taken.
std::string NextDataFileName(const platform::FileSystem& files, const std::string& storageDir) {
    for (long n = 1; n <= 9999999; ++n) {
        std::string name = "D" + ZeroPad(n, 7) + ".qmd";
        if (!files.Exists(storageDir + name)) return name;
    }
    return {};
}

}  // namespace core
