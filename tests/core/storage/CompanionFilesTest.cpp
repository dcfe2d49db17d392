/*
 * Checks the files that sit beside a diary's data file: bookmark and keyword lists of fixed-length
 * records, and a scratchpad of one enciphered record. In a list, record 1 holds the number of
 * records, itself included, and the items follow it. Reading a list goes by that number, refuses
 * what does not fit the file and changes nothing; writing one goes through a copy. The scratchpad
 * depends on the session's entry key, so its fixture fixes the first key values and the tests
 * compute with them.
 */
#include <gtest/gtest.h>

#include "core/storage/companion_files.h"
#include "storage_fixture.h"
#include "support/diary_bytes.h"

namespace {

using core::ListKind;
using platform::FileError;
using namespace storage_test;

const std::string kBookmarks = std::string(kDir) + "D0000001.qmb";
const std::string kKeywords = std::string(kDir) + "D0000001.qmk";
const std::string kPad = std::string(kDir) + "D0000001.qmp";

std::string Bookmark(const std::string& date, const std::string& text) { return date + text; }

// A keyword item: the date and keywords in slots of 20.
std::string KeywordItem(const std::string& date, const std::vector<std::string>& words) {
    // The last word loses its fill to the trim: rain, garden and letters give 10 + 20 + 20 + 7 =
    // 57 characters, not 70.
    std::string item = date;
    for (const auto& w : words) item += core::FitRight(w, 20);
    return core::Trim(item);
}

TEST(CompanionName, UsesTheFirstEightCharacters) {
    EXPECT_EQ(core::CompanionName("D0000001.qmd", ".qmb"), "D0000001.qmb");
    EXPECT_EQ(core::CompanionName("D0000042.qmd", "qmk"), "D0000042.qmk");
}

class ListFiles : public DiaryFixture {
  protected:
    std::vector<std::string> Read(const std::string& path, ListKind kind,
                                  FileError expected = FileError::None) {
        // Starts with a leftover item, so a read that forgets to clear the list shows up, also
        // when it fails.
        std::vector<std::string> items{"stale"};
        EXPECT_EQ(core::ReadListFile(fake.memoryFiles, path, kind, items), expected);
        return items;
    }
    std::string Bytes(const std::string& path) { return fake.memoryFiles.Get(path); }
};

TEST_F(ListFiles, MissingFileIsAnEmptyList) {
    EXPECT_TRUE(Read(kBookmarks, ListKind::Bookmarks).empty());
    EXPECT_FALSE(fake.memoryFiles.Exists(kBookmarks));  // reading creates nothing
}

TEST_F(ListFiles, NewFileHoldsOnlyRecordOne) {
    ASSERT_EQ(core::CreateListFileIfMissing(fake.memoryFiles, kBookmarks, ListKind::Bookmarks),
              FileError::None);
    ASSERT_EQ(core::CreateListFileIfMissing(fake.memoryFiles, kKeywords, ListKind::Keywords),
              FileError::None);
    // An empty list has the number 1, for record 1 itself. The lengths are two count bytes plus 45
    // characters for a bookmark or 210 for a keyword item.
    EXPECT_EQ(Bytes(kBookmarks), RecordBytes("00001", 47));
    EXPECT_EQ(Bytes(kKeywords), RecordBytes("00001", 212));
    EXPECT_TRUE(Read(kBookmarks, ListKind::Bookmarks).empty());
    EXPECT_TRUE(Read(kKeywords, ListKind::Keywords).empty());

    // An existing file is left alone.
    fake.memoryFiles.Put(kBookmarks, RecordBytes("00002", 47) + RecordBytes("x", 47));
    ASSERT_EQ(core::CreateListFileIfMissing(fake.memoryFiles, kBookmarks, ListKind::Bookmarks),
              FileError::None);
    EXPECT_EQ(Bytes(kBookmarks), RecordBytes("00002", 47) + RecordBytes("x", 47));
}

TEST_F(ListFiles, RecordOneOfJustOneIsAnEmptyList) {
    // Only one character counts as text, 2 + 1 + 44 = 47 bytes; the Qs fill the rest of the record
    // and must not be read as part of the number.
    fake.memoryFiles.Put(kBookmarks, Le16(1) + "1" + std::string(44, 'Q'));
    EXPECT_TRUE(Read(kBookmarks, ListKind::Bookmarks).empty());
}

TEST_F(ListFiles, WritesBookmarksInTheDocumentedLayout) {
    std::vector<std::string> items{Bookmark("06-01-1996", "Birthday"),
                                   Bookmark("06-09-1996", "  Holiday starts  ")};
    ASSERT_EQ(core::WriteListFile(fake.memoryFiles, kBookmarks, ListKind::Bookmarks, items),
              FileError::None);
    // The number is 3: two items and record 1. Blanks after the text go, while those between date
    // and text stay, as the trim works on the whole item.
    EXPECT_EQ(Bytes(kBookmarks), RecordBytes("00003", 47) + RecordBytes("06-01-1996Birthday", 47) +
                                     RecordBytes("06-09-1996  Holiday starts", 47));
    EXPECT_EQ(Read(kBookmarks, ListKind::Bookmarks),
              (std::vector<std::string>{"06-01-1996Birthday", "06-09-1996  Holiday starts"}));
}

TEST_F(ListFiles, ShorterListKeepsOldRecordsButReadsOnlyItsOwn) {
    std::vector<std::string> five;
    for (int d = 1; d <= 5; ++d)
        five.push_back(Bookmark("06-0" + std::to_string(d) + "-1996", "b"));
    ASSERT_EQ(core::WriteListFile(fake.memoryFiles, kBookmarks, ListKind::Bookmarks, five),
              FileError::None);
    std::vector<std::string> three(five.begin(), five.begin() + 3);
    three[0] = Bookmark("06-01-1996", "changed");
    ASSERT_EQ(core::WriteListFile(fake.memoryFiles, kBookmarks, ListKind::Bookmarks, three),
              FileError::None);
    // Six records came from five items and record 1. Now the number 4 ends the reading after three
    // items, although the fifth item still lies in record 6, at offset 5 * 47 = 235.
    EXPECT_EQ(Bytes(kBookmarks).size(), 6u * 47u);  // never shortened
    EXPECT_EQ(Bytes(kBookmarks).substr(0, 47), RecordBytes("00004", 47));
    EXPECT_EQ(Bytes(kBookmarks).substr(5 * 47, 47), RecordBytes(five[4], 47));
    EXPECT_EQ(Read(kBookmarks, ListKind::Bookmarks), three);

    ASSERT_EQ(core::WriteListFile(fake.memoryFiles, kBookmarks, ListKind::Bookmarks, {}),
              FileError::None);
    // Emptying a list writes the number as a bare "1", where a new file has "00001"; the reader
    // has to take both.
    EXPECT_EQ(Bytes(kBookmarks).substr(0, 3), Le16(1) + "1");
    EXPECT_TRUE(Read(kBookmarks, ListKind::Bookmarks).empty());
}

TEST_F(ListFiles, KeywordItemIsPaddedBackTo210) {
    std::string item = KeywordItem("06-01-1996", {"rain", "garden", "letters"});
    ASSERT_LT(item.size(), 210u);
    ASSERT_EQ(core::WriteListFile(fake.memoryFiles, kKeywords, ListKind::Keywords, {item}),
              FileError::None);
    EXPECT_EQ(Bytes(kKeywords), RecordBytes("00002", 212) + RecordBytes(item, 212));
    std::vector<std::string> back = Read(kKeywords, ListKind::Keywords);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], item);
    // Slot n starts at 11 + (n - 1) * 20, counted from 1, and the tenth ends at 210. The trimmed
    // item has only 57 characters, so slot 4, from 71, lies past its end and Mid gives an empty
    // string.
    EXPECT_EQ(core::Trim(core::Mid(back[0], 11 + 20, 20)), "garden");
    EXPECT_EQ(core::Mid(back[0], 11 + 3 * 20, 20), "");  // slots 4 to 10 blank
}

