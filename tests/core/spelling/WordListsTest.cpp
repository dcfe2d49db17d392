/*
 * Exercises the spelling word lists: searching sorted records, loading the main list, creating and
 * extending the learned list, looking words up, splitting text into words and building a main list
 * from plain text. Most of it runs on an in-memory file store whose paths can be told to fail, so
 * a check can compare the exact bytes left behind as well as the result. Both lists share a
 * layout: records 1 to 26 hold the record number of each letter's header, record 27 the number of
 * the last record, and the letter groups start at record 28. Main records are 22 bytes wide and
 * learned ones 35. Look-ups depend on the index returned by the latest load or learn, so the index
 * has to be renewed after a word is added.
 */
#include <random>
#include <sstream>

#include "core/spelling/check_scan.h"
#include "core/spelling/main_list_builder.h"
#include "core/spelling/word_lists.h"
#include "spelling_fixture.h"

namespace {

using namespace spelling_test;
using core::spelling::SearchOutcome;
using platform::FileError;

// Records by number from a table, remembering the order they were read in.
class LoggedRecords final : public core::spelling::RecordSource {
  public:
    // Takes the table by value and moves it in, so the records stay alive for as long as the
    // source does.
    explicit LoggedRecords(std::map<long, std::string> records) : records_(std::move(records)) {}
    FileError Read(long record, std::string& text) override {
        // Logged before the look-up, so a request for a number that isn't in the table shows up in
        // the order too. Such a request answers Damaged and leaves text as it was.
        reads.push_back(record);
        auto it = records_.find(record);
        if (it == records_.end()) return FileError::Damaged;
        text = it->second;
        return FileError::None;
    }
    // Nothing clears this between searches: a second search on the same object adds its reads to
    // those of the first.
    std::vector<long> reads;

