/*
 * Checks text search, keyword search, range checking and span reading against diaries that the
 * fixtures write to a fake in-memory file system. A fixture's constructor stores a known list of
 * entries, and because record 1 is the header, the entry at index i is expected as record i + 2.
 * The helpers run a search with a fake progress object and reduce the hits to record numbers,
 * which the tests compare with hand-written tables or with the result of std::string::find. The
 * fake progress also shows how far a search read, and lets a test cancel it at a chosen step.
 */
#include <gtest/gtest.h>

#include <random>

#include "../storage/storage_fixture.h"
#include "core/common/date.h"
#include "core/common/text.h"
#include "core/search/find.h"
#include "core/storage/diary_ref.h"

namespace {

using namespace storage_test;

// Six entries, some enciphered, with the word "Garden" in various cases.
const std::vector<Entry> kEntries{
    {"01-01-1997", false, "The garden is white with frost."},
    {"01-02-1997", true, "Worked in the GARDEN, then the garden shed. Garden again."},
    {"01-05-1997", false, "Nothing much."},
    {"02-01-1997", true, "Seeds for the Garden arrived."},
    {"03-01-1997", false, "gardening club"},
    {"04-01-1997", true, "Rain all day."},
};

class Find : public DiaryFixture {
  protected:
    // Index 0 of kEntries becomes record 2 and index 5, the rainy day, record 7. The record
    // numbers in the tables below depend on this order, so a new entry belongs at the end, and
    // even there it moves the expected progress maximum and the last date of the span.
    Find() { MakeDiary(kEntries, 1000, std::vector<int>(30, 9)); }
    core::DiaryRef Diary() { return core::DiaryRefOf(session); }