struct DamagedList {
    const char* name;
    std::string bytes;
};
class DamagedListFile : public ListFiles, public ::testing::WithParamInterface<DamagedList> {};

TEST_P(DamagedListFile, IsDamagedEmptyAndUnchanged) {
    fake.memoryFiles.Put(kBookmarks, GetParam().bytes);
    EXPECT_TRUE(Read(kBookmarks, ListKind::Bookmarks, FileError::Damaged).empty());
    EXPECT_EQ(Bytes(kBookmarks), GetParam().bytes);
}

// A number of 4 promises three items where one is present, and 9999999999 is more than a 32-bit
// integer holds. In RecordCountBeyondItsRecord 46 exceeds the 45 characters of a record by one; in
// LastRecordCutShort 20 are promised and 5 are there. An existing file of no bytes is damaged,
// while a missing one is an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedListFile,
    ::testing::Values(
        DamagedList{"CountOf99999", RecordBytes("99999", 47) + RecordBytes("06-01-1996a", 47)},
        DamagedList{"CountBeyondTheRecords",
                    RecordBytes("00004", 47) + RecordBytes("06-01-1996a", 47)},
        DamagedList{"HugeCount", RecordBytes("9999999999", 47)},
        DamagedList{"RecordCountBeyondItsRecord",
                    RecordBytes("00002", 47) + Le16(46) + std::string(45, 'a')},
        DamagedList{"LastRecordCutShort", RecordBytes("00002", 47) + Le16(20) + "06-01"},
        DamagedList{"EmptyFile", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ListFiles, FailedWriteIsReported) {
    ASSERT_EQ(core::CreateListFileIfMissing(fake.memoryFiles, kBookmarks, ListKind::Bookmarks),
              FileError::None);
    ASSERT_EQ(core::WriteListFile(fake.memoryFiles, kBookmarks, ListKind::Bookmarks,
                                  {Bookmark("06-01-1996", "old")}),
              FileError::None);
    fake.memoryFiles.FailWritesAfter(47 + 20);  // the second item is cut short
    EXPECT_EQ(core::WriteListFile(fake.memoryFiles, kBookmarks, ListKind::Bookmarks,
                                  {Bookmark("06-01-1996", "a"), Bookmark("06-02-1996", "b")}),
              FileError::DiskFull);
    fake.memoryFiles.ClearFailures();
    // The list is changed in a copy and swapped in whole: a failure leaves the
    // old list as it was, not half of each, and no copy behind.
    EXPECT_EQ(Read(kBookmarks, ListKind::Bookmarks),
              (std::vector<std::string>{Bookmark("06-01-1996", "old")}));
    EXPECT_FALSE(fake.memoryFiles.Exists(kBookmarks + "~"));
    fake.memoryFiles.FailPath(kKeywords, FileError::DiskNotReady);
    EXPECT_EQ(core::WriteListFile(fake.memoryFiles, kKeywords, ListKind::Keywords, {}),
              FileError::DiskNotReady);
    EXPECT_EQ(core::CreateListFileIfMissing(fake.memoryFiles, kKeywords, ListKind::Keywords),
              FileError::DiskNotReady);
}

// ---- scratchpad

class Scratchpad : public DiaryFixture {
  protected:
    // The first four characters of a note meet the key values 9, 40, 3 and 60; the sums in the
    // tests below rest on them.
    void SetUp() override { MakeDiary({}, 1000, {9, 40, 3, 60}); }
};

TEST_F(Scratchpad, MissingFileIsCreatedAsBlanksAndReadsEmpty) {
    std::string text = "stale";
    bool ok = false;
    // Unlike a list read, this read creates the missing file. Its one record is 2 count bytes and
    // 2000 characters.
    ASSERT_EQ(core::ReadScratchpad(session, text, ok), FileError::None);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "");
    EXPECT_EQ(fake.memoryFiles.Get(kPad), RecordBytes("", 2002));
    EXPECT_EQ(fake.memoryFiles.Get(kPad).size(), 2002u);
}