  private:
    std::map<long, std::string> records_;
};

// One search and what it must give. Both bounds are record numbers that may themselves be read,
// and reads lists the expected requests in order, repeats included. When the word is missing,
// foundAt is 0, which is no record number because records count from 1.
struct SearchCase {
    const char* name;
    const char* word;
    long low, high;
    std::vector<long> reads;
    bool found;
    long foundAt;
    long position;
};

class BinarySearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(BinarySearch, ReadsTheMiddlesAndLeavesTheLastAsPosition) {
    const SearchCase& c = GetParam();
    // Record 28 plays the header of group a and 38 the header of group b; the nine words between
    // them are in ascending order, so neighbours differ only in the second letter.
    LoggedRecords records({{28, "a"},
                           {29, "ab"},
                           {30, "ac"},
                           {31, "ad"},
                           {32, "ae"},
                           {33, "af"},
                           {34, "ag"},
                           {35, "ah"},
                           {36, "ai"},
                           {37, "aj"},
                           {38, "b"}});
    SearchOutcome outcome;
    ASSERT_EQ(core::spelling::Search(records, c.word, c.low, c.high, outcome), FileError::None);
    // The order of reads pins down the path, not just the answer. A different way of rounding
    // could still find the word and yet end on another middle, which would change position.
    EXPECT_EQ(records.reads, c.reads);
    EXPECT_EQ(outcome.found, c.found);
    EXPECT_EQ(outcome.foundAt, c.foundAt);
    EXPECT_EQ(outcome.position, c.position);
}

// For "agg" the bounds go 28..38, 33..38, 33..36, 34..36. The middle 35 then has a bound on either
// side, so records 34, 35 and 36 are read and compared, and 35 stays as the position. A match on
// an earlier middle ends the search at once, as for "af" with its single read, but "ah" at 35 is
// reported only after the last three reads. For "b" the match is the upper bound 38 while the
// position remains 37.
INSTANTIATE_TEST_SUITE_P(
    Rounding, BinarySearch,
    ::testing::Values(
        // 10/2 = 5; then 38 - 2.5 -> 36; 36 - 1.5 -> 34; 36 - 1 -> 35; the last three read.
        SearchCase{
            "MissingBetweenRecords", "agg", 28, 38, {33, 36, 34, 35, 34, 35, 36}, false, 0, 35},
        SearchCase{
            "FoundAmongTheLastThree", "ah", 28, 38, {33, 36, 34, 35, 34, 35, 36}, true, 35, 35},
        SearchCase{"FoundAtTheFirstMiddle", "af", 28, 38, {33}, true, 33, 33},
        // 7/2 = 3.5 rounds to 4.
        SearchCase{"HalfRoundsToEven", "ae", 28, 35, {32}, true, 32, 32},
        // 30.5 -> 30, then 29; the last three read around it.
        SearchCase{"BelowEveryWord", "aa", 28, 38, {33, 30, 29, 28, 29, 30}, false, 0, 29},
        SearchCase{"NextHeader", "b", 28, 38, {33, 36, 37, 36, 37, 38}, true, 38, 37},
        // The middle itself is rounded, not the half-span: where low is odd or
        // the bounds moved to an odd record, rounding the half-span ends one
        // record off and the look-up list shows other words.
        // 30.5 -> 30, then 29 (the half-span rounded gave 31, then 30).
        SearchCase{
            "MissingAfterAnOddMiddle", "aba", 28, 38, {33, 30, 29, 28, 29, 30}, false, 0, 29},
        // 30.5 -> 30, then 31.5 -> 32, then 31.
        SearchCase{
            "MissingBetweenEvenMiddles", "aca", 28, 38, {33, 30, 32, 31, 30, 31, 32}, false, 0, 31},
        SearchCase{
            "FoundAfterEvenMiddles", "ad", 28, 38, {33, 30, 32, 31, 30, 31, 32}, true, 31, 31},
        // 32.5 -> 32, then 34.5 -> 34 (37 - 2.5 rounded gave 35).
        SearchCase{
            "UpperHalfOfAnOddSpan", "aga", 28, 37, {32, 34, 36, 35, 34, 35, 36}, false, 0, 35},
        // Odd low: 33.5 -> 34 at once (29 + 4.5 -> 33 before).
        SearchCase{"OddLowFirstMiddle", "aea", 29, 38, {34, 32, 33, 32, 33, 34}, false, 0, 33},
        // Odd low: 32.5 -> 32 (29 + 3.5 -> 33 before).
        SearchCase{"OddLowFoundAtOnce", "ae", 29, 36, {32}, true, 32, 32}),
    [](const auto& row) { return std::string(row.param.name); });

// The first middle of 28 and 39 is 33.5, rounded to 34, where "au" sends the search for "ar"
// downwards. The next middle, 31, holds "ax", which sorts after "au" although its number is lower.
// That contradiction has to come back as Damaged.
TEST(BinarySearchDamage, RecordsOutOfOrderAreDamagedNotSearchedForever) {
    // Descending words: the second middle lies above the bound the first set.
    LoggedRecords records({{28, "a"},
                           {29, "az"},
                           {30, "ay"},
                           {31, "ax"},
                           {32, "aw"},
                           {33, "av"},
                           {34, "au"},
                           {35, "at"},
                           {36, "as"},
                           {37, "ar"},
                           {38, "aq"},
                           {39, "b"}});
    SearchOutcome outcome;
    EXPECT_EQ(core::spelling::Search(records, "ar", 28, 39, outcome), FileError::Damaged);
    // The limit is checked before the second search because the log keeps growing. It turns a
    // search that keeps moving around in disordered records into a failed check.
    EXPECT_LE(records.reads.size(), 8u);
    // A lower bound above the upper one is refused as damage too, since an index with its cells
    // out of order could hand over such a pair.
    EXPECT_EQ(core::spelling::Search(records, "ar", 39, 28, outcome), FileError::Damaged);
}

// ---- loading and creating

class WordLists : public WordListFixture {};

// The new list has 26 index cells, one count and 26 headers, 53 records of 35 bytes. Letter k has
// its header at 27 + k, so a is at 28 and z at 53, which is also the last record because no group
// has a word yet.
TEST_F(WordLists, MissingLearnedListIsCreatedWithFiftyThreeRecords) {
    PutMain(MainBytes({{'c', {"cat"}}}));
    core::spelling::WordLists lists = Load();
    const std::string bytes = files.Get(kLearnedPath);
    ASSERT_EQ(bytes.size(), 53u * 35u);
    for (long k = 1; k <= 26; ++k) {
        // A new list pads its index cells to 20 characters, while learning writes them back padded
        // to 33. The exact width matters here because whole records are compared.
        EXPECT_EQ(RecordOf(bytes, k, 35), Rec(Padded(std::to_string(27 + k), 20), 35)) << k;
        EXPECT_EQ(lists.learnedIndex[static_cast<std::size_t>(k)], 27 + k);
    }
    EXPECT_EQ(RecordOf(bytes, 27, 35), Rec("53", 35));
    EXPECT_EQ(lists.learnedIndex[27], 53);
    for (long k = 28; k <= 53; ++k) {
        EXPECT_EQ(RecordOf(bytes, k, 35), Rec(Padded(std::string(1, 'a' + (k - 28)), 20), 35));
    }
    EXPECT_EQ(lists.mainIndex[3], 30);  // a, b, then c's header
    // One word in the list moves the headers after c up by one: z goes from 53 to 54, and as z has
    // no words, 54 is the last record as well.
    EXPECT_EQ(lists.mainIndex[27], 54);
    // The list is written under the temporary name first. Nothing may be left there once it is in
    // place.
    EXPECT_FALSE(files.Exists(std::string(kProgram) + "wlearn.tmp"));
}

TEST_F(WordLists, LoadFailuresGiveTheirMessages) {
    core::spelling::LoadOutcome missing = core::spelling::LoadWordLists(files, kProgram, "");
    ASSERT_EQ(missing.reports.size(), 1u);
    EXPECT_FALSE(missing.lists);
    EXPECT_EQ(missing.reports[0].message.text,
              "Can't find database 'words.qms'. This file must be in the same directory as "
              "'Quillmark'.  Please correct this problem.");
    EXPECT_EQ(missing.reports[0].message.title, "Can't Find Database");
    EXPECT_EQ(missing.reports[0].message.icon, platform::Icon::Critical);
    EXPECT_EQ(core::ExitCodeFor(missing.reports[0]), 3);

    PutMain(MainBytes({}));
    // The main list is present and well formed at this point, so the refused access is the only
    // cause of the failure. It must give its own message and not the one for a missing file.
    files.FailPath(kMainPath, FileError::PathFileAccess);
    core::spelling::LoadOutcome locked = core::spelling::LoadWordLists(files, kProgram, "");
    ASSERT_EQ(locked.reports.size(), 1u);
    EXPECT_EQ(locked.reports[0].message.text,
              "An unexpected error has occured while trying to initialize spelling checker. Make "
              "sure the file 'words.qms' is in the same directory as Quillmark.");
    // Titles are compared to the character: this failure has one space before the number, the
    // creating and reindexing ones have two.
    EXPECT_EQ(locked.reports[0].message.title, "Error 75");
    // Without this the next load would stop at the main list again and would not reach the
    // creation of the learned list.
    files.ClearFailures();

    // The creation fails and is reported; loading the missing list then fails too.
    files.FailPath(std::string(kProgram) + "wlearn.tmp", FileError::DiskFull);
    core::spelling::LoadOutcome uncreated = core::spelling::LoadWordLists(files, kProgram, "");
    ASSERT_EQ(uncreated.reports.size(), 2u);
    EXPECT_FALSE(uncreated.lists);
    EXPECT_EQ(uncreated.reports[0].message.text,
              "An unexpected error has occured while trying to create wlearn.qms file.");
    EXPECT_EQ(uncreated.reports[0].message.title, "Error  61");
    EXPECT_EQ(uncreated.reports[1].message.text,
              "An unexpected error has occured while reindexing databases.");
    EXPECT_EQ(uncreated.reports[1].message.title, "Error  53");
}

// When the learned list can't be created in the program directory, it goes to the storage
// directory, and no report is made because a usable list came out of it. The path is kept in the
// result so that later learning writes to the right file.
TEST_F(WordLists, LearnedListGoesBesideTheStorageWhenTheProgramDirectoryIsReadOnly) {
    PutMain(MainBytes({}));
    files.AddDirectory("/data/");
    files.FailPath(std::string(kProgram) + "wlearn.tmp", FileError::PathFileAccess);
    core::spelling::LoadOutcome outcome = core::spelling::LoadWordLists(files, kProgram, "/data/");
    EXPECT_TRUE(outcome.reports.empty());
    ASSERT_TRUE(outcome.lists);
    EXPECT_EQ(outcome.lists->learnedPath, "/data/wlearn.qms");
    EXPECT_EQ(files.Get("/data/wlearn.qms").size(), 53u * 35u);
    // Found there the next time without trying the program directory again.
    files.ClearFailures();
    outcome = core::spelling::LoadWordLists(files, kProgram, "/data/");
    ASSERT_TRUE(outcome.lists);
    EXPECT_EQ(outcome.lists->learnedPath, "/data/wlearn.qms");
    // The program directory accepts files again by now, so a load that tried it first would have
    // left a list there. Its absence shows that the list in the storage directory was taken.
    EXPECT_FALSE(files.Exists(kLearnedPath));
}

// ---- looking up

TEST_F(WordLists, WordIsKnownFromEitherListOrTheIgnoreList) {
    PutMain(MainBytes({{'a', {"apple", "apricot"}}, {'c', {"cat"}}, {'z', {"zoo"}}}));
    PutLearned(LearnedBytes({{'b', {"blorp"}}}));
    core::spelling::WordLists lists = Load();
    const std::set<std::string> none;

    // Found in the main list: the learned list is not opened.
    files.FailPath(kLearnedPath, FileError::DeviceIo);
    auto apple = core::spelling::IsKnown(files, lists, "apple", none);
    ASSERT_TRUE(apple.Ok());
    EXPECT_TRUE(apple->known);
    // Header a is record 28, so "apple" is 29 and "apricot" 30.
    EXPECT_EQ(apple->position, 29);
    // No word "x" was put in either list, yet it is known while the learned list still fails to
    // open: a single letter is settled before that list is needed.
    auto single = core::spelling::IsKnown(files, lists, "x", none);
    ASSERT_TRUE(single.Ok());
    EXPECT_TRUE(single->known);
    files.ClearFailures();

    auto learned = core::spelling::IsKnown(files, lists, "blorp", none);
    ASSERT_TRUE(learned.Ok());
    EXPECT_TRUE(learned->known);
    // A word found only in the learned list still carries a position, unlike an ignored word,
    // which is answered without a search and has none.
    EXPECT_TRUE(learned->position.has_value());
    auto unknown = core::spelling::IsKnown(files, lists, "qwerty", none);
    ASSERT_TRUE(unknown.Ok());
    EXPECT_FALSE(unknown->known);

    // The ignore list answers without a file.
    files.FailPath(kMainPath, FileError::DeviceIo);
    auto ignored = core::spelling::IsKnown(files, lists, "qwerty", {"qwerty"});
    ASSERT_TRUE(ignored.Ok());
    EXPECT_TRUE(ignored->known);
    EXPECT_FALSE(ignored->position.has_value());
    // The same word without the ignore list needs the main list, which can't be read. That has to
    // be a failure and not the answer "unknown", or a disk error would mark correct words as
    // misspelt.
    auto failed = core::spelling::IsKnown(files, lists, "qwerty", none);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.status().message.text,
              "An unexpected error has occured while accessing the word list database.");
    EXPECT_EQ(failed.status().message.title, "Error  57");
}

