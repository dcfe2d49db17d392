/*
 * Runs the entry readers, the search by date and the page moves of core storage against diaries
 * built in an in-memory file system. The fixture lays out a diary whose entries start at record 2,
 * a test damages it or points at a record, and the result is compared down to message text and
 * title. Failures come back in a status and the message list must stay empty, so showing them is
 * left to the caller. Where the order or number of reads matters, a logging file system wraps the
 * in-memory one and its list of records is compared whole. The moves are plain arithmetic on
 * record numbers and use no diary.
 */
#include <gtest/gtest.h>

#include "core/common/date.h"
#include "core/storage/entry_access.h"
#include "core/storage/messages.h"
#include "storage_fixture.h"

namespace {

using platform::FileError;
using namespace storage_test;
namespace msg = core::storage_messages;

// Record r is dated two days after record r - 1, from 1 January 2000, so
// that every gap holds a date without an entry.
std::string DateOfRecord(long r, int extraDays = 0) {
    // Entries start at record 2, so record 2 gives 1 January and record 75 a date 146 days later.
    // An extraDays of 1 lands in a gap: DateOfRecord(3, 1) is 4 January, between record 3 on the
    // 3rd and record 4 on the 5th.
    return core::Date(2000, 1, 1).AddDays(static_cast<int>(2 * (r - 2)) + extraDays).ToStored();
}

// `lastRecord` is a record number, not a count: 4 gives three entries, for records 2, 3 and 4,
// with record r at index r - 2.
std::vector<Entry> DatedEntries(long lastRecord) {
    std::vector<Entry> entries;
    for (long r = 2; r <= lastRecord; ++r) {
        // Even records are marked enciphered and odd ones plain, so searches and date reads cross
        // both kinds.
        entries.push_back({DateOfRecord(r), r % 2 == 0, "entry " + std::to_string(r)});
    }
    return entries;
}

class EntryAccess : public DiaryFixture {
  protected:
    // The record FindRecordByDate gives for `date`; 0 when it failed.
    long Find(const std::string& date) {
        // The check must be a non-fatal one, since a gtest ASSERT cannot be used in a function
        // that returns a value. No entry has record 0, so a caller comparing the result with a
        // record number fails as well.
        auto found = core::FindRecordByDate(platform.files, Diary(), date);
        EXPECT_TRUE(found.Ok()) << date;
        return found.Ok() ? *found : 0;
    }
};

// ---- ReadEntry

TEST_F(EntryAccess, ReadsPlainAndEncipheredEntries) {
    MakeDiary({{"06-01-1996", true, "secret words"}, {"06-02-1996", false, "plain words"}}, 1000,
              {5, 17, 60});
    auto read = core::ReadEntry(platform.files, Diary(), 2);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read->entry.record, 2);
    EXPECT_EQ(read->entry.head.date, "06-01-1996");
    EXPECT_TRUE(read->entry.head.enciphered);
    EXPECT_EQ(read->entry.text, "secret words");
    EXPECT_FALSE(read->decipher.HasMessage());
    // The date takes 10 characters and the flag one, so the text starts at offset 11; "secret
    // words" is 12 long. Without this check a diary stored in clear would pass the test too.
    EXPECT_NE(StoredRecord(2, 1000).substr(11, 12), "secret words");  // stored enciphered

    // A plain entry after an enciphered one.
    EXPECT_EQ(ReadWhole(3), "06-02-19960plain words");
    EXPECT_TRUE(fake.messages.Shown().empty());
}