    // Sends the typed text through SearchTerm before SearchText, so the table rows cover trimming
    // and lower-casing as well as the search itself. The text must not be blank, since a refused
    // term leaves nothing to search for. The checks are EXPECT_ macros because ASSERT_ macros work
    // only in functions that return void.
    std::vector<core::SearchHit> Hits(const std::string& typed, bool matchCase,
                                      std::optional<core::DateRange> range = std::nullopt) {
        auto term = core::SearchTerm(typed, matchCase);
        EXPECT_TRUE(term.Ok());
        platform::FakeProgress progress;
        auto found = core::SearchText(fake.memoryFiles, Diary(), *term, matchCase, range, progress);
        EXPECT_TRUE(found.Ok()) << found.status().message.text;
        EXPECT_FALSE(found->cancelled);
        return found->hits;
    }
    // Both strings must be real dates, month first, with the earlier one given first: nothing is
    // reordered here and the swapped flag is simply set to false.
    static core::DateRange Range(const char* from, const char* to) {
        return core::DateRange{*core::Date::Parse(from), *core::Date::Parse(to), false};
    }
};

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores. The records are listed in ascending order, because whole vectors
// are compared.
struct TextCase {
    const char* name;
    const char* typed;
    bool matchCase;
    std::vector<long> records;
};

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second testing::Test base.
class FindText : public Find, public ::testing::WithParamInterface<TextCase> {};

// Comparing the whole list checks order and repeats too. Record 3 holds the word three times in
// different cases, yet must appear once.
TEST_P(FindText, FindsEachEntryOnceWhetherEncipheredOrNot) {
    const TextCase& c = GetParam();
    std::vector<long> records;
    for (const auto& hit : Hits(c.typed, c.matchCase)) records.push_back(hit.record);
    EXPECT_EQ(records, c.records);
}

// With case ignored, "garden" is in records 2, 3 and 5, and in 6 as part of "gardening", because a
// text search does not ask for whole words. With case matched, "Garden" is left with record 3,
// whose last sentence starts with it, and record 5. Record 7 is enciphered, so finding "rain all"
// there needs its text deciphered first.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindText,
    ::testing::Values(TextCase{"AnyCase", "  garden ", false, {2, 3, 5, 6}},
                      TextCase{"MatchCaseSmall", "garden", true, {2, 3, 6}},
                      TextCase{"MatchCaseCapital", "Garden", true, {3, 5}},
                      TextCase{"MatchCaseAllCapitals", "GARDEN", true, {3}},
                      TextCase{"TypedInCapitalsFindsAnyCase", "GARDEN", false, {2, 3, 5, 6}},
                      TextCase{"EncipheredFoundByPlainText", "rain all", false, {7}},
                      TextCase{"AcrossWords", "in the garden, then", false, {3}},
                      TextCase{"Absent", "orchard", false, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Texts where the search could go wrong: a word split over two entries,
// accented capitals (lowered through the table, not arithmetic), and an
// enciphered text longer than several runs of the key.
class FindEdges : public DiaryFixture {
  protected:
    // The four texts become records 2 to 5. The 500 x's put "needle" at index 501 of its text, far
    // from the start. In the literals, a hex escape swallows each hex digit that follows it, so a
    // letter from a to f directly after one would need a split literal.
    FindEdges() {
        MakeDiary({{"05-01-1997", false, "Planted a gar"},
                   {"05-02-1997", true, "den of herbs. \xC9T\xC9 was warm."},
                   {"05-03-1997", true, std::string(500, 'x') + " needle in the hay"},
                   {"05-04-1997", false, "Les \xC9t\xE9s \xE0 la mer"}},
                  1000, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9,
                         3, 2, 3, 8, 4, 6, 2, 6, 4, 3, 3, 8, 3, 2, 7});
    }
    // Takes the same route as a typed search, SearchTerm and then SearchText, with no date range,
    // and returns the record numbers in the order of the hits.
    std::vector<long> Records(const std::string& typed, bool matchCase) {
        auto term = core::SearchTerm(typed, matchCase);
        EXPECT_TRUE(term.Ok());
        platform::FakeProgress progress;
        auto found = core::SearchText(fake.memoryFiles, core::DiaryRefOf(session), *term, matchCase,
                                      std::nullopt, progress);
        EXPECT_TRUE(found.Ok()) << found.status().message.text;
        std::vector<long> records;
        for (const auto& hit : found->hits) records.push_back(hit.record);
        return records;
    }
};

// The lower-case accented term finds the all-capitals word in record 3 and the mixed one in record
// 5 when case is ignored; each of the two case-matched forms finds just its own record. "XXXX
// NEEDLE" matches the last four x's, the blank and the word, so the match begins deep inside the
// text.
TEST_F(FindEdges, FindsOnlyWithinOneEntryInAnyAlphabet) {
    const struct {
        const char* typed;
        bool matchCase;
        std::vector<long> records;
    } cases[] = {
        {"garden", false, {}},  // "gar" ends one entry, "den" starts the next
        {"a garden", true, {}},
        {"den of", true, {3}},
        {"needle", false, {4}},
        {"XXXX NEEDLE", false, {4}},
        {"x needle in the hay", true, {4}},
        {"\xE9t\xE9", false, {3, 5}},
        {"\xC9T\xC9", true, {3}},
        {"\xC9t\xE9", true, {5}},
        {"\xC0 LA", false, {5}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the typed term is printed to tell which
    // row failed.
    for (const auto& c : cases) EXPECT_EQ(Records(c.typed, c.matchCase), c.records) << c.typed;
}

// Many short texts of few letters, so that terms meet near-misses at every
// place (first and last letter right, a middle one wrong; the term at a
// text's very start and end, across each eight-byte step, longer than the
// text), searched for terms long and short: the hits are the entries whose
// text holds the term, found by a plain search of the same texts.
class FindLikeAPlainSearch : public DiaryFixture {
  protected:
    // The entries fill records 2 to 241, one for each day from the first of January 2001.
    static constexpr long kTexts = 240;

    FindLikeAPlainSearch() {
        // The standard fixes the sequence mt19937 gives for a seed, so each run builds the same
        // texts and a failure can be repeated. Taking remainders keeps this true everywhere, while
        // the standard distributions may differ between libraries.
        std::mt19937 random(20261218);
        // Of the nine characters, a and b stand twice, so each is drawn about twice as often as
        // the others. That makes long partial matches common.
        const std::string letters = "abab AB\xC9\xE9";
        core::Date day(2001, 1, 1);
        std::vector<Entry> entries;
        for (long i = 0; i < kTexts; ++i) {
            std::string text;
            // The drawn length is 1 to 40, and the closing 'b' makes the stored text 2 to 41
            // characters long.
            const std::size_t length = 1 + random() % 40;
            while (text.size() < length) text += letters[random() % letters.size()];
            text += 'b';  // the stored text ends in no blank, so it reads back whole
            texts_.push_back(text);
            // Texts with an odd index are enciphered and the others are not, so both kinds of
            // entry are searched with the same terms.
            entries.push_back({day.ToStored(), i % 2 == 1, text});
            // A new day for each entry gives them distinct dates in ascending order.
            day = day.AddDays(1);
        }
        MakeDiary(entries, 1000, std::vector<int>(30, 7));
    }

    // The records whose text holds `term`, by std::string::find.
    std::vector<long> Expected(const std::string& term, bool matchCase) const {
        // Only the text is lowered here, so with case ignored the caller must pass a term that is
        // already in lower case. Index 0 is record 2, hence the + 2 below.
        std::vector<long> records;
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const std::string text = matchCase ? texts_[i] : core::LowerCase(texts_[i]);
            if (text.find(term) != std::string::npos) records.push_back(static_cast<long>(i) + 2);
        }
        return records;
    }

    // Hands the term to SearchText directly, without SearchTerm, so the caller does the trimming
    // and lowering. Expected() asks for the same form, which lets one string serve both.
    std::vector<long> Found(const std::string& term, bool matchCase) {
        platform::FakeProgress progress;
        auto found = core::SearchText(fake.memoryFiles, core::DiaryRefOf(session), term, matchCase,
                                      std::nullopt, progress);
        EXPECT_TRUE(found.Ok()) << found.status().message.text;
        std::vector<long> records;
        for (const auto& hit : found->hits) records.push_back(hit.record);
        return records;
    }

    // Holds the texts in the order of the entries; Expected() relies on that to turn an index into
    // a record number.
    std::vector<std::string> texts_;
};

TEST_F(FindLikeAPlainSearch, FindsTheEntriesThatHoldTheTerm) {
    std::mt19937 random(7);
    int withHits = 0;
    for (int round = 0; round < 400; ++round) {
        // A piece of one of the texts, sometimes with one letter changed.
        const std::string& from = texts_[random() % texts_.size()];
        // The start is always inside the text, so the piece has at least one character. substr
        // shortens it at the end of the text: with 10 characters, a start of 8 and a drawn length
        // of 5, the term has 2 characters.
        const std::size_t at = random() % from.size();
        std::string term = from.substr(at, 1 + random() % 14);
        // Rounds 0, 3, 6 and so on overwrite one character, which turns many terms into
        // near-misses. The remainder of 4 picks one of the four characters and never the literal's
        // closing null. The draw may repeat the old letter, which does no harm, since the expected
        // list is computed from the final term.
        if (round % 3 == 0) term[random() % term.size()] = "ab \xC9"[random() % 4];
        if (core::Trim(term) != term) continue;  // the dialog searches trimmed terms
        for (bool matchCase : {true, false}) {
            const std::string searched = matchCase ? term : core::LowerCase(term);
            const std::vector<long> expected = Expected(searched, matchCase);
            // Counts searches with at least one expected hit, not rounds; a round that is not
            // skipped can add two.
            withHits += expected.empty() ? 0 : 1;
            // ASSERT_EQ ends the test at the first difference, so one defect does not print
            // hundreds of mismatches.
            ASSERT_EQ(Found(searched, matchCase), expected)
                << "term \"" << searched << "\" match case " << matchCase;
        }
    }
    EXPECT_GT(withHits, 100);  // the terms are found, not only missed
}

// The list item is the date followed directly by the record number, without a separator. The
// stored date is ten characters long, so the number starts at index 10: "02-01-1997" and 5 give
// "02-01-19975".
TEST_F(Find, HitsCarryDateAndRecordAndMakeTheHitListItem) {
    auto hits = Hits("seeds", false);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], (core::SearchHit{"02-01-1997", 5}));
    EXPECT_EQ(core::HitItem(hits[0]), "02-01-19975");
}

// A term of blanks is refused with a message for the user before a diary is involved. The kind is
// Refused, as opposed to the Failed that a disk error gives.
TEST_F(Find, BlankTextIsRefused) {
    auto term = core::SearchTerm("   ", false);
    ASSERT_FALSE(term.Ok());
    EXPECT_EQ(term.status().kind, core::StatusKind::Refused);
    EXPECT_EQ(term.status().message.text, "Please enter a string to find, then click 'Find'.");
    EXPECT_EQ(term.status().message.title, "Enter Something First");
}

// Both ends of the range count: records 3 and 5 carry exactly the first and last date. Record 2
// also holds the word but lies before the range, and record 4 lies inside it without the word. The
// maximum stays at 7, the last record, although reading stops earlier.
TEST_F(Find, DateRangeLimitsTheHitsAndEndsTheReadingPastItsEnd) {
    LoggingFileSystem logged(fake.memoryFiles, 1000);
    platform::FakeProgress progress;
    auto found = core::SearchText(logged, Diary(), "garden", false,
                                  Range("01-02-1997", "02-01-1997"), progress);
    ASSERT_TRUE(found.Ok());
    std::vector<long> records;
    for (const auto& hit : found->hits) records.push_back(hit.record);
    EXPECT_EQ(records, (std::vector<long>{3, 5}));
    // Record 6 (03-01-1997) is read and ends the search; record 7 never is.
    // (The fake records the starting value as the first step.)
    EXPECT_EQ(progress.Steps(), (std::vector<int>{2, 2, 3, 4, 5}));
    EXPECT_EQ(progress.Minimum(), 2);
    EXPECT_EQ(progress.Maximum(), 7);
}

// The cancel comes with step 3, yet record 3 is still searched and its hit kept, so the hits are
// records 2 and 3 while 5 and 6 are not reached. A cancelled search is a success with a flag, not
// an error.
TEST_F(Find, CancelTakesEffectAfterTheRecordInHandAndKeepsTheHits) {
    platform::FakeProgress progress;
    progress.CancelAt(3);
    auto found =
        core::SearchText(fake.memoryFiles, Diary(), "garden", false, std::nullopt, progress);
    ASSERT_TRUE(found.Ok());
    EXPECT_TRUE(found->cancelled);
    ASSERT_EQ(found->hits.size(), 2u);
    EXPECT_EQ(found->hits[1].record, 3);
    EXPECT_EQ(progress.Steps(), (std::vector<int>{2, 2, 3}));
}

// An accepted row uses the swapped flag and leaves the texts empty; a refused row uses the code
// and texts, and its swapped value is not checked.
struct RangeCase {
    const char* name;
    const char* from;
    const char* to;
    core::StatusCode refusal;  // none: accepted
    const char* text;
    const char* title;
    bool swapped;
};

// Needs no diary, because CheckSearchRange receives the span as two strings.
class SearchRange : public ::testing::TestWithParam<RangeCase> {};

// An accepted range must come back in order even if it was typed in reverse, so from <= to is
// checked for each accepted row and not just for the swapped one.
TEST_P(SearchRange, ChecksSwapsAndRefusesWithTheSpan) {
    const RangeCase& c = GetParam();
    auto range = core::CheckSearchRange(c.from, c.to, core::DiarySpan{"01-01-1997", "04-01-1997"});
    if (c.refusal.None()) {
        ASSERT_TRUE(range.Ok());
        EXPECT_EQ(range->swapped, c.swapped);
        EXPECT_LE(range->from, range->to);
        return;
    }
    ASSERT_FALSE(range.Ok());
    EXPECT_EQ(range.status().code, c.refusal);
    EXPECT_EQ(range.status().message.text, c.text);
    EXPECT_EQ(range.status().message.title, c.title);
}

// Touching the span by one day is enough: the range ending on 01-01-1997 is accepted, the one
// ending on 12-31-1996 is refused. The last row is refused after reordering, since its earlier
// date, 04-02-1997, is one day past the span. The dates must be compared as dates: as plain
// strings, "06-01-1996" would sort after "01-01-1997".
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchRange,
    ::testing::Values(
        RangeCase{"Inside", "01-02-1997", "02-01-1997", {}, "", "", false},
        RangeCase{"Swapped", "03-01-1997", "01-02-1997", {}, "", "", true},
        RangeCase{"OverlapsStart", "06-01-1996", "01-01-1997", {}, "", "", false},
        RangeCase{"OverlapsEnd", "03-01-1997", "12-31-1999", {}, "", "", false},
        RangeCase{"CoversAll", "01-01-1990", "01-01-2000", {}, "", "", false},
        RangeCase{"InvalidFrom", "13-01-1997", "01-01-1997", core::FindRefusal::InvalidFrom,
                  "Please enter a valid date.", "Invalid Date", false},
        RangeCase{"InvalidTo", "01-01-1997", "nonsense", core::FindRefusal::InvalidTo,
                  "Please enter a valid date.", "Invalid Date", false},
        RangeCase{"WhollyBefore", "01-01-1990", "12-31-1996", core::FindRefusal::OutOfSpan,
                  "Invalid date range. Please enter a range within this date range: 01-01-1997 - "
                  "04-01-1997.",
                  "Invalid Dates", false},
        RangeCase{"WhollyAfterSwapped", "01-01-2000", "04-02-1997", core::FindRefusal::OutOfSpan,
                  "Invalid date range. Please enter a range within this date range: 01-01-1997 - "
                  "04-01-1997.",
                  "Invalid Dates", false}),
    [](const auto& row) { return std::string(row.param.name); });