// The text splits into the, cat, s, zoo, qwerty, x, ray, qwerty, blorp, zyx, zyx. The single
// letters s and x count as known, blorp comes from the learned list, and the repeats of qwerty and
// zyx are dropped after lowering the case.
TEST_F(WordLists, UnknownWordsOnceEachInOrderOfFirstAppearance) {
    PutMain(MainBytes({{'c', {"cat"}}, {'r', {"ray"}}, {'t', {"the"}}, {'z', {"zoo"}}}));
    PutLearned(LearnedBytes({{'b', {"blorp"}}}));
    core::spelling::WordLists lists = Load();
    auto unknown = core::spelling::UnknownWords(
        files, lists, "The cat's zoo; Qwerty, x-ray\r\nqWERTY blorp Zyx2 zyx");
    ASSERT_TRUE(unknown.Ok());
    EXPECT_EQ(*unknown, (std::vector<std::string>{"qwerty", "zyx"}));
}

TEST_F(WordLists, PositionAndRecordsOfTheMainList) {
    PutMain(MainBytes({{'m', {"mat", "mop"}}}));
    core::spelling::WordLists lists = Load();
    auto mid = core::spelling::PositionOf(files, lists, "MOP");
    ASSERT_TRUE(mid.Ok());
    // m's header is record 40, "mat" 41, "mop" 42.
    EXPECT_EQ(*mid, 42);
    // Text that starts before the letter a goes to the first header, and text that starts beyond z
    // goes to the last record, so a word without a letter group still has a place to show.
    EXPECT_EQ(*core::spelling::PositionOf(files, lists, "1st"), 28);
    EXPECT_EQ(*core::spelling::PositionOf(files, lists, "\xE9t\xE9"), lists.mainIndex[27]);
    // Both ends are included: 40 to 43 gives four records, the last being the header of n.
    auto records = core::spelling::ReadMainRecords(files, lists, 40, 43);
    ASSERT_TRUE(records.Ok());
    EXPECT_EQ(*records, (std::vector<std::string>{"m", "mat", "mop", "n"}));
}