// The bytes a walk reads past the end of a cut file are no
// record's; the last record is a read failure, never a cipher's.
TEST_F(EntryAccess, AWalkOverALastRecordCutShortReportsTheDamage) {
    MakeDiary({{"06-01-1996", true, "first"}, {"06-02-1996", true, "second"}}, 1000, {5, 17});
    const std::string whole = File();
    // With records of 1000 bytes the cut takes the second half of the last one. Its short text
    // lies in the half that remains, so the failure has to come from the incomplete record and not
    // from missing text.
    fake.memoryFiles.Put(kDataPath, whole.substr(0, whole.size() - 500));
    core::EntryScanner scanner(platform.files, Diary());
    ASSERT_TRUE(scanner.Open().Ok());
    auto first = scanner.Next();
    ASSERT_TRUE(first.Ok());
    ASSERT_TRUE(first->has_value());
    EXPECT_EQ((*first)->text, "first");
    auto cut = scanner.Next();
    ASSERT_FALSE(cut.Ok());
    EXPECT_EQ(cut.status().message.text, std::string(msg::kReadEntryUnexpected));
    EXPECT_EQ(cut.status().message.title, "Error  62");
    // A failed read does not close the scanner; closing it afterwards must still succeed.
    EXPECT_TRUE(scanner.Close().Ok());
    EXPECT_EQ(File(), whole.substr(0, whole.size() - 500));
}

// The shortest whole entry is 11 characters, even with the enciphered flag set: an empty text
// gives the cipher nothing to work on and is no error.
TEST_F(EntryAccess, EmptyEntryIsDateAndFlagOnly) {
    MakeDiary({{"06-01-1996", true, ""}});
    EXPECT_EQ(ReadWhole(2), "06-01-19961");
}

TEST_F(EntryAccess, DecipherFailureGivesTheStoredTextAndTheCipherMessage) {
    MakeDiary({}, 1000, {2});
    // The diary was made without entries, so the appended bytes become record 2, and the last
    // record must then be raised to cover it. Undoing a key value of 2 on the character with code
    // 1 would give -1, which is no character. The escape ends before "zz" because z is no hex
    // digit.
    fake.memoryFiles.Put(kDataPath, File() + RecordBytes("06-01-19961\x01zz", 1000));
    SetLastRecord(2);
    auto read = core::ReadEntry(platform.files, Diary(), 2);
    // A cipher failure is not a read failure: the result is Ok, holds the text as stored, and
    // carries the message beside the entry in `decipher`.
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read->entry.text, "\x01zz");
    EXPECT_TRUE(read->entry.head.enciphered);
    ASSERT_TRUE(read->decipher.HasMessage());
    EXPECT_EQ(read->decipher.message.text, msg::kEntryCipherFailed);
    EXPECT_EQ(read->decipher.message.title, "Error  5");
    EXPECT_TRUE(fake.messages.Shown().empty());
}

struct ReadFailure {
    // Names the test case, so it may hold only letters, digits and underscores, as gtest requires,
    // and must differ from row to row.
    const char* name;
    // Applied to a diary of two entries, record length 1000.
    void (*damage)(DiaryFixture&, platform::MemoryFileSystem&, long& record, std::string&);
    const char* entryTitle;
    // Selects which of the two texts ReadEntry must give, and also exempts the row from the title
    // check on the raw read.
    bool notReadyText;
};

