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
    return core::Date(2000, 1, 1).AddDays(static_cast<int>(2 * (r - 2)) + extraDays).ToStored();
}

std::vector<Entry> DatedEntries(long lastRecord) {
    std::vector<Entry> entries;
    for (long r = 2; r <= lastRecord; ++r) {
        entries.push_back({DateOfRecord(r), r % 2 == 0, "entry " + std::to_string(r)});
    }
    return entries;
}

using EntryAccess = DiaryFixture;

// ---- ReadEntry

TEST_F(EntryAccess, ReadsPlainAndEncipheredEntries) {
    MakeDiary({{"06-01-1996", true, "secret words"}, {"06-02-1996", false, "plain words"}}, 1000,
              {5, 17, 60});
    state.RecordLength = 0;
    state.TargetRecord = 2;
    ASSERT_TRUE(core::ReadEntry(session));
    EXPECT_EQ(state.WorkText, "06-01-19961secret words");
    EXPECT_EQ(state.EntryHead, "06-01-19961");
    EXPECT_EQ(state.EntryEnciphered, 1);
    EXPECT_EQ(state.RecordLength, 1000);
    EXPECT_NE(StoredRecord(2, 1000).substr(11, 12), "secret words");  // stored enciphered

    state.TargetRecord = 3;  // a plain entry after an enciphered one
    ASSERT_TRUE(core::ReadEntry(session));
    EXPECT_EQ(state.WorkText, "06-02-19960plain words");
    EXPECT_EQ(state.EntryEnciphered, 0);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

TEST_F(EntryAccess, EmptyEntryIsDateAndFlagOnly) {
    MakeDiary({{"06-01-1996", true, ""}});
    state.TargetRecord = 2;
    ASSERT_TRUE(core::ReadEntry(session));
    EXPECT_EQ(state.WorkText, "06-01-19961");
}

TEST_F(EntryAccess, NoDiaryInUseDoesNothing) {
    MakeDiary({{"06-01-1996", false, "x"}});
    state.OpenSlot = 0;
    state.WorkText = "untouched";
    fake.memoryFiles.FailPath(kDataPath, FileError::DeviceIo);
    EXPECT_TRUE(core::ReadEntry(session));
    EXPECT_TRUE(core::ReadRecordRaw(session));
    EXPECT_EQ(state.WorkText, "untouched");
}

TEST_F(EntryAccess, DecipherFailureShowsTheStoredText) {
    MakeDiary({}, 1000, {2});
    fake.memoryFiles.Put(kDataPath, File() + RecordBytes("06-01-19961\x01zz", 1000));
    state.LastRecord = 2;
    state.TargetRecord = 2;
    fake.messages.AnswerUnexpected();
    EXPECT_TRUE(core::ReadEntry(session));
    EXPECT_EQ(state.WorkText, "06-01-19961\x01zz");
    EXPECT_EQ(state.EntryEnciphered, 1);
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0].text, msg::kEntryCipherFailed);
    EXPECT_EQ(fake.messages.Shown()[0].title, "Error  5");
}

struct ReadFailure {
    const char* name;
    // Applied to a diary of two entries, record length 1000.
    void (*damage)(DiaryFixture&, platform::MemoryFileSystem&, core::SessionState&, std::string&);
    const char* entryTitle;
    bool notReadyText;
};

class ReadEntryFailure : public DiaryFixture, public ::testing::WithParamInterface<ReadFailure> {};