// ---- learning

class Learning : public WordListFixture {
  protected:
    // Every test in this group starts from an empty main list and a learned list newly created by
    // the load, with index cells still in the narrow padding.
    void SetUp() override {
        PutMain(MainBytes({}));
        lists = Load();
    }
    // Learns a word that must succeed and hands back the new index. It uses EXPECT because the
    // ASSERT macros can't be used in a function that returns a value; after a failure the caller
    // gets an empty index and carries on.
    core::spelling::LetterIndex LearnOk(const std::string& word) {
        auto learned = core::spelling::Learn(files, kLearnedPath, word);
        EXPECT_TRUE(learned.Ok()) << word << ": " << learned.status().message.text;
        return learned.Ok() ? *learned : core::spelling::LetterIndex{};
    }
    std::string Bytes() { return files.Get(kLearnedPath); }
    core::spelling::WordLists lists;
};

// Blanks around the word are dropped and capitals lowered before it is stored. The word takes
// record 29, where the header of b stood, and the headers from b to z move up by one, z ending at
// 54.
TEST_F(Learning, InsertsBeforeTheNextGroupsHeaderAndReindexes) {
    core::spelling::LetterIndex index = LearnOk(" Apple ");
    const std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), 54u * 35u);
    EXPECT_EQ(RecordOf(bytes, 28, 35), Rec(Padded("a", 20), 35));
    // Learned words are padded to 33 characters, while the headers around them keep their padding
    // of 20.
    EXPECT_EQ(RecordOf(bytes, 29, 35), Rec(Padded("apple", 33), 35));
    for (long k = 30; k <= 54; ++k) {
        EXPECT_EQ(RecordOf(bytes, k, 35), Rec(Padded(std::string(1, 'b' + (k - 30)), 20), 35));
    }
    // Every cell points at its letter's header again: a at 28, b at 30, ...
    for (long k = 1; k <= 26; ++k) {
        const long header = k == 1 ? 28 : 28 + k;
        EXPECT_EQ(RecordOf(bytes, k, 35), Rec(Padded(std::to_string(header), 33), 35)) << k;
        EXPECT_EQ(index[static_cast<std::size_t>(k)], header);
    }
    EXPECT_EQ(RecordOf(bytes, 27, 35), Rec(Padded("54", 33), 35));
    EXPECT_EQ(index[27], 54);

    // A word before the first one of its group goes in front of it.
    LearnOk("ant");
    EXPECT_EQ(RecordOf(Bytes(), 29, 35), Rec(Padded("ant", 33), 35));
    EXPECT_EQ(RecordOf(Bytes(), 30, 35), Rec(Padded("apple", 33), 35));
    EXPECT_EQ(RecordOf(Bytes(), 2, 35), Rec(Padded("31", 33), 35));

    // Learning the same word again adds nothing but still returns a full index. The look-up below
    // needs it: with the index from SetUp, the bounds of group a would predate both inserted
    // words.
    lists.learnedIndex = LearnOk("ant");
    auto known = core::spelling::IsKnown(files, lists, "ant", {});
    ASSERT_TRUE(known.Ok());
    EXPECT_TRUE(known->known);
}