// Holds because kEntries is in date order; the span carries the dates in their stored form.
TEST_F(Find, SpanIsTheDatesOfTheFirstAndLastEntry) {
    auto span = core::ReadDiarySpan(fake.memoryFiles, Diary());
    ASSERT_TRUE(span.Ok());
    EXPECT_EQ(span->first, "01-01-1997");
    EXPECT_EQ(span->last, "04-01-1997");
}

// A path set to fail stands in for a drive that is not ready. The error must reach the caller as a
// failed result with its own title, not as a search without hits.
TEST_F(Find, UnreadableDiaryIsAFailure) {
    fake.memoryFiles.FailPath(kDataPath, platform::FileError::DiskNotReady);
    platform::FakeProgress progress;
    auto found = core::SearchText(fake.memoryFiles, Diary(), "x", false, std::nullopt, progress);
    ASSERT_FALSE(found.Ok());
    EXPECT_EQ(found.status().kind, core::StatusKind::Failed);
    EXPECT_EQ(found.status().message.title, "Disk Not Ready");
}

// ---- keywords

std::string TrimmedKeywordItem(const std::string& date, const std::vector<std::string>& words) {
    // Builds one item as the keyword search takes it: the date, then each word fitted to a width
    // of 20, with no separator. The final trim removes outer blanks, so the last word may take up
    // fewer than 20 places.
    std::string item = date;
    for (const auto& w : words) item += core::FitRight(w, 20);
    return core::Trim(item);
}

