/*
 * Checks the format of an export file: building and parsing its header, comparing its password,
 * laying out a block of the text form, and reading the header from a file on an in-memory disk.
 * The header tests go from the plain text through the cipher and back to the parsed values. The
 * reader tests feed whole files to ReadExportHeader, which must tell a file of the wrong kind from
 * one that is not there. Most inputs are built from one shared key.
 */
#include <gtest/gtest.h>

#include "core/exchange/export_file.h"
#include "core/exchange/messages.h"
#include "exchange_fixture.h"
#include "support/diary_bytes.h"

namespace {

using namespace exchange_test;
namespace text = core::exchange_text;

const std::string kKey = KeyText(Key(7, 3));

TEST(ExportHeader, BuildsLastRecordLengthKeyAndPassword) {
    // The last record is written as five digits with leading zeros, 13 as 00013, while the five
    // characters of the record length are copied as given, even with a trailing blank. The
    // password comes already padded to 15.
    EXPECT_EQ(core::BuildExportHeader(13, "01000", kKey, std::nullopt), "0001301000" + kKey);
    EXPECT_EQ(core::BuildExportHeader(2, "1082 ", kKey, std::string("abc") + std::string(12, ' ')),
              "000021082 " + kKey + "abc            ");
}

TEST(ExportHeader, AProtectedHeaderDeciphersToSeventyPlusThePassword) {
    const std::string plain =
        core::BuildExportHeader(13, "01000", kKey, std::string("abc") + std::string(12, ' '));
    ASSERT_EQ(plain.size(), 85u);
    std::string stored = core::PadRight(*testfiles::HeaderEncipher(plain), 998);
    // Trimming takes off the padding to 998, and the 12 blanks behind the password are lost on the
    // way back as well: 85 characters go in and 70 + 3 = 73 come out. The parser therefore has to
    // accept lengths between 70 and 85, not just these two.
    const std::string deciphered =
        core::HeaderDecipher(core::Trim(stored), core::BuiltInHeaderTable());
    EXPECT_EQ(deciphered.size(), 73u);
    auto info = core::ParseExportHeader(deciphered);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->lastRecord, 13);
    EXPECT_EQ(info->recordLength, 1000);
    EXPECT_EQ(info->password, "abc");
    EXPECT_TRUE(info->Protected());
    // The key values count from index 1. Key(7, 3) starts at 7 and goes up by 3, which gives 7 and
    // then 10.
    EXPECT_EQ(info->key[1], 7);
    EXPECT_EQ(info->key[2], 10);
}

struct ParseCase {
    const char* name;
    std::string header;
    bool valid;
    long last;
    int length;
};

class ParseExportHeader : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseExportHeader, AcceptsOnlyWhatAWriterCanWrite) {
    const ParseCase& c = GetParam();
    auto info = core::ParseExportHeader(c.header);
    ASSERT_EQ(info.has_value(), c.valid) << c.header.size() << " characters";
    if (c.valid) {
        EXPECT_EQ(info->lastRecord, c.last);
        EXPECT_EQ(info->recordLength, c.length);
    }
}

// The header splits into 5 characters of last record, 5 of record length, the key at two digits a
// value, and up to 15 of password. The cases sit just outside the limits: 69 and 86 characters,
// record length 32768, key values 0 and 61. A length of 12 could not even hold a record's count,
// date and flag, which take 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseExportHeader,
    ::testing::Values(
        ParseCase{"seventy", "0000201002" + kKey, true, 2, 1002},
        ParseCase{"lengthWithBlanks", "000021002 " + kKey, true, 2, 1002},
        ParseCase{"eightyFive", "0000201002" + kKey + "fifteen-letters", true, 2, 1002},
        ParseCase{"sixtyNine", ("0000201002" + kKey).substr(0, 69), false, 0, 0},
        ParseCase{"eightySix", "0000201002" + kKey + "sixteen-letters!", false, 0, 0},
        ParseCase{"lastRecordZero", "0000001002" + kKey, false, 0, 0},
        ParseCase{"lastRecordNotANumber", "00x0201002" + kKey, false, 0, 0},
        ParseCase{"lengthTooSmall", "0000200012" + kKey, false, 0, 0},
        ParseCase{"lengthTooLarge", "0000232768" + kKey, false, 0, 0},
        ParseCase{"keyValueZero", "0000201002" + std::string("00") + kKey.substr(2), false, 0, 0},
        ParseCase{"keyValueSixtyOne", "0000201002" + std::string("61") + kKey.substr(2), false, 0,
                  0},
        ParseCase{"keyNotDigits", "0000201002" + std::string("ab") + kKey.substr(2), false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportPassword, ComparedWithoutRegardToCaseAndBlanks) {
    core::ExportHeaderInfo info;
    info.password = "SeCret";
    // Blanks around the typed password do not count, but an extra letter does, and an empty entry
    // does not open a protected file.
    EXPECT_TRUE(core::ExportPasswordMatches(info, "secret"));
    EXPECT_TRUE(core::ExportPasswordMatches(info, " SECRET "));
    EXPECT_FALSE(core::ExportPasswordMatches(info, "secrets"));
    EXPECT_FALSE(core::ExportPasswordMatches(info, ""));
}

TEST(TextForm, BlockIsDateLineTextBlanksToTheRecordAndThreeLineBreaks) {
    // A record length of 30 leaves 30 - 13 = 17 characters for text and blanks. The line break
    // inside the text counts as two, so 9 characters are followed by 8 blanks.
    EXPECT_EQ(core::TextExportBlock("06-01-1996", "Hi\r\nthere", 30),
              "06-01-1996\r\nHi\r\nthere        \r\n\r\n\r\n");
    // Record length 1000: text of n characters followed by 987 - n blanks.
    const std::string block = core::TextExportBlock("06-01-1996", "abc", 1000);
    EXPECT_EQ(block, "06-01-1996\r\nabc" + std::string(984, ' ') + "\r\n\r\n\r\n");
    // A text that fills the record gets no blanks.
    EXPECT_EQ(core::TextExportBlock("06-01-1996", "abcdefghijklmnopq", 30),
              "06-01-1996\r\nabcdefghijklmnopq\r\n\r\n\r\n");
}

// Hostile files given to the reader: refused as "not an exported entries
// file", never read past, never changed.
struct HostileCase {
    const char* name;
    std::string bytes;
};

// The header's last record and the number of entries are set separately, so a file can claim more
// than it holds: Valid(5, 2) claims 5 records and has 3. The length goes into the header only; the
// records are laid out at 1000 bytes. The dates are well formed for up to nine entries.
std::string Valid(long last, int records, const std::string& length = "01000") {
    std::vector<Entry> entries;
    for (int i = 0; i < records; ++i)
        entries.push_back(Entry{"06-0" + std::to_string(i + 1) + "-1996", false, "x"});
    return ExportBytes(ExportHeaderText(last, length, kKey), entries, 1000,
                       core::KeyValuesFromHeader(kKey));
}

class HostileExportFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileExportFile, IsRefusedAsNotAnExportedFile) {
    platform::MemoryFileSystem files;
    files.AddDirectory("/x");
    files.Put("/x/f.qmx", GetParam().bytes);
    auto r = core::ReadExportHeader(files, "/x/f.qmx", core::BuiltInHeaderTable());
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.status().kind, core::StatusKind::Refused);
    EXPECT_EQ(r.status().message.text,
              "The file you've selected is not a valid 'exported entries' Quillmark file. Cannot "
              "import.");
    EXPECT_EQ(r.status().message.title, "Invalid File");
    EXPECT_EQ(files.Get("/x/f.qmx"), GetParam().bytes);
}