// No header follows group z, so the word goes to the end of the file. Only the count in record 27
// changes its value, from 53 to 54; the header of z stays at 53.
TEST_F(Learning, AppendsAfterTheLastZWord) {
    core::spelling::LetterIndex index = LearnOk("zebra");
    const std::string bytes = Bytes();
    ASSERT_EQ(bytes.size(), 54u * 35u);
    EXPECT_EQ(RecordOf(bytes, 53, 35), Rec(Padded("z", 20), 35));
    EXPECT_EQ(RecordOf(bytes, 54, 35), Rec(Padded("zebra", 33), 35));
    EXPECT_EQ(RecordOf(bytes, 26, 35), Rec(Padded("53", 33), 35));
    EXPECT_EQ(RecordOf(bytes, 27, 35), Rec(Padded("54", 33), 35));
    EXPECT_EQ(index[26], 53);
    EXPECT_EQ(index[27], 54);
    LearnOk("zzz");
    EXPECT_EQ(RecordOf(Bytes(), 55, 35), Rec(Padded("zzz", 33), 35));
    EXPECT_EQ(RecordOf(Bytes(), 27, 35), Rec(Padded("55", 33), 35));
}

// The longest word fills all 33 characters that a 35-byte record has for text. With no padding
// left, a width that is off by one would lose its last letter or spill into the next record.
TEST_F(Learning, WordOfThirtyThreeLettersFillsItsRecord) {
    const std::string longest = "abcdefghijklmnopqrstuvwxyzabcdefg";
    ASSERT_EQ(longest.size(), 33u);
    LearnOk(longest);
    EXPECT_EQ(RecordOf(Bytes(), 29, 35), Rec(longest, 35));
    // Loading again takes the index from the stored bytes instead of the one that learning
    // returned, so the file itself is shown to be complete.
    lists = Load();
    auto known = core::spelling::IsKnown(files, lists, longest, {});
    ASSERT_TRUE(known.Ok());
    EXPECT_TRUE(known->known);
}

TEST_F(Learning, KnownWordRewritesOnlyTheIndexPadding) {
    const std::string fresh = Bytes();
    LearnOk("zebra");
    LearnOk("mouse");
    const std::string before = Bytes();
    LearnOk("MOUSE");
    // The two earlier calls had already widened the index cells, so learning a known word leaves
    // every byte the same.
    EXPECT_EQ(Bytes(), before);
    // On a fresh list the same values come back wider.
    files.Put(kLearnedPath, fresh);
    // "m" matches the header of its own group, so no record is added and the file keeps its size.
    // The cells are still written back: number 5, for e, holds 32 as before but is now padded to
    // 33.
    LearnOk("m");
    const std::string after = Bytes();
    ASSERT_EQ(after.size(), fresh.size());
    EXPECT_EQ(RecordOf(after, 5, 35), Rec(Padded("32", 33), 35));
    // Byte 27 * 35 is where record 28 starts, so from the first header onwards nothing may differ.
    EXPECT_EQ(after.substr(27 * 35), fresh.substr(27 * 35));
}

// Each group ends up with a header and three words, four records, which puts the header of letter
// k at 28 + 4 * (k - 1). For r that is 96 and for s 100, so the index passes from two digits to
// three in the middle of the alphabet. Cells compared as text would put "100" before "96". The
// last record is 53 + 78 = 131.
TEST_F(Learning, IndexPastRecordNinetyNineStillLeadsToTheHeaders) {
    // Index cells of three digits sort below two-digit ones as texts.
    std::vector<std::string> learned;
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b : {'q', 'x', 'z'}) learned.push_back(std::string(1, a) + b + b);
    }
    core::spelling::LetterIndex index{};
    for (const std::string& w : learned) index = LearnOk(w);
    EXPECT_EQ(index[27], 53 + 78);
    for (long k = 1; k <= 26; ++k) {
        EXPECT_EQ(index[static_cast<std::size_t>(k)], 28 + 4 * (k - 1)) << k;
    }
    lists.learnedIndex = index;
    for (const std::string& w : learned) {
        auto known = core::spelling::IsKnown(files, lists, w, {});
        ASSERT_TRUE(known.Ok()) << w;
        EXPECT_TRUE(known->known) << w;
    }
}