TEST_F(Scratchpad, StoredEncipheredAndPaddedAndReadsBackTrimmed) {
    ASSERT_EQ(core::WriteScratchpad(session, "  Buy stamps\r\nCall Joan\r\n  "), FileError::None);
    std::string bytes = fake.memoryFiles.Get(kPad);
    ASSERT_EQ(bytes.size(), 2002u);
    std::string stored = bytes.substr(2, 2000);
    // What remains after trimming is 10 + 2 + 9 = 21 characters, with the CR and LF between the
    // lines enciphered like the rest. The fill behind them is plain blanks, added after
    // enciphering.
    EXPECT_EQ(stored.substr(0, 21),
              testfiles::EntryEncipher("Buy stamps\r\nCall Joan", HeaderKey()));
    EXPECT_EQ(stored.substr(21), std::string(2000 - 21, ' '));
    std::string text;
    bool ok = false;
    ASSERT_EQ(core::ReadScratchpad(session, text, ok), FileError::None);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "Buy stamps\r\nCall Joan");
}

TEST_F(Scratchpad, StoredNoteThatBeginsWithABlankIsNotCutShort) {
    // An earlier version stored a note beginning with a line feed under key
    // value 22 as a blank: 10 + 22 = 32. The blank must reach the decipher.
    {
        core::EntryKeyValues key = HeaderKey();
        key[1] = 22;
        SetKey(key);
    }
    // Read in full, 32 - 22 = 10, 112 - 40 = 72 'H' and 108 - 3 = 105 'i'. With the blank trimmed
    // away, 'p' would meet 22 and give 'Z', and 'l' would meet 40 and give 'D'.
    fake.memoryFiles.Put(kPad, RecordBytes(" pl", 2002));  // 'H' + 40, 'i' + 3
    std::string text;
    bool ok = false;
    ASSERT_EQ(core::ReadScratchpad(session, text, ok), FileError::None);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "\nHi");
}