// The cases fail at different depths: no complete two-byte count, a count of 32767 with three
// bytes behind it, a header of the wrong length, and a good header with too few records. Strings
// with zero bytes are given their length, since a plain literal would end at the first one.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileExportFile,
    ::testing::Values(
        HostileCase{"empty", ""}, HostileCase{"oneByte", "\x05"},
        HostileCase{"countPastTheEnd", std::string("\xff\x7f", 2) + "abc"},
        HostileCase{"textForm", "06-01-1996\r\nsome words of an entry     \r\n\r\n\r\n"},
        HostileCase{"fewerRecordsThanL", Valid(5, 2)},
        HostileCase{"headerOf69", ExportBytes(("00001"
                                               "01000" +
                                               kKey)
                                                  .substr(0, 69),
                                              {}, 1000, core::KeyValuesFromHeader(kKey))},
        HostileCase{"headerOf86", ExportBytes("0000101000" + kKey + std::string(16, 'p'), {}, 1000,
                                              core::KeyValuesFromHeader(kKey))},
        HostileCase{"lengthOutOfRange", ExportBytes(ExportHeaderText(1, "99999", kKey), {}, 1000,
                                                    core::KeyValuesFromHeader(kKey))},
        HostileCase{"aDiaryFile", DiaryBytes(storage_test::NewHeaderText(), {}, 1000)},
        HostileCase{"randomBytes", std::string("\x10\x00\x93\xfa\x01\x7f\x80\x00\x00\x41\x42\x43"
                                               "\x44\x45\x46\x47\x48",
                                               18)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportFileReader, AcceptsAFileThatHoldsItsRecords) {
    platform::MemoryFileSystem files;
    files.AddDirectory("/x");
    // Last record 3 agrees with one header and two entries.
    files.Put("/x/f.qmx", Valid(3, 2));
    auto r = core::ReadExportHeader(files, "/x/f.qmx", core::BuiltInHeaderTable());
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r->lastRecord, 3);
    EXPECT_EQ(r->recordLength, 1000);
    EXPECT_FALSE(r->Protected());
}

// A file that is not there is called so, not "not a valid file".
TEST(ExportFileReader, AMissingFileIsSaidToBeMissing) {
    platform::MemoryFileSystem files;
    files.AddDirectory("/x");
    // A missing file and a missing folder give the same message. The kind is Failed here and not
    // Refused, because there were no contents to judge.
    for (const char* path : {"/x/none.qmx", "/nowhere/none.qmx"}) {
        auto r = core::ReadExportHeader(files, path, core::BuiltInHeaderTable());
        ASSERT_FALSE(r.Ok()) << path;
        EXPECT_EQ(r.status().kind, core::StatusKind::Failed) << path;
        EXPECT_EQ(r.status().message.title, "File Not Found") << path;
        EXPECT_EQ(r.status().message.text,
                  "The file you've selected is not there. Check its name and folder, then try "
                  "again. Nothing imported.")
            << path;
        EXPECT_TRUE(r.status().message.icon == platform::Icon::Exclamation) << path;
    }
    // Other failures keep the numbered message.
    EXPECT_EQ(core::ImportFailureMessage(platform::FileError::DeviceIo).title, "Error  57");
    EXPECT_EQ(core::ImportFailureMessage(platform::FileError::DeviceIo).text, text::kImportOther);
}

}  // namespace
