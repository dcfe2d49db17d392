/*
 * Checks the bookmarks and keywords kept beside a diary, first as lists in memory, then as files,
 * and last the switch that enciphers a stored entry. A list item is one string that begins with a
 * ten-character date, and the date ties it to its entry. Edits go through core::StoreDetails into
 * the lists, and core::WriteDetailFiles then carries the lists to two files of fixed-length
 * records. Damage found while reading travels inside the lists, so a later write can refuse to
 * touch the files.
 */
#include <gtest/gtest.h>

#include <map>

#include "../storage/storage_fixture.h"
#include "core/search/details.h"
#include "core/storage/companion_files.h"

namespace {

using platform::FileError;
using namespace storage_test;

// These paths must equal the ones DetailFilesOf() builds from kDir and kDataName; otherwise a test
// would plant bytes in a file the code never opens.
const std::string kBookmarks = std::string(kDir) + "D0000001.qmb";
const std::string kKeywords = std::string(kDir) + "D0000001.qmk";

// A keyword item as the files hold it: the date, the keywords in slots of 20.
std::string KeywordItem(const std::string& date, const std::vector<std::string>& words) {
    std::string item = date;
    // Unused slots are not filled, so one word gives 30 characters, whereas StoreDetails() pads
    // its items to ten slots, 210 characters.
    for (const auto& w : words) item += core::FitRight(w, 20);
    return item;
}

// ---- the lists

struct StoreCase {
    const char* name;
    std::vector<std::string> bookmarks;  // before
    const char* date;
    const char* bookmark;
    // The whole list expected afterwards, so a disturbed neighbour or a duplicate item fails the
    // case as well.
    std::vector<std::string> after;
};

class StoreBookmark : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreBookmark, PutsExactlyTheEntrysItemInDateOrder) {
    const StoreCase& c = GetParam();
    core::DetailLists lists;
    lists.bookmarks = c.bookmarks;
    // Storing an empty keyword list for a date that has no keywords must not leave a blank item
    // behind, which the check on lists.keywords confirms.
    core::StoreDetails(lists, c.date, c.bookmark, {});
    EXPECT_EQ(lists.bookmarks, c.after);
    EXPECT_TRUE(lists.keywords.empty());
}

