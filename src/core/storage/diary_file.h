#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace core {

// Positions (from 1) and widths of the header fields; docs/formats/diary-file.md.
struct FieldPos {
    int start;
    int width;
};

namespace field {
inline constexpr FieldPos EntryKey{1, 60};
inline constexpr FieldPos LastExportDate{61, 10};
inline constexpr FieldPos PadWindowState{71, 1};
inline constexpr FieldPos PadLeft{72, 4};
inline constexpr FieldPos PadTop{76, 4};
inline constexpr FieldPos PadHeight{80, 4};
inline constexpr FieldPos PadWidth{84, 4};
inline constexpr FieldPos LastUsedMark{161, 1};
inline constexpr FieldPos LastRecord{162, 5};
inline constexpr FieldPos RecordLength{167, 5};
inline constexpr FieldPos OwnerName{172, 55};
inline constexpr FieldPos Password{227, 15};
inline constexpr FieldPos AutoBackupOnExit{254, 1};
inline constexpr FieldPos AutoSpellCheckOnExit{255, 1};
inline constexpr FieldPos SaveScreenOnExit{256, 1};
inline constexpr FieldPos ShowNotesAtStart{257, 1};
inline constexpr FieldPos ChangeableEntries{258, 1};
inline constexpr FieldPos PromptBeforeSave{259, 1};
inline constexpr FieldPos EncryptEntries{260, 1};
inline constexpr FieldPos VerifyDateAtStart{261, 1};
inline constexpr FieldPos MainWindowState{262, 1};
inline constexpr FieldPos EntryFontName{263, 65};
inline constexpr FieldPos EntryFontBold{328, 5};
inline constexpr FieldPos EntryFontItalic{333, 5};
inline constexpr FieldPos EntryFontSize{338, 3};
inline constexpr FieldPos DateFontName{341, 65};
inline constexpr FieldPos DateFontBold{406, 5};
inline constexpr FieldPos DateFontItalic{411, 5};
inline constexpr FieldPos DateFontSize{416, 3};
inline constexpr FieldPos BookmarkFontName{419, 65};
inline constexpr FieldPos BookmarkFontBold{484, 5};
inline constexpr FieldPos BookmarkFontItalic{489, 5};
inline constexpr FieldPos BookmarkFontSize{494, 3};
inline constexpr FieldPos MainTop{501, 4};
inline constexpr FieldPos MainLeft{505, 4};
inline constexpr FieldPos MainHeight{509, 4};
inline constexpr FieldPos MainWidth{513, 4};
inline constexpr FieldPos EntryBackColor{517, 20};
inline constexpr FieldPos EntryTextColor{537, 20};
inline constexpr FieldPos PastEntryBackColor{557, 20};
inline constexpr FieldPos PastEntryTextColor{577, 20};
inline constexpr FieldPos BookmarkBackColor{597, 20};
inline constexpr FieldPos BookmarkTextColor{617, 20};
inline constexpr FieldPos DateBackColor{637, 20};
inline constexpr FieldPos DateTextColor{657, 20};
inline constexpr FieldPos EntryGraphic{677, 12};
inline constexpr FieldPos DateFormat{689, 20};
}  // namespace field

inline constexpr int kHeaderReadLength = 32767;  // record 1 starts at byte 0 whatever the length
inline constexpr int kMinValidHeader = 692;
inline constexpr int kMaxRecordLength = 32767;
inline constexpr int kNewRecordLength = 1000;
inline constexpr int kNewDayRecordChars = 998;
inline constexpr int kDateFormatStart = 689;
// The smallest record length that can hold a record's 2-byte count and one
// character; anything outside [kMinRecordLength, kMaxRecordLength] read from a
// header is damage.
inline constexpr int kMinRecordLength = 3;

// True when a record length read from a header can be used to address records.
bool IsUsableRecordLength(long recordLength);

// Named access to the fields of a deciphered header text. A view: it reads
// and changes the text it was given (a catalogue slot's column 1).
class DiaryHeader {
  public:
    explicit DiaryHeader(std::string& text) : text_(text) {}