// Same shape as TextCase, but the records are those of entries whose date has an equal keyword.
struct KeywordCase {
    const char* name;
    const char* typed;
    bool matchCase;
    std::vector<long> records;
};

class FindKeyword : public Find, public ::testing::WithParamInterface<KeywordCase> {};

// The second item holds both "Garden" and "garden" and still gives record 3 once. The item of
// 01-03-1997 matches too, but no entry has that date, so it gives no hit. Progress counts items
// from 0: after the starting value come steps 0 to 3, with the item count, 4, as the maximum.
TEST_P(FindKeyword, FindsOnlyEqualKeywordsOncePerEntry) {
    const KeywordCase& c = GetParam();
    const std::vector<std::string> items{
        TrimmedKeywordItem("01-01-1997", {"Frost", "garden"}),
        TrimmedKeywordItem("01-02-1997", {"gardening", "Garden", "garden"}),
        TrimmedKeywordItem("01-03-1997", {"garden"}),  // no entry of that date
        TrimmedKeywordItem("02-01-1997", {"seeds", "GARDEN"}),
    };
    platform::FakeProgress progress;
    auto found =
        core::SearchKeywords(items, c.typed, c.matchCase, core::RecordOfDateIn(session), progress);
    ASSERT_TRUE(found.Ok());
    std::vector<long> records;
    for (const auto& hit : found->hits) records.push_back(hit.record);
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(progress.Maximum(), 4);
    EXPECT_EQ(progress.Steps(), (std::vector<int>{0, 0, 1, 2, 3}));
}