TEST_F(Learning, DamagedLearnedListIsReportedAndLeftAsItWas) {
    std::string damaged = Bytes();
    // Record 27, the count, starts at byte 26 * 35. It now claims 99 records where the file has
    // 53.
    damaged.replace(26 * 35, 35, Rec("99", 35));  // more records than the file holds
    files.Put(kLearnedPath, damaged);
    auto learned = core::spelling::Learn(files, kLearnedPath, "apple");
    ASSERT_FALSE(learned.Ok());
    EXPECT_EQ(learned.status().message.text,
              "An unexpected error has occured while accessing 'wlearn.qms' learned words "
              "database.");
    EXPECT_EQ(learned.status().message.title, "Error  62");
    EXPECT_EQ(Bytes(), damaged);

    // A full disk while writing leaves the old list.
    files.Put(kLearnedPath, LearnedBytes({}));
    files.FailWritesAfter(100);
    learned = core::spelling::Learn(files, kLearnedPath, "apple");
    ASSERT_FALSE(learned.Ok());
    EXPECT_EQ(learned.status().message.title, "Error  61");
    EXPECT_EQ(Bytes(), LearnedBytes({}));
    // The half-written temporary file has to be removed as well, besides leaving the old list
    // untouched.
    EXPECT_FALSE(files.Exists(std::string(kProgram) + "wlearn.tmp"));
}

// A learned word must be found by the look-up that follows. A handed list
// holding a word in capitals, or records out of order, once made Learn
// report success for a word the check could not find.
TEST_F(Learning, LearnedWordIsFoundOrTheListIsRefused) {
    struct Case {
        const char* name;
        std::vector<std::string> qWords;
        bool learns;
    };
    for (const Case& c : {Case{"CapitalsInOrder", {"qUill", "quay"}, true},
                          Case{"CapitalsOutOfOrder", {"quay", "qUill"}, false},
                          Case{"SmallLettersOutOfOrder", {"quite", "quay"}, false}}) {
        const std::string list = LearnedBytes({{'q', c.qWords}});
        files.Put(kLearnedPath, list);
        auto learned = core::spelling::Learn(files, kLearnedPath, "quill");
        ASSERT_EQ(learned.Ok(), c.learns) << c.name;
        if (!learned.Ok()) {
            EXPECT_EQ(learned.status().message.title, "Error  62") << c.name;
            EXPECT_EQ(Bytes(), list) << c.name;
            continue;
        }
        lists.learnedIndex = *learned;
        auto known = core::spelling::IsKnown(files, lists, "quill", {});
        ASSERT_TRUE(known.Ok()) << c.name;
        EXPECT_TRUE(known->known) << c.name;
    }
}

// Learn holds the whole learned list in memory: a list longer than any
// learned list can be is refused before it is read.
TEST_F(Learning, ListBeyondTheLargestIsRefusedUnread) {
    struct Size {
        long records;
        bool learns;
    };
    // Takes the largest size allowed and one record more. The count in record 27 still says 53 in
    // both, so the size of the file alone decides between them.
    for (const Size& size : {Size{core::spelling::kLearnedMostRecords, true},
                             Size{core::spelling::kLearnedMostRecords + 1, false}}) {
        // A new list, then records past its last one up to the size.
        std::string bytes = LearnedBytes({});
        bytes.resize(static_cast<std::size_t>(size.records) * 35, ' ');
        files.Put(kLearnedPath, bytes);
        auto learned = core::spelling::Learn(files, kLearnedPath, "apple");
        EXPECT_EQ(learned.Ok(), size.learns) << size.records;
        if (size.learns) continue;
        EXPECT_EQ(learned.status().message.title, "Error  62");
        EXPECT_EQ(Bytes(), bytes);
    }
}

// ---- hostile lists

struct Damage {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. The bytes come
    // by value, so each damage works on its own copy of the good list.
    std::string (*apply)(std::string bytes);
};

// Overwrites main list record n, counted from 1, with a record of the same 22 bytes, so that the
// other records stay where they are.
std::string SetRecord(std::string bytes, long n, const std::string& text) {
    bytes.replace(static_cast<std::size_t>(n - 1) * 22, 22, Rec(text, 22));
    return bytes;
}

class HostileMainList : public ::testing::TestWithParam<Damage> {};

// Whatever is wrong with the index, the headers or the length, loading gives no lists and exactly
// one report, and the main list keeps its damaged bytes. The sound list has 56 records, with the
// header of b at 30 because "apple" comes before it.
TEST_P(HostileMainList, LoadingReportsTheIndexFailureAndNeverWrites) {
    platform::FakePlatform fake;
    const std::string good = MainBytes({{'a', {"apple"}}, {'m', {"mat", "mop"}}});
    const std::string bad = GetParam().apply(good);
    fake.memoryFiles.Put(kMainPath, bad);
    core::spelling::LoadOutcome outcome =
        core::spelling::LoadWordLists(fake.memoryFiles, kProgram, "");
    EXPECT_FALSE(outcome.lists);
    ASSERT_EQ(outcome.reports.size(), 1u);
    EXPECT_EQ(outcome.reports[0].message.text,
              "An unexpected error has occured while reindexing databases.");
    EXPECT_EQ(outcome.reports[0].message.title, "Error  62");
    EXPECT_EQ(fake.memoryFiles.Get(kMainPath), bad);
}

