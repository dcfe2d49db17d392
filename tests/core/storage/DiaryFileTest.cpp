/*
 * Covers the header of a diary's data file, from its fields up to its place on disk. DiaryHeader
 * reads and writes fixed fields inside a string that the caller holds; Set keeps that string's
 * length, while SetDateFormat changes it. ReadRecord and WriteRecord move one record with its
 * 16-bit count and refuse what does not fit. Writing a header trims the text in memory, enciphers
 * it with the table from the settings or the built-in one, and puts it into record 1. When that
 * fails, the user gets one message and the text in memory stays as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/storage/diary_file.h"
#include "core/storage/messages.h"
#include "storage_fixture.h"
#include "support/diary_bytes.h"

namespace {

using core::DiaryHeader;
using platform::FileError;
using namespace storage_test;
namespace msg = core::storage_messages;
namespace field = core::field;

// ---- header fields

TEST(DiaryHeader, NewHeaderHasTheDocumentedLayout) {
    std::string text = NewHeaderText();
    // 708 is the fixed part of 688 characters plus 20 for the date format at the end.
    ASSERT_EQ(text.size(), 708u);
    DiaryHeader h(text);
    EXPECT_EQ(h.Raw(field::LastExportDate), "XXXXXXXXXX");
    EXPECT_EQ(h.Raw(field::LastUsedMark), "0");
    EXPECT_EQ(h.LastRecord(), 1);
    EXPECT_EQ(h.RecordLength(), 1000);
    EXPECT_EQ(h.OwnerName(), "Ann Example");
    EXPECT_EQ(h.Password(), "secret");
    EXPECT_TRUE(h.Flag(field::EncryptEntries));
    EXPECT_FALSE(h.Flag(field::ChangeableEntries));
    EXPECT_EQ(h.Raw(field::MainWindowState), "2");
    EXPECT_EQ(h.Trimmed(field::EntryFontName), "Arial");
    EXPECT_EQ(h.Trimmed(field::EntryGraphic), "Swirl.bmp");
    EXPECT_EQ(h.Trimmed(field::DateFormat), "dddd, mmmm d, yyyy");
}

struct NumberCase {
    const char* name;
    const char* stored;
    long value;
};
class RecordLengthField : public ::testing::TestWithParam<NumberCase> {};

TEST_P(RecordLengthField, ReadsAsNumberIgnoringBlanks) {
    std::string text = NewHeaderText(KeyText({}), GetParam().stored);
    EXPECT_EQ(DiaryHeader(text).RecordLength(), GetParam().value);
}

// Blanks behind the digits do not count. A field without digits reads as 0 and not as an error, so
// whoever uses the length has to deal with 0.
INSTANTIATE_TEST_SUITE_P(Forms, RecordLengthField,
                         ::testing::Values(NumberCase{"ZeroPadded", "01082", 1082},
                                           NumberCase{"BlankPadded", "1082 ", 1082},
                                           NumberCase{"Creation", "01000", 1000},
                                           NumberCase{"Largest", "32756", 32756},
                                           NumberCase{"NoDigits", "XXXXX", 0}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ColorCase {
    const char* name;
    const char* text;
    std::uint32_t value;
};
class HeaderColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(HeaderColor, ParsesBothForms) {
    std::string text = NewHeaderText();
    DiaryHeader h(text);
    h.Set(field::DateBackColor, GetParam().text);
    EXPECT_EQ(h.Color(field::DateBackColor), GetParam().value);
    EXPECT_EQ(core::ParseColor(GetParam().text), GetParam().value);
}

// 12632256 is 0xC0C0C0 written in decimal, and 255 sets only the low byte, which is red. The &H
// prefix is taken in either case, and an empty field counts as 0, black.
INSTANTIATE_TEST_SUITE_P(
    Forms, HeaderColor,
    ::testing::Values(ColorCase{"HexPurple", "&H00800080&", 0x00800080u},
                      ColorCase{"HexGrey", "&H00C0C0C0&", 0x00C0C0C0u},
                      ColorCase{"HexWhiteLowerCase", "&h00ffffff&", 0x00FFFFFFu},
                      ColorCase{"DecimalGrey", "12632256", 0x00C0C0C0u},
                      ColorCase{"DecimalRed", "255", 0x000000FFu}, ColorCase{"Blank", "", 0u}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DiaryHeader, FontStyleAndSize) {
    std::string text = NewHeaderText();
    DiaryHeader h(text);
    EXPECT_FALSE(h.FontStyle(field::EntryFontBold));
    EXPECT_TRUE(h.FontStyle(field::DateFontBold));  // "True " with its blank
    EXPECT_DOUBLE_EQ(h.FontSize(field::EntryFontSize), 10.0);
    EXPECT_DOUBLE_EQ(h.FontSize(field::BookmarkFontSize), 8.0);
    // The field is three characters wide: "12" gets a blank behind it and "9.5" fills it, and both
    // read back as numbers.
    h.Set(field::EntryFontSize, "12");
    EXPECT_EQ(h.Raw(field::EntryFontSize), "12 ");
    EXPECT_DOUBLE_EQ(h.FontSize(field::EntryFontSize), 12.0);
    h.Set(field::EntryFontSize, "9.5");
    EXPECT_DOUBLE_EQ(h.FontSize(field::EntryFontSize), 9.5);
}

TEST(DiaryHeader, SetOverwritesInPlaceAndNeverChangesLength) {
    std::string text = NewHeaderText();
    DiaryHeader h(text);
    h.Set(field::OwnerName, "Bo");
    EXPECT_EQ(text.size(), 708u);
    EXPECT_EQ(h.Raw(field::OwnerName), core::FitRight("Bo", 55));
    EXPECT_EQ(h.Raw(field::Password), core::FitRight("secret", 15));  // neighbour untouched
    h.Set(field::PadLeft, "123456");                                  // only its first 4 kept
    EXPECT_EQ(h.Raw(field::PadLeft), "1234");
    EXPECT_EQ(h.Raw(field::PadTop), "XXXX");
    h.SetLastRecord(7);
    EXPECT_EQ(h.Raw(field::LastRecord), "00007");

    // The format starts at offset 688, so 695 characters leave room for 7 of the 12 new ones. Set
    // fills just those and does not lengthen the string.
    std::string shortText = text.substr(0, 695);  // DateFormat cut short
    DiaryHeader s(shortText);
    s.Set(field::DateFormat, "mmmm d, yyyy");
    EXPECT_EQ(shortText.size(), 695u);
    EXPECT_EQ(s.Raw(field::DateFormat), "mmmm d,");  // what the text holds
}

TEST(DiaryHeader, SetDateFormatCutsAt688AndAppendsTrimmed) {
    std::string text = NewHeaderText();
    DiaryHeader h(text);
    // Here the length does change: the old 20-character format is cut off and the trimmed one
    // appended, 688 + 8 = 696.
    h.SetDateFormat("  m-d-yyyy  ");
    EXPECT_EQ(text.size(), 696u);
    EXPECT_EQ(text.substr(688), "m-d-yyyy");
    EXPECT_EQ(text.substr(0, 688), NewHeaderText().substr(0, 688));
    EXPECT_TRUE(core::IsValidHeader(text));
}

TEST(DiaryHeader, Validity) {
    std::string text = NewHeaderText();
    DiaryHeader(text).SetDateFormat("m-d-yyyy");
    EXPECT_TRUE(core::IsValidHeader(text));  // 696
    // 692 is the shortest length accepted: the fixed 688 characters and four of the date format.
    EXPECT_TRUE(core::IsValidHeader(text.substr(0, 692)));
    EXPECT_FALSE(core::IsValidHeader(text.substr(0, 691)));
    // "Something" is what a failed header decipher returns, so this check is what exposes such a
    // failure as an invalid header.
    EXPECT_FALSE(core::IsValidHeader("Something"));
    EXPECT_FALSE(core::IsValidHeader(""));
}

TEST(DiaryHeader, NumberFieldsThatAreNoNumbersMakeAHeaderInvalid) {
    struct Row {
        core::FieldPos field;
        const char* value;
        bool valid;
    };
    // Blanks around the number pass, blanks within it do not, and neither do a sign, a hex form or
    // a field of blanks alone. This is stricter than RecordLength(), which reads a field without
    // digits as 0. The literal with \x82 is split because the hex escape would otherwise swallow
    // the digits behind it.
    for (const Row& row :
         {Row{core::field::LastRecord, "00012", true}, Row{core::field::LastRecord, " 12  ", true},
          Row{core::field::LastRecord, "     ", false},
          Row{core::field::LastRecord, "0x1F2", false},
          Row{core::field::LastRecord, "1 2 3", false},
          Row{core::field::RecordLength, "1082 ", true},
          Row{core::field::RecordLength,
              "10\x82"
              "82",
              false},
          Row{core::field::RecordLength, "-1000", false}}) {
        std::string text = NewHeaderText();
        DiaryHeader(text).Set(row.field, row.value);
        EXPECT_EQ(core::IsValidHeader(text), row.valid) << "\"" << row.value << "\"";
    }
}

// ---- records

struct RecordCase {
    const char* name;
    std::size_t chars;  // text written, relative to the payload below
    bool fits;
};
class RecordBoundary : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordBoundary, WritesWhatFitsAndReadsItBack) {
    constexpr int kLength = 50;
    platform::MemoryFileSystem files;
    files.AddDirectory("/");
    std::unique_ptr<platform::ByteFile> file;
    ASSERT_EQ(files.Open("/f", platform::OpenMode::CreateTruncate, file), FileError::None);
    // 50 characters cannot go into a record of 50, as two bytes belong to the count; 48 is the
    // most that fits.
    ASSERT_EQ(core::WriteRecord(*file, kLength, 1, std::string(kLength, '#')), FileError::Damaged);
    std::string text(GetParam().chars, 'a');
    FileError e = core::WriteRecord(*file, kLength, 2, text);
    if (!GetParam().fits) {
        EXPECT_EQ(e, FileError::Damaged);
        EXPECT_EQ(files.Get("/f"), "");  // nothing written
        return;
    }
    ASSERT_EQ(e, FileError::None);
    // Record 2 is written though record 1 never was, which leaves a gap of 50 bytes. The write
    // adds no fill behind the text, so the file ends at 50 + 2 + 48 = 100 for the exact fit and at
    // 52 for the empty text.
    EXPECT_EQ(files.Get("/f").size(), kLength + 2 + text.size());
    std::string back = "stale";
    ASSERT_EQ(core::ReadRecord(*file, kLength, 2, back), FileError::None);
    EXPECT_EQ(back, text);
}

INSTANTIATE_TEST_SUITE_P(Edges, RecordBoundary,
                         ::testing::Values(RecordCase{"Empty", 0, true},
                                           RecordCase{"ExactFit", 48, true},
                                           RecordCase{"OneOver", 49, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Record, ShortRecordReadsAsItsTextAlone) {
    platform::MemoryFileSystem files;
    // Count 3, then "abc" and bytes that are no part of the text.
    files.Put("/f", Le16(3) + "abc" + std::string(5, 'Z'));
    std::unique_ptr<platform::ByteFile> file;
    ASSERT_EQ(files.Open("/f", platform::OpenMode::Read, file), FileError::None);
    std::string text;
    ASSERT_EQ(core::ReadRecord(*file, 10, 1, text), FileError::None);
    EXPECT_EQ(text, "abc");
}

struct HostileRecord {
    const char* name;
    std::string bytes;
    int recordLength;
    // Counted from 1, so record n starts at byte (n - 1) * recordLength.
    long record;
};
class DamagedRecord : public ::testing::TestWithParam<HostileRecord> {};

TEST_P(DamagedRecord, IsReportedAsDamaged) {
    platform::MemoryFileSystem files;
    files.Put("/f", GetParam().bytes);
    std::unique_ptr<platform::ByteFile> file;
    ASSERT_EQ(files.Open("/f", platform::OpenMode::Read, file), FileError::None);
    std::string text = "stale";
    EXPECT_EQ(core::ReadRecord(*file, GetParam().recordLength, GetParam().record, text),
              FileError::Damaged);
    // The old text must go, so that a caller who misses the error cannot take it for the record.
    EXPECT_EQ(text, "");
    EXPECT_EQ(files.Get("/f"), GetParam().bytes);
}

// Ten bytes hold 8 characters, so a count of 9 is one too many, while 8 with only three present is
// a text cut short. 0xFFFF must be taken as 65535 and not as -1, which would slip under an upper
// limit. With a length of 10, record 2 starts at byte 10: the end of the file in PastTheEnd, a
// single byte of the two-byte count in HalfACount.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecord,
    ::testing::Values(
        HostileRecord{"CountBeyondRecord", Le16(9) + std::string(20, 'a'), 10, 1},
        HostileRecord{"CountOfAllOnes", Le16(0xFFFF) + std::string(40, 'a'), 32767, 1},
        HostileRecord{"PastTheEnd", Le16(2) + "ab" + std::string(6, ' '), 10, 2},
        HostileRecord{"HalfACount", Le16(2) + "ab" + std::string(6, ' ') + "\x01", 10, 2},
        HostileRecord{"TextCutShort", Le16(8) + "abc", 10, 1},
        HostileRecord{"RecordLengthZero", Le16(1) + "a", 0, 1},
        HostileRecord{"RecordLengthTooLarge", Le16(1) + "a", 32768, 1},
        HostileRecord{"RecordZero", Le16(1) + "a", 10, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- the header cipher table

TEST(HeaderTable, ComesFromTheSettingsOrTheBuiltInValue) {
    platform::FakeSettingsStore settings;
    EXPECT_EQ(core::BuiltInHeaderTable().size(), 60u);
    EXPECT_EQ(core::HeaderTable(settings), core::BuiltInHeaderTable());
    std::string mine(60, '1');
    settings.Set("Cipher", "HeaderTable", mine);
    EXPECT_EQ(core::HeaderTable(settings), mine);
    // One value is too short; the other has the right 60 characters but ends in a letter. Either
    // makes the built-in table take over.
    for (const char* bad :
         {"123", "12345678901234567890123456789012345678901234567890123456789X"}) {
        settings.Set("Cipher", "HeaderTable", bad);
        EXPECT_EQ(core::HeaderTable(settings), core::BuiltInHeaderTable()) << bad;
    }
}

// ---- reading and writing the header

class HeaderFile : public DiaryFixture {};

TEST_F(HeaderFile, ReadsRecordOneWhateverTheRecordLength) {
    // ReadHeaderFile takes no record length, as the length is a field of the very header it reads;
    // record 1 starts at byte 0 whatever that length is.
    MakeDiary({{"06-01-1996", false, "first"}}, 1082);
    EXPECT_EQ(HeaderOnDisk(), core::Trim(Header()));
}

TEST_F(HeaderFile, DecipherFailureGivesSomething) {
    // Code 5 minus any offset of the built-in table is below 0.
    fake.memoryFiles.Put(kDataPath, RecordBytes("\x05\x05\x05\x05\x05", 1000));
    std::string deciphered;
    // The read itself succeeds and returns no error; that the text is useless shows only in
    // IsValidHeader.
    ASSERT_EQ(
        core::ReadHeaderFile(fake.memoryFiles, kDataPath, core::BuiltInHeaderTable(), deciphered),
        FileError::None);
    EXPECT_EQ(deciphered, "Something");
    EXPECT_FALSE(core::IsValidHeader(deciphered));
}

TEST_F(HeaderFile, WriteHeaderWritesTheEncipheredTrimmedTextPadded) {
    MakeDiary({{"06-01-1996", false, "first"}});
    DiaryHeader(Header()).Set(field::OwnerName, "Changed Owner");
    ASSERT_TRUE(WriteHeaderShown(session));
    std::string record = StoredRecord(1, 1000);
    ASSERT_EQ(record.size(), 998u);
    // 998 is the record length less the two count bytes. The fill is plain blanks put on after
    // enciphering.
    EXPECT_EQ(record, core::PadRight(*testfiles::HeaderEncipher(core::Trim(Header())), 998));
    std::string onDisk = HeaderOnDisk();
    EXPECT_EQ(DiaryHeader(onDisk).OwnerName(), "Changed Owner");
    EXPECT_EQ(StoredRecord(2, 1000).substr(0, 16), "06-01-19960first");  // record 2 untouched
    EXPECT_TRUE(fake.messages.Shown().empty());
}

TEST_F(HeaderFile, WriteHeaderUsesTheSettingsTable) {
    MakeDiary({});
    std::string table(60, '0');
    table[2] = '1';  // offset at position 2 ("01") is 1: the first character moves by 1
    // Set after the diary was made, so the table has to be looked up at the time of the write.
    fake.settings.Set("Cipher", "HeaderTable", table);
    ASSERT_TRUE(WriteHeaderShown(session));
    EXPECT_EQ(StoredRecord(1, 1000)[0], static_cast<char>(Header()[0] + 1));
}

struct WriteFailure {
    const char* name;
    FileError error;
    const char* text;
    const char* title;
};
class WriteHeaderFailure : public DiaryFixture,
                           public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(WriteHeaderFailure, ReportsAndKeepsTheCatalogueText) {
    MakeDiary({{"06-01-1996", false, "first"}});
    DiaryHeader(Header()).Set(field::OwnerName, "New Name");
    const std::string changed = Header();
    const std::string before = File();
    fake.memoryFiles.FailPath(kDataPath, GetParam().error);
    fake.messages.AnswerUnexpected();
    EXPECT_FALSE(WriteHeaderShown(session));
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0],
              (platform::Message{GetParam().text, GetParam().title, platform::Icon::Critical,
                                 platform::Buttons::Ok}));
    // The change stays in memory, so a later write can still bring it to disk, while the file
    // keeps the old header.
    EXPECT_EQ(Header(), changed);
    EXPECT_EQ(File(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, WriteHeaderFailure,
    ::testing::Values(WriteFailure{"DiskFull", FileError::DiskFull,
                                   core::failure_text::kOutOfSpaceReattempt.data(),
                                   "Cannot Export"},
                      WriteFailure{"NotReady", FileError::DiskNotReady,
                                   core::failure_text::kNotReadyTryAgain.text.data(),
                                   "Disk Not Ready"},
                      WriteFailure{"ReadOnly", FileError::PathFileAccess,
                                   msg::kWriteHeaderUnexpected.data(), "Error  75"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(HeaderFile, WriteHeaderTextsAreSpelledOut) {
    // The failure tests compare with these constants and would follow a changed wording unnoticed;
    // here the words themselves are fixed.
    EXPECT_EQ(core::failure_text::kOutOfSpaceReattempt,
              "You are out of disk space. Make room on your disk and reattempt this procedure.");
    EXPECT_EQ(core::failure_text::kNotReadyTryAgain.text,
              "Disk not ready. Please correct problem, then try again.");
    EXPECT_EQ(msg::kWriteHeaderUnexpected,
              "An unexpected error has occured while accessing your diary file. File may be "
              "corrupted.");
}

TEST_F(HeaderFile, DiskFullHalfwayIsReportedAndTouchesOnlyRecordOne) {
    MakeDiary({{"06-01-1996", false, "first"}});
    const std::string before = File();
    // The key takes up the first 60 characters of the header, so the change falls within the 30
    // bytes that still get written: 2 of count and 28 of text.
    DiaryHeader(Header()).Set(field::EntryKey, std::string(60, '9'));
    fake.memoryFiles.FailWritesAfter(30);
    fake.messages.AnswerUnexpected();
    EXPECT_FALSE(WriteHeaderShown(session));
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0].title, "Cannot Export");
    // Record 1 is written in place: what fitted is new, the rest as it was.
    EXPECT_NE(File().substr(0, 30), before.substr(0, 30));
    EXPECT_EQ(File().substr(30), before.substr(30));
}

TEST_F(HeaderFile, CharacterTheCipherCannotShiftLeavesRecordOneUnchanged) {
    MakeDiary({{"06-01-1996", false, "first"}});
    const std::string before = File();
    // 255 plus any offset above 0 passes the limit of a byte. The cipher's refusal must stop the
    // write before it reaches the file, and the user sees it as error 5.
    DiaryHeader(Header()).Set(field::OwnerName, "\xFF\xFF\xFF");
    const std::string changed = Header();
    fake.messages.AnswerUnexpected();
    EXPECT_FALSE(WriteHeaderShown(session));
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0],
              (platform::Message{std::string(msg::kWriteHeaderUnexpected), "Error  5",
                                 platform::Icon::Critical, platform::Buttons::Ok}));
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Header(), changed);
}

class WriteHeaderDamage : public DiaryFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(WriteHeaderDamage, RecordLengthThatCannotHoldTheHeaderIsError62) {
    MakeDiary({{"06-01-1996", false, "first"}});
    const std::string before = File();
    // The write takes the record length from the header in memory, so a bad value there must be
    // stopped before it is used to size a record.
    DiaryHeader(Header()).Set(field::RecordLength, GetParam());
    fake.messages.AnswerUnexpected();
    EXPECT_FALSE(WriteHeaderShown(session));
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0].text, msg::kWriteHeaderUnexpected);
    EXPECT_EQ(fake.messages.Shown()[0].title, "Error  62");
    EXPECT_EQ(File(), before);
}

// 500 is a usable length but leaves 498 characters, fewer than the 692 a valid header needs. 0 and
// the two values above 32767 are refused as record lengths altogether.
INSTANTIATE_TEST_SUITE_P(Lengths, WriteHeaderDamage,
                         ::testing::Values("00000", "40000", "99999", "00500"));

// ---- real files

using HeaderOnRealFiles = RealFilesFixture;

TEST_F(HeaderOnRealFiles, RoundTripInATemporaryDirectory) {
    namespace fs = std::filesystem;
    OpenSlotOne(NewHeaderText());

    ASSERT_TRUE(WriteHeaderShown(session));
    // 1000 bytes for a single record show that the header write fills the record to its full
    // length, which WriteRecord by itself does not do.
    EXPECT_EQ(fs::file_size(dir / kDataName), 1000u);
    std::string deciphered;
    ASSERT_EQ(core::ReadHeaderFile(files, (dir / kDataName).string(), core::BuiltInHeaderTable(),
                                   deciphered),
              FileError::None);
    EXPECT_EQ(deciphered, core::Trim(NewHeaderText()));
    // The mask leaves out the owner's bits: no right for group or others may be set on the diary
    // file after the write.
    EXPECT_EQ(
        fs::status(dir / kDataName).permissions() & (fs::perms::group_all | fs::perms::others_all),
        fs::perms::none);
}

}  // namespace