TEST_P(ReadEntryFailure, ReportsAndLeavesTheFileAlone) {
    MakeDiary({{"06-01-1996", false, "one"}, {"06-02-1996", false, "two"}});
    state.TargetRecord = 3;
    GetParam().damage(*this, fake.memoryFiles, state, Header());
    const std::string before = File();
    fake.messages.AnswerUnexpected();
    EXPECT_FALSE(core::ReadEntry(session));
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    const platform::Message& shown = fake.messages.Shown()[0];
    EXPECT_EQ(shown.text,
              GetParam().notReadyText
                  ? "Disk not ready. Please correct problem, then try again."
                  : "An unexpected error has occured while trying to access your diary. Your diary "
                    "may be corrupted.");
    EXPECT_EQ(shown.title, GetParam().entryTitle);
    EXPECT_EQ(shown.icon, platform::Icon::Critical);

    fake.messages.Clear();
    EXPECT_FALSE(core::ReadRecordRaw(session));
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0].text,
              "An unexpected error has occured while trying to access your diary file.  File may "
              "be corrupted.");
    if (!GetParam().notReadyText) {
        EXPECT_EQ(fake.messages.Shown()[0].title, GetParam().entryTitle);
    }
    EXPECT_EQ(File(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEntryFailure,
    ::testing::Values(
        ReadFailure{"NotReady",
                    [](DiaryFixture&, platform::MemoryFileSystem& fs, core::SessionState&,
                       std::string&) { fs.FailPath(kDataPath, FileError::DiskNotReady); },
                    "Disk Not Ready", true},
        ReadFailure{"Missing",
                    [](DiaryFixture&, platform::MemoryFileSystem& fs, core::SessionState&,
                       std::string&) { fs.Files().erase(kDataPath); },
                    "Error  53", false},
        ReadFailure{
            "CountBeyondRecord",
            [](DiaryFixture&, platform::MemoryFileSystem& fs, core::SessionState&, std::string&) {
                std::string& bytes = fs.Files()[kDataPath];
                bytes[2000] = '\xE7';  // record 3 says 999 characters
                bytes[2001] = '\x03';
            },
            "Error  62", false},
        ReadFailure{"RecordLengthZero",
                    [](DiaryFixture&, platform::MemoryFileSystem&, core::SessionState&,
                       std::string& header) {
                        core::DiaryHeader(header).Set(core::field::RecordLength, "00000");
                    },
                    "Error  62", false},
        ReadFailure{"RecordLengthTooLarge",
                    [](DiaryFixture&, platform::MemoryFileSystem&, core::SessionState&,
                       std::string& header) {
                        core::DiaryHeader(header).Set(core::field::RecordLength, "65000");
                    },
                    "Error  62", false},
        ReadFailure{"RecordPastTheEnd",
                    [](DiaryFixture&, platform::MemoryFileSystem&, core::SessionState& s,
                       std::string&) { s.TargetRecord = 9; },
                    "Error  62", false},
        ReadFailure{"TruncatedFile",
                    [](DiaryFixture&, platform::MemoryFileSystem& fs, core::SessionState&,
                       std::string&) { fs.Files()[kDataPath].resize(2010); },
                    "Error  62", false}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- ReadRecordRaw and ReadEntryDate

TEST_F(EntryAccess, ReadRecordRawGivesTheStoredTextTrimmed) {
    MakeDiary({{"06-01-1996", true, "abc"}}, 1000, {1, 1, 1});
    state.TargetRecord = 2;
    ASSERT_TRUE(core::ReadRecordRaw(session));
    EXPECT_EQ(state.WorkText, "06-01-19961bcd");
}

TEST_F(EntryAccess, ReadEntryDateFillsTheCacheOnce) {
    MakeDiary(DatedEntries(10));
    LoggingFileSystem logged(fake.memoryFiles, 1000);
    fake.files = &logged;
    platform::Platform plat = fake.Get();
    core::Session s{state, catalog, plat};

    state.TargetRecord = 5;
    ASSERT_EQ(core::ReadEntryDate(s), FileError::None);
    EXPECT_EQ(state.WorkText, DateOfRecord(5));
    EXPECT_EQ(state.FirstEntryDate, DateOfRecord(2));
    EXPECT_EQ(state.LastEntryDate, DateOfRecord(10));
    EXPECT_EQ(logged.reads, (std::vector<long>{2, 10, 5}));

    state.TargetRecord = 7;
    ASSERT_EQ(core::ReadEntryDate(s), FileError::None);
    EXPECT_EQ(state.WorkText, DateOfRecord(7));
    EXPECT_EQ(logged.reads, (std::vector<long>{2, 10, 5, 7}));
    EXPECT_TRUE(fake.messages.Shown().empty());
}

TEST_F(EntryAccess, ReadEntryDatePassesFailuresOn) {
    MakeDiary(DatedEntries(4));
    state.TargetRecord = 8;
    EXPECT_EQ(core::ReadEntryDate(session), FileError::Damaged);
    fake.memoryFiles.FailPath(kDataPath, FileError::DiskNotReady);
    EXPECT_EQ(core::ReadEntryDate(session), FileError::DiskNotReady);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

// ---- FindRecordByDate

struct Search {
    const char* name;
    long lastRecord;
    std::string searchDate;
    long found;
    std::vector<long> probes;  // records read, in order (the first three fill the cache)
};
class FindRecord : public DiaryFixture, public ::testing::WithParamInterface<Search> {};

TEST_P(FindRecord, FollowsTheProbeOrder) {
    MakeDiary(DatedEntries(GetParam().lastRecord));
    LoggingFileSystem logged(fake.memoryFiles, 1000);
    fake.files = &logged;
    platform::Platform plat = fake.Get();
    core::Session s{state, catalog, plat};
    state.FirstEntryDate = DateOfRecord(3);  // a stale cache is cleared first
    state.SearchDate = GetParam().searchDate;
    ASSERT_EQ(core::FindRecordByDate(s), FileError::None);
    EXPECT_EQ(state.FoundRecord, GetParam().found);
    EXPECT_EQ(logged.reads, GetParam().probes);
    EXPECT_EQ(state.TargetRecord, GetParam().probes.back());
}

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
    state.SearchDate = "06-07-1996";
    ASSERT_EQ(core::FindRecordByDate(session), FileError::None);
    EXPECT_EQ(state.FoundRecord, 2);
    state.SearchDate = "06-10-1996";
    ASSERT_EQ(core::FindRecordByDate(session), FileError::None);
    EXPECT_EQ(state.FoundRecord, 4);
}

TEST_F(EntryAccess, DatesCompareAsCalendarDates) {
    // As text "12-31-1999" sorts after "01-01-2000".
    MakeDiary({{"12-30-1999", false, "a"},
               {"12-31-1999", false, "b"},
               {"01-01-2000", false, "c"},
               {"08-02-2000", false, "d"}});
    for (auto [date, found] :
         {std::pair{"12-31-1999", 3L}, {"01-01-2000", 4L}, {"08-02-2000", 5L}}) {
        state.SearchDate = date;
        ASSERT_EQ(core::FindRecordByDate(session), FileError::None);
        EXPECT_EQ(state.FoundRecord, found) << date;
    }
}

TEST_F(EntryAccess, FindOnDamagedDiaryEndsWithItsFailure) {
    MakeDiary(DatedEntries(50));
    const std::string before = File();
    state.LastRecord = 400;  // beyond the file's end
    state.SearchDate = DateOfRecord(20);
    EXPECT_EQ(core::FindRecordByDate(session), FileError::Damaged);
    state.LastRecord = 1;
    EXPECT_EQ(core::FindRecordByDate(session), FileError::Damaged);
    EXPECT_EQ(File(), before);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

TEST_F(EntryAccess, FindEndsOnRecordsThatAreNoDates) {
    std::vector<Entry> entries = DatedEntries(40);
    for (Entry& e : entries) e.date = "XX-YY-ZZZZ";
    MakeDiary(entries);
    for (const char* date : {"01-01-2000", "garbage"}) {
        state.SearchDate = date;
        ASSERT_EQ(core::FindRecordByDate(session), FileError::None);
        EXPECT_GE(state.FoundRecord, 2);
        EXPECT_LE(state.FoundRecord, 41);
    }
}

// ---- moves

struct MoveCase {
    const char* name;
    bool (*move)(core::Session&);
    long from;
    long to;
};
class Moves : public DiaryFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, StayWithinTheEntries) {
    MakeDiary(DatedEntries(30));
    state.ShownRecord = GetParam().from;
    ASSERT_TRUE(GetParam().move(session));
    EXPECT_EQ(state.ShownRecord, GetParam().to);
    EXPECT_EQ(state.TargetRecord, GetParam().to);
    EXPECT_EQ(state.WorkText.substr(0, 10), DateOfRecord(GetParam().to));
    EXPECT_EQ(state.WorkText.substr(11), "entry " + std::to_string(GetParam().to));
}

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