    // The characters at the field's positions that the text holds (a field at
    // the end of a short header gives what is there).
    std::string Raw(FieldPos f) const;
    std::string Trimmed(FieldPos f) const;
    // Overwrites the field in place, blank-padded or cut to its width. The
    // header's length never changes (fields past its end are not written).
    void Set(FieldPos f, std::string_view value);
    // Cuts the header to its first 688 characters and appends the trimmed format.
    void SetDateFormat(std::string_view format);

    long Number(FieldPos f) const;  // digits read as a number, blanks ignored
    bool Flag(FieldPos f) const;    // "1" = on
    // Colour text: "&H" + hex digits (+ "&"), or decimal. 0x00BBGGRR.
    std::uint32_t Color(FieldPos f) const;
    bool FontStyle(FieldPos f) const;   // "True " / "False"
    double FontSize(FieldPos f) const;  // "010", "12", "10.5"

    int RecordLength() const { return static_cast<int>(Number(field::RecordLength)); }
    long LastRecord() const { return Number(field::LastRecord); }
    void SetLastRecord(long n);  // "0000#"
    std::string OwnerName() const { return Trimmed(field::OwnerName); }
    std::string Password() const { return Trimmed(field::Password); }

    const std::string& Text() const { return text_; }

  private:
    std::string& text_;
};

// Parses a colour text of a header field (see DiaryHeader::Color).
std::uint32_t ParseColor(std::string_view text);

// Reads record `n` (from 1) of a file of record length `recordLength`: the
// 16-bit little-endian count and that many characters, untrimmed. Damaged
// when the count exceeds recordLength - 2 or the record lies past the end.
platform::FileError ReadRecord(platform::ByteFile& file, int recordLength, long n,
                               std::string& text);
// Closes `file` (when open) and resets it; gives `first` when the operation
// already failed, else the close's own result (a failed flush).
platform::FileError CloseKeepingFirst(std::unique_ptr<platform::ByteFile>& file,
                                      platform::FileError first);

// The size a data file must have for records 1 to `lastRecord` of
// `recordLength` bytes: every record before the last, and of the last its
// count and the characters the count covers (the bytes after them carry
// nothing). The last record's count is read from `file` (of `size` bytes)
// when the file reaches it. One rule for the open, the tool and its checks:
// a last record cut short is damage, found before anything reads or writes.
platform::FileError BytesNeeded(platform::ByteFile& file, std::uint64_t size, int recordLength,
                                long lastRecord, std::uint64_t& needed);

// Writes `text` (at most recordLength - 2 characters) as record `n`.
platform::FileError WriteRecord(platform::ByteFile& file, int recordLength, long n,
                                std::string_view text);

// The 60 digits of the header cipher table: the setting "Cipher"/"HeaderTable"
// of the settings store, the built-in table when it is missing or malformed.
std::string HeaderTable(const platform::SettingsStore& settings);
std::string_view BuiltInHeaderTable();

// Reads record 1 of a data file with record length 32767, trims and
// deciphers it. `deciphered` is "Something" when deciphering failed. A file
// error is returned as such; validity is the caller's test (IsValidHeader).
platform::FileError ReadHeaderFile(platform::FileSystem& files, const std::string& path,
                                   std::string_view table, std::string& deciphered);
bool IsValidHeader(std::string_view deciphered);

// Enciphers `headerText` and writes it as record 1 of the data file at
// `path`, with the record length the header names. Failures: the header
// write's messages (disk full, not ready, "Error  n"; a header the table
// cannot encipher is "Error  5").
Status WriteHeaderRecord(platform::FileSystem& files, const platform::SettingsStore& settings,
                         const std::string& path, const std::string& headerText);
// Writes record 1 of the diary in catalogue slot `slot` from its header text.
Status WriteHeader(Session& session, int slot);
// The same for the open diary (state.OpenSlot).
Status WriteHeader(Session& session);
// Writes `headerText` as the open diary's header; the catalogue takes it
// only once it is in the file, so that it never holds what the file does
// not.
Status ReplaceHeader(Session& session, const std::string& headerText);

// "D" + the lowest free number "000000#" + ".qmd".
std::string NextDataFileName(const platform::FileSystem& files, const std::string& storageDir);

}  // namespace core