// Order follows the calendar and not the text: 12-31-1996 goes before 01-05-1997 although its
// string compares greater. A date already listed has its item replaced, and a bookmark of nothing
// but blanks removes it. The last case types 39 characters and keeps 35, giving an item of 10 + 35
// = 45.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreBookmark,
    ::testing::Values(
        StoreCase{"InsertedBeforeFirstLater",
                  {"01-05-1997First", "03-01-1997Third"},
                  "02-10-1997",
                  "  Second ",
                  {"01-05-1997First", "02-10-1997Second", "03-01-1997Third"}},
        StoreCase{"NewestAppended",
                  {"01-05-1997First"},
                  "12-31-1997",
                  "Last",
                  {"01-05-1997First", "12-31-1997Last"}},
        StoreCase{"OlderThanAllGoesFirst",
                  {"01-05-1997First"},
                  "12-31-1996",
                  "Before",
                  {"12-31-1996Before", "01-05-1997First"}},
        StoreCase{"Replaced", {"01-05-1997First"}, "01-05-1997", "Renamed", {"01-05-1997Renamed"}},
        StoreCase{"BlanksRemoveTheItem",
                  {"01-05-1997First", "02-05-1997Second"},
                  "01-05-1997",
                  "     ",
                  {"02-05-1997Second"}},
        StoreCase{"NothingEnteredAddsNothing",
                  {"01-05-1997First"},
                  "03-05-1997",
                  "",
                  {"01-05-1997First"}},
        StoreCase{"CutToThirtyFiveCharacters",
                  {},
                  "01-05-1997",
                  "123456789012345678901234567890123456789",
                  {"01-05-199712345678901234567890123456789012345"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StoreKeywords, SlotsOfTwentyInListOrderAndRemovalWhenEmpty) {
    core::DetailLists lists;
    lists.keywords = {KeywordItem("05-01-1997", {"may"})};
    // Exactly fills a slot, so no blank separates it from "alpha" and the reader has to split by
    // position, not by blanks.
    const std::string twenty = "abcdefghijklmnopqrst";
    core::StoreDetails(lists, "04-01-1997", "", {"beta", twenty, "alpha"});
    ASSERT_EQ(lists.keywords.size(), 2u);
    // Three words take 60 of the 200 keyword characters, which leaves the 140 blanks. The April
    // item comes first because its date is earlier than the May item already in the list.
    EXPECT_EQ(lists.keywords[0], "04-01-1997" + core::FitRight("beta", 20) + twenty +
                                     core::FitRight("alpha", 20) + std::string(140, ' '));
    EXPECT_EQ(core::DetailsOf(lists, "04-01-1997").keywords,
              (std::vector<std::string>{"beta", twenty, "alpha"}));

    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(twenty);
    core::StoreDetails(lists, "05-01-1997", "", ten);
    // Ten full slots end in a letter, so trimming removes nothing and 10 + 10 * 20 = 210
    // characters remain. This item replaced the earlier one for the same date and stayed at index
    // 1.
    EXPECT_EQ(core::Trim(lists.keywords[1]).size(), 210u);

    // With its keywords gone the April item disappears, and the May item moves up to index 0.
    core::StoreDetails(lists, "04-01-1997", "", {});
    EXPECT_EQ(lists.keywords.size(), 1u);
    EXPECT_EQ(core::Mid(lists.keywords[0], 1, 10), "05-01-1997");
}

TEST(DetailsOf, FindsTheEntrysItemsByDate) {
    core::DetailLists lists;
    lists.bookmarks = {"01-05-1997First", "02-05-1997  Second"};
    // Trimming cuts the blanks of the last slot, leaving 10 + 20 + 3 = 33 characters. The reader
    // must accept an item that ends inside a slot.
    lists.keywords = {core::Trim(KeywordItem("02-05-1997", {"one", "two"}))};
    core::EntryDetails d = core::DetailsOf(lists, "02-05-1997");
    EXPECT_EQ(d.bookmark, "Second");
    EXPECT_EQ(d.keywords, (std::vector<std::string>{"one", "two"}));
    // A date without items gives empty details and is not an error.
    d = core::DetailsOf(lists, "03-05-1997");
    EXPECT_EQ(d.bookmark, "");
    EXPECT_TRUE(d.keywords.empty());
}

// The one-pass readers and writers of many dates must agree with the
// date-by-date ones on every date, the first item of a date winning.
TEST(DetailsByDate, GivesWhatDetailsOfGivesForEveryDate) {
    core::DetailLists lists;
    // The second bookmark for 02-05-1997 must lose to the first, and the item without a valid date
    // must be passed over without adding an entry to the map.
    lists.bookmarks = {"01-05-1997First", "02-05-1997  Second", "02-05-1997Later twin",
                       "not a date"};
    lists.keywords = {core::Trim(KeywordItem("02-05-1997", {"one", "two"})),
                      core::Trim(KeywordItem("03-05-1997", {"three"})),
                      core::Trim(KeywordItem("03-05-1997", {"twin"}))};
    const std::map<core::Date, core::EntryDetails> all = core::DetailsByDate(lists);
    // The three dates are the union of both lists: 01-05 has a bookmark alone, 02-05 has both
    // kinds, and 03-05 has keywords alone.
    ASSERT_EQ(all.size(), 3u);
    for (const char* date : {"01-05-1997", "02-05-1997", "03-05-1997"}) {
        SCOPED_TRACE(date);
        const auto found = all.find(*core::Date::Parse(date));
        ASSERT_NE(found, all.end());
        const core::EntryDetails one = core::DetailsOf(lists, date);
        EXPECT_EQ(found->second.bookmark, one.bookmark);
        EXPECT_EQ(found->second.keywords, one.keywords);
    }
    EXPECT_EQ(all.at(*core::Date::Parse("02-05-1997")).bookmark, "Second");
}

TEST(StoreManyDetails, LeavesTheListsStoreDetailsDateByDateLeaves) {
    core::DetailLists start;
    start.bookmarks = {"01-05-1997First", "03-05-1997Third", "05-05-1997Fifth"};
    start.keywords = {KeywordItem("03-05-1997", {"old"}), KeywordItem("05-05-1997", {"gone"})};
    // The outer blanks show the order of the steps: trimming before cutting keeps 35 letters,
    // while cutting first would spend two of the 35 places on blanks and keep 33.
    const std::string long_mark = "  " + std::string(40, 'b') + "  ";
    // One word more than the ten slots, and each word is 23 letters long, three more than a slot
    // holds, so both limits are exceeded at once.
    const std::vector<std::string> eleven(11, "abcdefghijklmnopqrstuvw");
    // Together the changes insert between items, remove, replace a bookmark while dropping its
    // keywords, append after the newest and insert before the oldest. The map sorts them by date
    // whatever order they are written in. The date 03-05-1997 is missing on purpose and its items
    // must survive in both results.
    const std::map<core::Date, core::EntryDetails> changes = {
        {*core::Date::Parse("04-05-1997"), {"Fourth", {"new", "  spaced  "}}},
        {*core::Date::Parse("01-05-1997"), {"", {}}},
        {*core::Date::Parse("05-05-1997"), {"Fifth again", {}}},
        {*core::Date::Parse("06-05-1997"), {long_mark, eleven}},
        {*core::Date::Parse("12-31-1996"), {"Before all", {"first"}}},
    };
    // Both ways start from a copy of the same lists, so the date-by-date result serves as the
    // reference for the one-pass result.
    core::DetailLists oneByOne = start;
    for (const auto& [date, d] : changes) {
        core::StoreDetails(oneByOne, date.ToStored(), d.bookmark, d.keywords);
    }
    core::DetailLists many = start;
    core::StoreManyDetails(many, changes);
    EXPECT_EQ(many.bookmarks, oneByOne.bookmarks);
    EXPECT_EQ(many.keywords, oneByOne.keywords);
    // And what StoredDetails says is kept is what DetailsOf then reads.
    for (const auto& [date, d] : changes) {
        SCOPED_TRACE(date.ToStored());
        const core::EntryDetails kept = core::StoredDetails(date, d);
        const core::EntryDetails read = core::DetailsOf(many, date.ToStored());
        EXPECT_EQ(kept.bookmark, read.bookmark);
        EXPECT_EQ(kept.keywords, read.keywords);
    }
    // Agreement between the two ways would not reveal a limit that both ignored, so the length is
    // checked on its own.
    EXPECT_EQ(core::DetailsOf(many, "06-05-1997").bookmark.size(), core::kMaxBookmarkChars);
}

struct AddCase {
    const char* name;
    std::vector<std::string> keys;
    const char* typed;
    core::StatusCode refusal;  // none: added
    const char* text;
    const char* title;
    // For a refusal this equals the list before the call, since a refused word must leave the list
    // untouched.
    std::vector<std::string> after;
};

class AddKeyword : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddKeyword, RefusesOrSortsIntoPlace) {
    const AddCase& c = GetParam();
    // AddKeyword() changes the list in place, and the test parameter is const, so it works on a
    // copy.
    std::vector<std::string> keys = c.keys;
    core::Status s = core::AddKeyword(keys, c.typed);
    EXPECT_EQ(s.code, c.refusal);
    EXPECT_EQ(s.message.text, c.text);
    EXPECT_EQ(s.message.title, c.title);
    EXPECT_EQ(keys, c.after);
}

const std::vector<std::string> kTen{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};

// Typed words are trimmed before they are compared or inserted. Sorting ignores case, so "banana"
// lands between "apple" and "Cherry", where a plain byte comparison would put "Cherry" first. A
// word differing from a listed one in case alone is refused, and the spelling already listed
// stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddKeyword,
    ::testing::Values(AddCase{"SortedWithoutRegardToCase",
                              {"apple", "Cherry"},
                              " banana ",
                              {},
                              "",
                              "",
                              {"apple", "banana", "Cherry"}},
                      AddCase{"Eleventh", kTen, "k", core::KeywordRefusal::TenAlready,
                              "Quillmark supported up to 10 key words per entry.",
                              "Only 10 Key Words", kTen},
                      AddCase{"SameButForCase",
                              {"Holiday"},
                              " hOLIDAY",
                              core::KeywordRefusal::AlreadyListed,
                              "That keyword is already in your list.",
                              "Already A Keyword",
                              {"Holiday"}},
                      AddCase{"Empty",
                              {"x"},
                              "   ",
                              core::KeywordRefusal::Empty,
                              "You must enter a keyword first, then click 'Add'.",
                              "Enter Word First",
                              {"x"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(KeywordKeys, OnlyPrintableWithoutBlankAndBackspace) {
    // Codes 33 and 126 are the two ends of the accepted range, and 8 is backspace, which must pass
    // so that typing can be corrected.
    for (int code : {8, 33, 65, 126}) EXPECT_TRUE(core::IsKeywordKey(code)) << code;
    for (int code : {0, 9, 13, 27, 32, 127, 200}) EXPECT_FALSE(core::IsKeywordKey(code)) << code;
}

// ---- the files

class DetailFilesTest : public DiaryFixture {
  protected:
    core::DetailFiles paths = core::DetailFilesOf(kDir, kDataName);
    std::string Bytes(const std::string& p) { return fake.memoryFiles.Get(p); }
};

TEST_F(DetailFilesTest, MissingFilesAreCreatedEmptyAndEditsWrittenAsLaidOut) {
    ASSERT_TRUE(core::CreateMissingDetailFiles(fake.memoryFiles, paths).Ok());
    // The count in the first record includes that record itself, so a file without items says 1. A
    // bookmark record is two length bytes plus 10 + 35 characters, 47 in all; a keyword record is
    // 2 + 210 = 212.
    EXPECT_EQ(Bytes(kBookmarks), RecordBytes("00001", 47));
    EXPECT_EQ(Bytes(kKeywords), RecordBytes("00001", 212));

    core::DetailLists lists = core::ReadDetailFiles(fake.memoryFiles, paths);
    ASSERT_FALSE(lists.damage);
    core::StoreDetails(lists, "03-01-1997", "Moved house", {"house", "Boxes"});
    // Stored second but dated earlier, so it must be written ahead of the March item.
    core::StoreDetails(lists, "01-01-1997", "New year", {});
    ASSERT_TRUE(core::WriteDetailFiles(fake.memoryFiles, paths, lists).Ok());
    // Two bookmarks and the count record make 3. The keyword file counts 2, because the January
    // entry has no keywords and so no item there.
    EXPECT_EQ(Bytes(kBookmarks), RecordBytes("00003", 47) + RecordBytes("01-01-1997New year", 47) +
                                     RecordBytes("03-01-1997Moved house", 47));
    EXPECT_EQ(Bytes(kKeywords),
              RecordBytes("00002", 212) +
                  RecordBytes("03-01-1997" + core::FitRight("house", 20) + "Boxes", 212));

    // Removing every item: the count record says "1", old records stay.
    core::StoreDetails(lists, "03-01-1997", "", {});
    core::StoreDetails(lists, "01-01-1997", "", {});
    // The new count is three bytes, a length of 1 and the character "1", so the file keeps its
    // size and its old items. The substr(3) below stands for the rest of the old count record,
    // which stays in place.
    ASSERT_TRUE(core::WriteDetailFiles(fake.memoryFiles, paths, lists).Ok());
    // Only the count and its one character are written over the old record.
    EXPECT_EQ(Bytes(kBookmarks), Le16(1) + "1" + RecordBytes("00003", 47).substr(3) +
                                     RecordBytes("01-01-1997New year", 47) +
                                     RecordBytes("03-01-1997Moved house", 47));
    // Reading must go by the count and ignore the records behind it; otherwise the removed items
    // would come back. The leftovers must not be reported as damage either.
    lists = core::ReadDetailFiles(fake.memoryFiles, paths);
    EXPECT_FALSE(lists.damage);
    EXPECT_TRUE(lists.bookmarks.empty());
    EXPECT_TRUE(lists.keywords.empty());
}

struct CreateFailure {
    const char* name;
    FileError error;
    // Chooses which of the two files the failure hits; the bookmark file is made first.
    bool failOnKeywords;
    bool fileLeft;
    const char* text;
    const char* title;
};

class CreateDetailFiles : public DiaryFixture,
                          public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(CreateDetailFiles, FailureGivesItsMessageAndRemovesTheHalfMadeFile) {
    const CreateFailure& c = GetParam();
    core::DetailFiles paths = core::DetailFilesOf(kDir, kDataName);
    // An existing bookmark file leaves only the keyword file to create.
    if (c.failOnKeywords) fake.memoryFiles.Put(kBookmarks, RecordBytes("00001", 47));
    // With no write allowed to succeed, the very first one fails with the chosen error. The
    // bookmark file planted above is already in place by then.
    fake.memoryFiles.FailWritesAfter(0, c.error);
    core::Status s = core::CreateMissingDetailFiles(fake.memoryFiles, paths);
    fake.memoryFiles.ClearFailures();
    EXPECT_EQ(s.kind, core::StatusKind::Failed);
    EXPECT_EQ(s.message.text, c.text);
    EXPECT_EQ(s.message.title, c.title);
    EXPECT_EQ(s.message.icon, platform::Icon::Critical);
    const std::string& failed = c.failOnKeywords ? kKeywords : kBookmarks;
    EXPECT_EQ(fake.memoryFiles.Exists(failed), c.fileLeft);
    if (!c.failOnKeywords) {
        EXPECT_FALSE(fake.memoryFiles.Exists(kKeywords));  // not attempted after a failure
    } else {
        // A failure on the keyword file must leave the existing bookmark file byte for byte as it
        // was.
        EXPECT_EQ(fake.memoryFiles.Get(kBookmarks), RecordBytes("00001", 47));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CreateDetailFiles,
    ::testing::Values(
        // A list file is made beside and swapped in whole: whatever the
        // failure, no half-made file is left under the list's name.
        CreateFailure{"ReadOnly", FileError::PathFileAccess, false, false,
                      "A file needing to be updated has been marked as 'Read Only'. You must "
                      "correct this problem. All files in Quillmark's directory MUST be updatable.",
                      "File Attribute - 'Read Only' Error"},
        CreateFailure{"NotReady", FileError::DiskNotReady, false, false,
                      "Disk not ready. Please correct problem, then try again.", "Disk Not Ready"},
        CreateFailure{"DiskFullOnKeywords", FileError::DiskFull, true, false,
                      "You are out of disk space. Make room on your hard drive then try this "
                      "procedure again.",
                      "Cannot Create Details Files"},
        CreateFailure{"Other", FileError::DeviceIo, false, false,
                      "A File Access Error has occured while trying to create 'Details' files. "
                      "Please correct situation",
                      "Error  57"}),
    [](const auto& row) { return std::string(row.param.name); });

struct Damage {
    const char* name;
    std::string bookmarkBytes;
    const char* fault;
    // How many bookmarks are still read in spite of the fault.
    std::size_t itemsKept;
};

class DamagedDetailFile : public DiaryFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDetailFile, IsReportedAndNeverRewritten) {
    const Damage& c = GetParam();
    core::DetailFiles paths = core::DetailFilesOf(kDir, kDataName);
    fake.memoryFiles.Put(kBookmarks, c.bookmarkBytes);
    // A sound keyword file with one item, so the test can tell damage in one file from the
    // treatment of both.
    fake.memoryFiles.Put(kKeywords, RecordBytes("00002", 212) +
                                        RecordBytes(KeywordItem("01-01-1997", {"fine"}), 212));
    core::DetailLists lists = core::ReadDetailFiles(fake.memoryFiles, paths);
    ASSERT_TRUE(lists.damage);
    EXPECT_EQ(lists.damage->title, "Details File Damaged");
    EXPECT_EQ(lists.damage->text,
              std::string("The file D0000001.qmb is damaged: ") + c.fault +
                  ". Your entries are not affected. Quillmark leaves this file as it is, so "
                  "bookmarks and keywords cannot be changed until it is repaired, restored from a "
                  "backup or removed.");
    EXPECT_EQ(lists.bookmarks.size(), c.itemsKept);
    EXPECT_EQ(lists.keywords.size(), 1u);  // the sound file is read all the same

    // Changes both lists, so a write that went ahead for either file would alter its bytes and
    // fail the comparisons below.
    core::StoreDetails(lists, "01-01-1997", "Anything", {"more"});
    core::Status s = core::WriteDetailFiles(fake.memoryFiles, paths, lists);
    // Damage in one file refuses the write for both, and the caller gets the same message that
    // reading produced.
    EXPECT_EQ(s.kind, core::StatusKind::Refused);
    EXPECT_EQ(s.message, *lists.damage);
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarks), c.bookmarkBytes);
    EXPECT_EQ(fake.memoryFiles.Get(kKeywords),
              RecordBytes("00002", 212) + RecordBytes(KeywordItem("01-01-1997", {"fine"}), 212));
}

// A count of 4 needs four records where the file has two. Zero is impossible because the count
// includes its own record. The wrong length is 2 * 47 + 3 = 97 bytes, and an empty file gets the
// same fault since it lacks even a count record. Two items for one date break the order too,
// because dates must strictly ascend. Faults in the count or length keep no items, while
// misordered or undated items are still read.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedDetailFile,
    ::testing::Values(
        Damage{"CountBeyondTheFile", RecordBytes("00004", 47) + RecordBytes("01-01-1997A", 47),
               "its first record does not hold a count of items that fits the file", 0},
        Damage{"CountNotANumber", RecordBytes("junk", 47) + RecordBytes("01-01-1997A", 47),
               "its first record does not hold a count of items that fits the file", 0},
        Damage{"CountZero", RecordBytes("00000", 47),
               "its first record does not hold a count of items that fits the file", 0},
        Damage{"WrongLength", RecordBytes("00002", 47) + RecordBytes("01-01-1997A", 47) + "xyz",
               "its length is not a whole number of records", 0},
        Damage{"Empty", "", "its length is not a whole number of records", 0},
        Damage{"OutOfOrder",
               RecordBytes("00003", 47) + RecordBytes("02-01-1997B", 47) +
                   RecordBytes("01-01-1997A", 47),
               "its items are not in ascending date order", 2},
        Damage{"TwoForOneDate",
               RecordBytes("00003", 47) + RecordBytes("01-01-1997B", 47) +
                   RecordBytes("01-01-1997A", 47),
               "its items are not in ascending date order", 2},
        Damage{"ItemWithoutDate", RecordBytes("00002", 47) + RecordBytes("Nothing here", 47),
               "an item does not begin with a valid date", 1}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- the cipher switch

class CipherSwitch : public DiaryFixture {};

TEST_F(CipherSwitch, StoresTheEntryAgainEncipheredOrRefusesWithNothingChanged) {
    std::vector<int> key(30, 60);
    MakeDiary({{"01-01-1997", false, "first"}, {"01-02-1997", false, "second day"}}, 1000, key);
    // The shown entry is set by hand, since no entry is opened in this test. Record 3 is the
    // second entry, as entries start at record 2.
    state.Shown.ShownRecord = 3;
    state.Shown.EntryDate = "01-02-1997";
    state.Shown.EntryEnciphered = false;
    platform::NoProgress progress;
    ASSERT_TRUE(core::SwitchEntryCipher(session, true, "second day", progress).Ok());
    EXPECT_EQ(state.Shown.EntryEnciphered, true);
    // The stored record begins with the ten-character date, then "1" for enciphered, and the entry
    // text follows from offset 11.
    EXPECT_EQ(StoredRecord(3, 1000).substr(0, 11), "01-02-19971");
    EXPECT_NE(StoredRecord(3, 1000).substr(11, 10), "second day");

    const std::string before = File();
    // Sets the flag back so that the switch is requested afresh. The file is not touched by this,
    // so the bytes saved above remain the reference.
    state.Shown.EntryEnciphered = false;
    // Two characters cannot be enciphered with this key, and the message must list both, in the
    // order they occur in the text.
    core::Status s = core::SwitchEntryCipher(session, true, "caf\xE9 \xFC", progress);
    EXPECT_EQ(s.kind, core::StatusKind::Refused);
    EXPECT_EQ(s.message.title, "Cannot Encrypt Entry");
    EXPECT_EQ(
        s.message.text,
        "This entry cannot be encrypted: this diary's key cannot encrypt the characters \xE9 \xFC. "
        "The entry stays stored as plain text; nothing was changed.");
    EXPECT_EQ(state.Shown.EntryEnciphered, false);
    EXPECT_EQ(File(), before);
    // The refusal travels back in the status alone; showing it is left to the caller.
    EXPECT_TRUE(fake.messages.Shown().empty());
}

}  // namespace