// Cell 3 is set to 29, below the 30 that cell 2 holds for b. Byte 22 * 29 opens record 30 and
// becomes 80, more than a whole record of 22 bytes. Half of the 1232 bytes is 616, exactly 28
// records, so that cut falls on a record border and the length alone doesn't give it away; taking
// off 21 bytes leaves one byte of the last record. The file without bytes does exist, so it is
// reported as damaged and not as missing.
INSTANTIATE_TEST_SUITE_P(
    Damages, HostileMainList,
    ::testing::Values(
        Damage{"IndexPastTheFile", [](std::string b) { return SetRecord(b, 5, "99999"); }},
        Damage{"CountNotANumber", [](std::string b) { return SetRecord(b, 27, "abc"); }},
        Damage{"CountPastTheFile", [](std::string b) { return SetRecord(b, 27, "500"); }},
        Damage{"IndexOutOfOrder", [](std::string b) { return SetRecord(b, 3, "29"); }},
        Damage{"HeaderReplaced", [](std::string b) { return SetRecord(b, 30, "bat"); }},
        Damage{"CountBeyondRecord",
               [](std::string b) {
                   b[22 * 29] = '\x50';
                   return b;
               }},
        Damage{"TruncatedHalf", [](std::string b) { return b.substr(0, b.size() / 2); }},
        Damage{"TruncatedInRecord", [](std::string b) { return b.substr(0, b.size() - 21); }},
        Damage{"IndexOnly", [](std::string b) { return b.substr(0, 27 * 22); }},
        Damage{"Empty", [](std::string) { return std::string(); }}),
    [](const auto& row) { return std::string(row.param.name); });

// The headers and the index are sound, so loading succeeds and only the search meets the disorder.
// Group a spans 28 to 42: the middle 35 holds "at" and sends the search down to 32, where "aw"
// sorts after "at" despite its lower number.
TEST_F(WordLists, RecordsOutOfOrderGiveTheSearchFailure) {
    PutMain(MainBytes(
        {{'a', {"az", "ay", "ax", "aw", "av", "au", "at", "as", "ar", "aq", "ap", "ao", "an"}}}));
    core::spelling::WordLists lists = Load();
    auto known = core::spelling::IsKnown(files, lists, "ar", {});
    ASSERT_FALSE(known.Ok());
    EXPECT_EQ(known.status().message.text,
              "An unexpected error has occured while accessing the word list database.");
    EXPECT_EQ(known.status().message.title, "Error  62");
}

TEST_F(WordLists, RandomDamageNeverCrashesHangsOrWrites) {
    const std::string good =
        MainBytes({{'a', {"apple", "apricot"}}, {'c', {"cat", "cow"}}, {'z', {"zoo"}}});
    // The seed is fixed and the values are used through plain remainders, not through the
    // library's distributions, whose results may differ between implementations. A failing round
    // therefore comes back on every run.
    std::mt19937 random(20261216);
    for (int round = 0; round < 300; ++round) {
        std::string bad = good;
        const int flips = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < flips; ++i) {
            // Since C++17 the value on the right is drawn before the place on the left. Splitting
            // this into two statements in the other order would change the damage of every round.
            bad[random() % bad.size()] = static_cast<char>(random() % 256);
        }
        // Round 0 and every seventh after it also cut the file to a random shorter length,
        // possibly down to nothing.
        if (round % 7 == 0) bad.resize(random() % bad.size());
        files.Put(kMainPath, bad);
        // Without this, a learned list created in one round would still be there in the next, and
        // the creation path would run only once.
        files.Remove(kLearnedPath);
        core::spelling::LoadOutcome outcome = core::spelling::LoadWordLists(files, kProgram, "");
        // Damage may fall in padding or put back the same byte, so either outcome of the load is
        // allowed. The answers on damaged data are thrown away: what counts is that each call
        // returns, that a failed load gives a report and that the main list isn't written to.
        if (outcome.lists) {
            for (const char* w : {"apple", "cow", "zoo", "zzz", "b", "aardvark"}) {
                (void)core::spelling::IsKnown(files, *outcome.lists, w, {});
                (void)core::spelling::PositionOf(files, *outcome.lists, w);
            }
            (void)core::spelling::UnknownWords(files, *outcome.lists, "apple pie a la mode");
            (void)core::spelling::ReadMainRecords(files, *outcome.lists, 28, 48);
        } else {
            EXPECT_FALSE(outcome.reports.empty());
        }
        EXPECT_EQ(files.Get(kMainPath), bad);
    }
}

// ---- the scan's words

struct ScanCase {
    const char* name;
    const char* text;
    std::vector<std::string> words;
};

class ScanWords : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanWords, AreRunsOfTheLettersAToZInEitherCase) {
    EXPECT_EQ(core::spelling::WordsOf(GetParam().text), GetParam().words);
}