class ReadEntryFailure : public DiaryFixture, public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(ReadEntryFailure, ReportsAndLeavesTheFileAlone) {
    MakeDiary({{"06-01-1996", false, "one"}, {"06-02-1996", false, "two"}});
    long record = 3;
    // The damage gets references, so a row can change the file, the record asked for or the header
    // held in memory, and both reads below then meet the same damage.
    GetParam().damage(*this, fake.memoryFiles, record, Header());
    // Taken after the damage, so the later comparison shows that reading itself changed nothing.
    const std::string before = File();
    auto read = core::ReadEntry(platform.files, Diary(), record);
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.status().kind, core::StatusKind::Failed);
    const platform::Message& shown = read.status().message;
    EXPECT_EQ(shown.text,
              GetParam().notReadyText
                  ? "Disk not ready. Please correct problem, then try again."
                  : "An unexpected error has occured while trying to access your diary. Your diary "
                    "may be corrupted.");
    EXPECT_EQ(shown.title, GetParam().entryTitle);
    EXPECT_EQ(shown.icon, platform::Icon::Critical);

    // The raw read meets the same damage but words it differently, with one text even for a disk
    // that is not ready. Its title is compared only in the other rows.
    auto raw = core::ReadRecordRaw(platform.files, Diary(), record);
    ASSERT_FALSE(raw.Ok());
    EXPECT_EQ(raw.status().message.text,
              "An unexpected error has occured while trying to access your diary file.  File may "
              "be corrupted.");
    if (!GetParam().notReadyText) {
        EXPECT_EQ(raw.status().message.title, GetParam().entryTitle);
    }
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEntryFailure,
    ::testing::Values(
        ReadFailure{"NotReady",
                    [](DiaryFixture&, platform::MemoryFileSystem& fs, long&, std::string&) {
                        fs.FailPath(kDataPath, FileError::DiskNotReady);
                    },
                    "Disk Not Ready", true},
        ReadFailure{"Missing",
                    [](DiaryFixture&, platform::MemoryFileSystem& fs, long&, std::string&) {
                        fs.Files().erase(kDataPath);
                    },
                    "Error  53", false},
        ReadFailure{"CountBeyondRecord",
                    [](DiaryFixture&, platform::MemoryFileSystem& fs, long&, std::string&) {
                        std::string& bytes = fs.Files()[kDataPath];
                        // Record 3 starts at byte 2 * 1000 with its character count in two bytes,
                        // low byte first: 0xE7 + 3 * 256 = 231 + 768 = 999. A record of 1000 bytes
                        // has room for only 998 characters after the count.
                        bytes[2000] = '\xE7';  // record 3 says 999 characters
                        bytes[2001] = '\x03';
                    },
                    "Error  62", false},
        ReadFailure{"RecordLengthZero",
                    [](DiaryFixture&, platform::MemoryFileSystem&, long&, std::string& header) {
                        // Changes only the header in memory; the file keeps its records of 1000
                        // bytes. The value keeps its five digits.
                        core::DiaryHeader(header).Set(core::field::RecordLength, "00000");
                    },
                    "Error  62", false},
        ReadFailure{"RecordLengthTooLarge",
                    [](DiaryFixture&, platform::MemoryFileSystem&, long&, std::string& header) {
                        core::DiaryHeader(header).Set(core::field::RecordLength, "65000");
                    },
                    "Error  62", false},
        ReadFailure{"RecordPastTheEnd",
                    [](DiaryFixture&, platform::MemoryFileSystem&, long& record, std::string&) {
                        // Record 9 would start at byte 8000, while the header and two entries end
                        // at 3000.
                        record = 9;
                    },
                    "Error  62", false},
        ReadFailure{"TruncatedFile",
                    [](DiaryFixture&, platform::MemoryFileSystem& fs, long&, std::string&) {
                        // Leaves ten bytes of record 3: its two count bytes and eight of the
                        // date's ten characters.
                        fs.Files()[kDataPath].resize(2010);
                    },
                    "Error  62", false}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- ReadRecordRaw and ReadEntryDate

TEST_F(EntryAccess, ReadRecordRawGivesTheStoredTextTrimmed) {
    // With a key of ones each character of the text moves up by one, so "abc" is stored as "bcd".
    // The date and flag in front stay in clear.
    MakeDiary({{"06-01-1996", true, "abc"}}, 1000, {1, 1, 1});
    auto raw = core::ReadRecordRaw(platform.files, Diary(), 2);
    ASSERT_TRUE(raw.Ok());
    EXPECT_EQ(*raw, "06-01-19961bcd");
}

TEST_F(EntryAccess, ReadEntryDateReadsThatRecordAlone) {
    MakeDiary(DatedEntries(10));
    LoggingFileSystem logged(fake.memoryFiles, 1000);
    for (long record : {5L, 7L}) {
        auto date = core::ReadEntryDate(logged, Diary(), record);
        ASSERT_TRUE(date.Ok());
        EXPECT_EQ(*date, DateOfRecord(record));
    }
    // The whole list is compared, so an extra read of the header or of a neighbouring record would
    // fail here.
    EXPECT_EQ(logged.reads, (std::vector<long>{5, 7}));
    EXPECT_TRUE(fake.messages.Shown().empty());
}

TEST_F(EntryAccess, ReadEntryDatePassesFailuresOn) {
    MakeDiary(DatedEntries(4));
    EXPECT_EQ(core::ReadEntryDate(platform.files, Diary(), 8).status().error, FileError::Damaged);
    // Set after the first check, because a path failure would hide the damage that asking for
    // record 8 is meant to meet.
    fake.memoryFiles.FailPath(kDataPath, FileError::DiskNotReady);
    EXPECT_EQ(core::ReadEntryDate(platform.files, Diary(), 2).status().error,
              FileError::DiskNotReady);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

// ---- FindRecordByDate

struct Search {
    const char* name;
    long lastRecord;
    std::string searchDate;
    // For a date without an entry this is the record the search settles on, which need not be the
    // nearest one.
    long found;
    std::vector<long> probes;  // records read, in order (first and last entry, then the probes)
};
class FindRecord : public DiaryFixture, public ::testing::WithParamInterface<Search> {};

TEST_P(FindRecord, FollowsTheProbeOrder) {
    MakeDiary(DatedEntries(GetParam().lastRecord));
    LoggingFileSystem logged(fake.memoryFiles, 1000);
    auto found = core::FindRecordByDate(logged, Diary(), GetParam().searchDate);
    ASSERT_TRUE(found.Ok());
    EXPECT_EQ(*found, GetParam().found);
    // The order of reads is part of the expectation: a search that finds the right record by other
    // probes, or rounds halves differently, fails.
    EXPECT_EQ(logged.reads, GetParam().probes);
}

// The first probe is half the span, not its middle: (100 - 2) / 2 = 49. The next is 49 + 51 / 2 =
// 74.5, read as 74. A date in the gap after record 75 ends on the window 74 to 76 and gives its
// low end, 74, not 75. Dates outside the diary give the first or last entry rather than a failure.
INSTANTIATE_TEST_SUITE_P(
    Edges, FindRecord,
    ::testing::Values(Search{"OnlyEntryExact", 2, DateOfRecord(2), 2, {2, 2, 2, 2, 2, 2}},
                      Search{"OnlyEntryBefore", 2, DateOfRecord(2, -5), 2, {2, 2, 2}},
                      Search{"OnlyEntryAfter", 2, DateOfRecord(2, 5), 2, {2, 2, 2}},
                      // x = 0.5 rounds to 0, raised to 2; the window then finds record 3.
                      Search{"ThreeLast", 3, DateOfRecord(3), 3, {2, 3, 2, 2, 2, 3}},
                      // The first probe is raised to 2 and moved to 3: 2, 3 and 4 examined.
                      Search{"FourMiddle", 4, DateOfRecord(3), 3, {2, 4, 2, 2, 3, 4}},
                      Search{
                          "FourGapGivesLowerBound", 4, DateOfRecord(3, 1), 2, {2, 4, 2, 2, 3, 4}},
                      Search{"HundredFirstProbe49", 100, DateOfRecord(49), 49, {2, 100, 49}},
                      // 74.5 rounds to 74 and 80.5 to 80 (a half to the even neighbour).
                      Search{"HundredHalvesToEven",
                             100,
                             DateOfRecord(75),
                             75,
                             {2, 100, 49, 74, 87, 80, 77, 76, 75, 74, 75, 76}},
                      Search{"HundredGapGivesWindowLow",
                             100,
                             DateOfRecord(75, 1),
                             74,
                             {2, 100, 49, 74, 87, 80, 77, 76, 75, 74, 75, 76}},
                      Search{"BeforeFirst", 100, DateOfRecord(2, -1), 2, {2, 100, 49}},
                      Search{"AfterLast", 100, DateOfRecord(100, 1), 100, {2, 100, 49}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(EntryAccess, FindLowerBoundOfTheFinalWindow) {
    MakeDiary({{"06-01-1996", false, "a"}, {"06-05-1996", false, "b"}, {"06-10-1996", false, "c"}});
    // The date falls between records 3 and 4, yet the answer is 2: the final window covers records
    // 2 to 4 and its low end is returned when no date matches.
    EXPECT_EQ(Find("06-07-1996"), 2);
    EXPECT_EQ(Find("06-10-1996"), 4);
}

TEST_F(EntryAccess, DatesCompareAsCalendarDates) {
    // As text "12-31-1999" sorts after "01-01-2000".
    MakeDiary({{"12-30-1999", false, "a"},
               {"12-31-1999", false, "b"},
               {"01-01-2000", false, "c"},
               {"08-02-2000", false, "d"}});
    // The first element spells out std::pair so that the list's type can be deduced; the braced
    // ones after it take that type.
    for (auto [date, found] :
         {std::pair{"12-31-1999", 3L}, {"01-01-2000", 4L}, {"08-02-2000", 5L}}) {
        EXPECT_EQ(Find(date), found) << date;
    }
}

TEST_F(EntryAccess, FindOnDamagedDiaryEndsWithItsFailure) {
    MakeDiary(DatedEntries(50));
    const std::string before = File();
    // Only the header in memory changes, which is why the file can still equal `before` at the
    // end. The search reads the last entry early, and record 400 does not exist.
    SetLastRecord(400);  // beyond the file's end
    const std::string date = DateOfRecord(20);
    EXPECT_EQ(core::FindRecordByDate(platform.files, Diary(), date).status().error,
              FileError::Damaged);
    // A last record of 1 leaves no entry at all, since entries start at 2; the search reports
    // damage instead of giving a record.
    SetLastRecord(1);
    EXPECT_EQ(core::FindRecordByDate(platform.files, Diary(), date).status().error,
              FileError::Damaged);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

TEST_F(EntryAccess, FindEndsOnRecordsThatAreNoDates) {
    std::vector<Entry> entries = DatedEntries(40);
    // The replacement has ten characters like a real date, so the flag and text keep their places
    // and only the date is unusable.
    for (Entry& e : entries) e.date = "XX-YY-ZZZZ";
    MakeDiary(entries);
    for (const char* date : {"01-01-2000", "garbage"}) {
        const long found = Find(date);
        EXPECT_GE(found, 2);
        // What matters here is that the search ends. The result is held only to a range, from the
        // first entry to one past the last, 40.
        EXPECT_LE(found, 41);
    }
}

// ---- moves

struct MoveCase {
    const char* name;
    // Takes the record on show and the last record and returns the new one; the lower limit,
    // record 2, is not passed in.
    long (*move)(long shown, long lastRecord);
    long from;
    long to;
};
class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, StayWithinTheEntries) {
    // A diary whose entries are records 2 to 30.
    EXPECT_EQ(GetParam().move(GetParam().from, 30), GetParam().to);
}

// Moves that overshoot stop at the end instead of being refused: 27 + 15 = 42 becomes 30, and 10 -
// 15 = -5 becomes 2. At an end already, a move gives the same record back.
INSTANTIATE_TEST_SUITE_P(Ends, Moves,
                         ::testing::Values(MoveCase{"Ahead1", core::MoveAhead1, 10, 11},
                                           MoveCase{"Ahead1AtLast", core::MoveAhead1, 30, 30},
                                           MoveCase{"Back1", core::MoveBack1, 10, 9},
                                           MoveCase{"Back1AtFirst", core::MoveBack1, 2, 2},
                                           MoveCase{"Ahead15", core::MoveAhead15, 10, 25},
                                           MoveCase{"Ahead15FromLastMinus3", core::MoveAhead15, 27,
                                                    30},
                                           MoveCase{"Back15", core::MoveBack15, 20, 5},
                                           MoveCase{"Back15From10", core::MoveBack15, 10, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