TEST_F(Scratchpad, EmptyNoteIsStoredAsBlanks) {
    ASSERT_EQ(core::WriteScratchpad(session, "note"), FileError::None);
    ASSERT_EQ(core::WriteScratchpad(session, "   "), FileError::None);
    EXPECT_EQ(fake.memoryFiles.Get(kPad), RecordBytes("", 2002));
}

TEST_F(Scratchpad, NoteTheKeyCannotEncipherLeavesTheFile) {
    ASSERT_EQ(core::WriteScratchpad(session, "kept"), FileError::None);
    const std::string before = fake.memoryFiles.Get(kPad);
    // Both notes are refused with the file left as it was: one for a character that would pass
    // 255, one for being a character longer than the record's 2000. The caller gets only the code;
    // no message is shown.
    EXPECT_EQ(core::WriteScratchpad(session, "a\xFF"), FileError::Damaged);  // 255 + 40
    EXPECT_EQ(core::WriteScratchpad(session, std::string(2001, 'n')), FileError::Damaged);
    EXPECT_EQ(fake.memoryFiles.Get(kPad), before);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

TEST_F(Scratchpad, DamagedOrUndecipherableFiles) {
    fake.memoryFiles.Put(kPad, Le16(5000) + "abc");
    std::string text;
    bool ok = true;
    // A count of 5000 cannot lie in 2000 characters. The file is reported, not replaced by blanks
    // as a missing one would be.
    EXPECT_EQ(core::ReadScratchpad(session, text, ok), FileError::Damaged);
    EXPECT_EQ(fake.memoryFiles.Get(kPad), Le16(5000) + "abc");

    fake.memoryFiles.Put(kPad, RecordBytes("\x05zz", 2002));  // 5 - 9 < 0
    // The record itself can be read, so there is no file error; only ok tells that the text came
    // back still enciphered.
    ASSERT_EQ(core::ReadScratchpad(session, text, ok), FileError::None);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "\x05zz");
    EXPECT_TRUE(fake.messages.Shown().empty());

    // With the file gone the read has to create it, and the failure of that step reaches the
    // caller.
    fake.memoryFiles.Files().erase(kPad);
    fake.memoryFiles.FailPath(kPad, FileError::DiskFull);
    EXPECT_EQ(core::ReadScratchpad(session, text, ok), FileError::DiskFull);
}

}  // namespace