// Letters outside a to z are single bytes here and end a word like any other sign. A hex escape
// takes in all hex digits that follow it, so \xE9 works in front of s and \xEF in front of v, but
// a letter from a to f right after one would become part of the number.
INSTANTIATE_TEST_SUITE_P(
    Rules, ScanWords,
    ::testing::Values(ScanCase{"Empty", "", {}}, ScanCase{"OnlyPunctuation", " ,.;-- 42 ", {}},
                      ScanCase{"Punctuation", "Hello, World!", {"hello", "world"}},
                      ScanCase{"ApostropheSplits", "don't", {"don", "t"}},
                      ScanCase{"HyphenSplits", "x-ray", {"x", "ray"}},
                      ScanCase{"DigitsSplit", "abc123def", {"abc", "def"}},
                      ScanCase{
                          "LettersOutsideAToZSplit", "caf\xE9s na\xEFve", {"caf", "s", "na", "ve"}},
                      ScanCase{"LineBreaks", "line\r\nbreak\nend", {"line", "break", "end"}},
                      ScanCase{"CaseNeverMatters", "MiXeD CASE", {"mixed", "case"}},
                      ScanCase{"UnderscoreSplits", "snake_case", {"snake", "case"}},
                      ScanCase{"WordAtTheVeryEnd", "  end", {"end"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ScanPosition, StopsAtTheCharacterThatEndsTheWord) {
    const std::string text = "ab cd";
    std::size_t position = 0;
    EXPECT_EQ(core::spelling::NextWord(text, position), "ab");
    // The blank is at offset 2 and the position ends one past it, which is why WordStart takes off
    // one more than the length: 3 - 2 - 1 = 0. The end of the text counts as such a sign too, so
    // after "cd" the position is 6 in a text of 5 characters, and the start comes out as 6 - 2 - 1
    // = 3.
    EXPECT_EQ(position, 3u);
    EXPECT_EQ(core::spelling::WordStart(position, 2), 0u);
    EXPECT_EQ(core::spelling::NextWord(text, position), "cd");
    EXPECT_EQ(position, 6u);
    EXPECT_EQ(core::spelling::WordStart(position, 2), 3u);
    // An empty word tells the caller that the text is used up. The position already lies beyond
    // the end here, and that must be accepted.
    EXPECT_EQ(core::spelling::NextWord(text, position), "");
}

// ---- the converter

TEST(MainListBuilder, ConvertsATinyListIntoTheMainListFormat) {
    // The counts follow from these lines. The blank one isn't counted, leaving 8. "Apple" and "A"
    // are lowered, and "can't" splits into can and t. The single letters t and A are left out, as
    // are the second apple, the word with a foreign letter and the one of 34 letters. That leaves
    // apple, can, cat and zebra.
    std::istringstream source(
        "Apple\napple\ncan't\nzebra\ncaf\xC3\xA9\nA\nsupercalifragilisticexpialidocious\n\n"
        "  cat  \r\n");
    core::spelling::MainListBuild build = core::spelling::BuildMainList(source);
    EXPECT_EQ(build.bytes, MainBytes({{'a', {"apple"}}, {'c', {"can", "cat"}}, {'z', {"zebra"}}}));
    EXPECT_EQ(build.lines, 8u);
    EXPECT_EQ(build.words, 4u);
    EXPECT_EQ(build.lowered, 2u);
    EXPECT_EQ(build.split, 1u);
    EXPECT_EQ(build.foreign, 1u);
    EXPECT_EQ(build.tooLong, 1u);
    EXPECT_EQ(build.singleLetters, 2u);
    EXPECT_EQ(build.duplicates, 1u);
    // What the converter writes, the loader reads.
    platform::FakePlatform fake;
    fake.memoryFiles.Put(kMainPath, build.bytes);
    core::spelling::LoadOutcome outcome =
        core::spelling::LoadWordLists(fake.memoryFiles, kProgram, "");
    ASSERT_TRUE(outcome.lists);
    // The converter and the scan split "can't" in the same way, so can is found in the list and t
    // passes as a single letter. Were the two to differ, words from the source list would be
    // marked as unknown.
    auto unknown = core::spelling::UnknownWords(fake.memoryFiles, *outcome.lists,
                                                "An apple can't be a cat, said the zebra");
    ASSERT_TRUE(unknown.Ok());
    EXPECT_EQ(*unknown, (std::vector<std::string>{"an", "be", "said", "the"}));
}

// A 22-byte main record has room for 20 characters of text. The word of 21 letters is dropped and
// counted, not cut short, since a cut word would make a misspelling look known.
TEST(MainListBuilder, WordsOfTwentyLettersAreTheLongestKept) {
    std::istringstream source("abcdefghijklmnopqrst\nabcdefghijklmnopqrstu\n");
    core::spelling::MainListBuild build = core::spelling::BuildMainList(source);
    EXPECT_EQ(build.bytes, MainBytes({{'a', {"abcdefghijklmnopqrst"}}}));
    EXPECT_EQ(build.tooLong, 1u);
}

}  // namespace