// Unlike the text search, a keyword must be equal as a whole: "garde" does not find "garden", and
// neither does "gardens".
INSTANTIATE_TEST_SUITE_P(Cases, FindKeyword,
                         ::testing::Values(KeywordCase{"AnyCase", " Garden ", false, {2, 3, 5}},
                                           KeywordCase{"MatchCase", "garden", true, {2, 3}},
                                           KeywordCase{"ContainedIsNoHit", "garde", false, {}},
                                           KeywordCase{"LongerIsNoHit", "gardens", false, {}}),
                         [](const auto& row) { return std::string(row.param.name); });

// Step 1 is the second item, which is still searched, so two hits remain and the third item is not
// reached.
TEST_F(Find, KeywordCancelKeepsHitsFoundSoFar) {
    const std::vector<std::string> items{TrimmedKeywordItem("01-01-1997", {"x"}),
                                         TrimmedKeywordItem("01-02-1997", {"x"}),
                                         TrimmedKeywordItem("02-01-1997", {"x"})};
    platform::FakeProgress progress;
    progress.CancelAt(1);
    auto found = core::SearchKeywords(items, "x", false, core::RecordOfDateIn(session), progress);
    ASSERT_TRUE(found.Ok());
    EXPECT_TRUE(found->cancelled);
    EXPECT_EQ(found->hits.size(), 2u);
}

}  // namespace
