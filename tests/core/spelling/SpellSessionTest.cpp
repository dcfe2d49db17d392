#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/spelling/messages.h"
#include "core/spelling/spell_session.h"
#include "spelling_fixture.h"

namespace {

using core::spelling::CheckPhase;
using core::spelling::CheckStop;
using core::spelling::SpellSession;
using platform::FileError;

// Small lists in memory. As in the list files, where every letter's group
// begins with the letter alone, a single letter is always known.
class TableWords final : public core::spelling::KnownWords {
  public:
    std::set<std::string> main;
    std::set<std::string> learned;
    int failAtSearch = 0;  // the search of that number (from 1) fails; 0 none
    bool failLearn = false;
    int searches = 0;

    core::Result<core::spelling::Lookup> Look(std::string_view word) override {
        if (++searches == failAtSearch) return Failed();
        core::spelling::Lookup lookup;
        // Where the main list's search ended: here, the search's number.
        lookup.position = searches;
        const std::string w(word);
        lookup.known = w.size() == 1 || main.count(w) != 0 || learned.count(w) != 0;
        return lookup;
    }
    core::Status Learn(std::string_view word) override {
        if (failLearn) return Failed();
        learned.insert(core::LowerCase(word));
        return core::Status::Success();
    }

  private:
    static core::Status Failed() {
        return core::Status::Failure(core::spelling::SpellCode::SearchFailed, FileError::DeviceIo,
                                     platform::Message{"lists failed", "Error  57"});
    }
};

// What the user does while a word is shown (or the check has finished).
struct Act {
    enum Kind { Ignore, IgnoreAll, Change, Learn, LearnShown, Recheck, Cancel } kind;
    std::string typed;  // Change's replacement, Learn's word field
};
const Act kIgnore{Act::Ignore, ""};
const Act kIgnoreAll{Act::IgnoreAll, ""};
const Act kRecheck{Act::Recheck, ""};
const Act kCancel{Act::Cancel, ""};
// Learn with the word field as the stop left it: the highlighted text.
const Act kLearn{Act::LearnShown, ""};
Act ChangeTo(std::string typed) { return {Act::Change, std::move(typed)}; }
Act LearnTyped(std::string typed) { return {Act::Learn, std::move(typed)}; }

const std::set<std::string> kMain = {"the",  "cat",  "sat",   "on",   "mat",
                                     "with", "cats", "there", "lived"};

// One check: the entry's text, the lists, what the user does after the
// first scan, what the window is told to show, in order, and what Done
// hands back. The trace holds "written@start" for every stop at a word (its
// highlight: start and the length of the written text), "finished" for the
// finished state ("finished, blank" where Recheck stays disabled), "!" and
// the title of a message, and "failed" for a failure of the lists, which
// closes the check.
struct Case {
    const char* name;
    std::string text;
    std::vector<Act> acts;
    std::vector<std::string> trace;
    std::optional<std::string> handedBack;
    std::set<std::string> main = kMain;
    int failAtSearch = 0;
    bool failLearn = false;
};

// A failing case is named, not dumped byte by byte.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string Letters(std::size_t n) {
    std::string w;
    while (w.size() < n) w += (w.size() % 2 == 0) ? 'z' : 'y';
    return w;
}

const Case kCases[] = {
    {"WordsAtTheStartAndTheEnd",
     "Teh cat sat\r\non teh mat zorb",
     {kIgnore, kIgnore, kIgnore},
     // The line break counts as one character.
     {"Teh@0", "teh@15", "zorb@23", "finished"},
     std::nullopt},
    {"LineBreaksAndNonLettersEndWords",
     "cat\r\nzub's,mat-qix\r\n9zz9 \xe9tr\xe9",
     {kIgnore, kIgnore, kIgnore, kIgnore},
     // The apostrophe splits "zub's"; "s" alone is known. Digits and
     // letters outside a to z are never part of a word.
     {"zub@4", "qix@14", "zz@19", "tr@24", "finished"},
     std::nullopt,
     {"cat", "mat"}},
    {"NoMisspeltWord", "The cat, the mat.", {}, {"finished"}, std::nullopt},
    {"EmptyText", "", {}, {"finished, blank"}, std::nullopt},
    {"TextWithoutWords", "12, 34.\r\n", {}, {"finished"}, std::nullopt},
    {"ChangeToALongerWord",
     "teh cat sat on teh mat",
     {ChangeTo("there"), kIgnore},
     // The scan resumes at the replacement; later words moved by two.
     {"teh@0", "teh@17", "finished"},
     "there cat sat on teh mat"},
    {"ChangeToAShorterWord",
     "catttt sat zorb\r\nmat",
     {ChangeTo("cat"), kIgnore},
     {"catttt@0", "zorb@8", "finished"},
     "cat sat zorb\r\nmat"},
    {"ChangeInTheMiddleOfALine",
     "on the mta with\r\nzorb",
     {ChangeTo("  mat "), kIgnore},
     {"mta@7", "zorb@16", "finished"},
     "on the mat with\r\nzorb"},
    {"ChangeToAMisspellingStopsAtItAgain",
     "zat mat",
     {ChangeTo("zzat"), ChangeTo("Zat"), kIgnore},
     {"zat@0", "zzat@0", "Zat@0", "finished"},
     "Zat mat"},
    {"ChangeToTheSameTextChangesNothing",
     "zat mat",
     {ChangeTo(" zat ")},
     {"zat@0", "!Nothing Changed", "finished"},
     std::nullopt},
    {"ChangeToTwoWordsChecksBoth",
     "the tehcat",
     {ChangeTo("the zat"), kIgnore},
     {"tehcat@4", "zat@8", "finished"},
     "the the zat"},
    {"ChangeToNothingDeletesTheWord",
     "zq",
     {ChangeTo("")},
     {"zq@0", "finished, blank"},
     std::nullopt},
    {"IgnoreAllSkipsLaterOccurrencesAndLastsThroughRecheck",
     "qux the Qux cat QUX zzt qux",
     {kIgnoreAll, kIgnore, kRecheck, kIgnore},
     {"qux@0", "zzt@20", "finished", "zzt@20", "finished"},
     std::nullopt},
    {"IgnoreStopsAtTheNextOccurrenceAgain",
     "zorb zorb",
     {kIgnore, kIgnore},
     {"zorb@0", "zorb@5", "finished"},
     std::nullopt},
    {"LearnedWordIsKnownFromThenOn",
     "Zorb cat zorb",
     {kLearn, kRecheck},
     {"Zorb@0", "finished", "finished"},
     std::nullopt},
    {"LearnTeachesTheTypedWord",
     "zorb zarb",
     {LearnTyped(" zarb "), kRecheck},
     {"zorb@0", "finished", "zorb@0"},
     std::nullopt},
    {"LearnOfAnEmptyFieldOrALongWordTeachesNothing",
     "the " + Letters(34) + " " + Letters(33),
     {LearnTyped(" "), kLearn, kIgnore, kLearn},
     {Letters(34) + "@4", "!Too Long", Letters(33) + "@39", "finished"},
     std::nullopt},
    {"RecheckAfterAChangeChecksTheNewText",
     "teh zorb",
     {ChangeTo("the"), kIgnore, kRecheck},
     {"teh@0", "zorb@4", "finished", "zorb@4"},
     "the zorb"},
    {"CancelFinishesAndKeepsTheChanges",
     "teh zorb cat zarb",
     {ChangeTo("the"), kCancel},
     {"teh@0", "zorb@4", "finished"},
     "the zorb cat zarb"},
    {"CancelWithoutAChangeHandsNothingBack",
     "zorb the zarb",
     {kCancel, kRecheck},
     {"zorb@0", "finished", "zorb@0"},
     std::nullopt},
    {"FailingSearchClosesAndTheEntryKeepsItsText",
     "teh cat sat",
     {ChangeTo("the")},
     // Searches: "teh", then "the" and "cat", which fails.
     {"teh@0", "failed"},
     std::nullopt,
     kMain,
     3},
    {"FailingLearnClosesTheCheck",
     "zorb",
     {kLearn},
     {"zorb@0", "failed"},
     std::nullopt,
     kMain,
     0,
     true},
};

class SpellCheck : public ::testing::TestWithParam<Case> {};

void Record(const SpellSession& session, const CheckStop& stop, std::vector<std::string>& trace) {
    if (stop.unknown) {
        const core::spelling::UnknownWord& u = *stop.unknown;
        // The highlight is the word as written; the word is its small letters.
        EXPECT_EQ(u.length, u.written.size());
        EXPECT_EQ(u.word, core::LowerCase(u.written));
        EXPECT_EQ(session.WorkingText().substr(u.start, u.length), u.written);
        trace.push_back(u.written + "@" + std::to_string(u.start));
    }
    if (stop.finished) {
        EXPECT_EQ(session.Phase(), CheckPhase::Finished);
        EXPECT_EQ(session.Position(), 0u);
        EXPECT_EQ(session.HighlightLength(), 0u);
        trace.push_back(session.CanRecheck() ? "finished" : "finished, blank");
    } else if (stop.unknown) {
        EXPECT_EQ(session.Phase(), CheckPhase::WordShown);
        EXPECT_EQ(session.HighlightStart(), stop.unknown->start);
        EXPECT_EQ(session.CurrentWord(), stop.unknown->word);
    }
}

TEST_P(SpellCheck, StopsHighlightsAndHandsBack) {
    const Case& c = GetParam();
    TableWords lists;
    lists.main = c.main;
    lists.failAtSearch = c.failAtSearch;
    lists.failLearn = c.failLearn;
    SpellSession session(c.text);
    std::vector<std::string> trace;
    // What the window does after a button: when the check goes on, the scan.
    auto scanIfDue = [&] {
        if (session.Phase() != CheckPhase::Checking) return;
        core::Result<CheckStop> stop = session.Scan(lists);
        if (!stop.Ok()) {
            trace.push_back("failed");
            EXPECT_EQ(stop.status().message.text, "lists failed");
            return;
        }
        Record(session, *stop, trace);
    };
    session.Start();
    scanIfDue();
    for (const Act& act : c.acts) {
        auto note = [&](const std::optional<platform::Message>& m) {
            if (m) trace.push_back("!" + m->title);
        };
        switch (act.kind) {
            case Act::Ignore:
                session.Ignore();
                break;
            case Act::IgnoreAll:
                (void)session.IgnoreAll();
                break;
            case Act::Change:
                note(session.Change(act.typed).message);
                break;
            case Act::Learn:
            case Act::LearnShown: {
                auto learned = session.Learn(
                    lists, act.kind == Act::Learn ? act.typed : session.HighlightedText());
                if (!learned.Ok()) {
                    trace.push_back("failed");
                    break;
                }
                note(learned->message);
                break;
            }
            case Act::Recheck:
                session.Recheck();
                break;
            case Act::Cancel:
                Record(session, session.Cancel(), trace);
                break;
        }
        scanIfDue();
    }
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(session.Done(), c.handedBack);
    EXPECT_EQ(session.Phase(), CheckPhase::Closed);
}

INSTANTIATE_TEST_SUITE_P(Session, SpellCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// A Cancel served between two known words finishes the check; the scan
// runs on, from the start as the finished state left the position, until it
// stops at a word, and the window shows the word and then the finished state.
// Done served there ends the scan at once.
TEST(SpellSessionScan, CancelAndDoneServedWhileTheScanRuns) {
    TableWords lists;
    lists.main = kMain;
    SpellSession session("the cat sat zorb the zarb");
    session.Start();
    int turns = 0;
    core::Result<CheckStop> stop = session.Scan(lists, [&] {
        if (++turns == 2) {
            EXPECT_TRUE(session.Cancel().finished);
        }
    });
    ASSERT_TRUE(stop.Ok());
    ASSERT_TRUE(stop->unknown.has_value());
    EXPECT_EQ(stop->unknown->written, "zorb");
    EXPECT_EQ(stop->unknown->start, 12u);
    EXPECT_TRUE(stop->finished);
    EXPECT_EQ(session.Phase(), CheckPhase::Finished);
    EXPECT_TRUE(session.Finished());

    session.Recheck();
    std::optional<std::string> handedBack;
    stop = session.Scan(lists, [&] { handedBack = session.Done(); });
    ASSERT_TRUE(stop.Ok());
    EXPECT_FALSE(stop->unknown.has_value());
    EXPECT_FALSE(stop->finished);
    EXPECT_EQ(session.Phase(), CheckPhase::Closed);
    EXPECT_FALSE(handedBack.has_value());
    EXPECT_FALSE(session.Cancel().finished);
}

// What the look-up list is given and what it may hand back: the word in
// small letters, the main list's last search position (ignored words are
// not searched), and a choice only when it is a different, non-empty word.
TEST(SpellSessionLookUp, QuestionAndChoice) {
    TableWords lists;
    lists.main = kMain;
    SpellSession session("Qux cat qux Zorb");
    session.Start();
    ASSERT_TRUE(session.Scan(lists).Ok());
    EXPECT_EQ(session.IgnoreAll(), std::optional<std::string>("qux"));
    ASSERT_TRUE(session.Scan(lists).Ok());
    EXPECT_EQ(session.CurrentWord(), "zorb");
    EXPECT_EQ(session.HighlightedText(), "Zorb");
    EXPECT_EQ(session.SearchPosition(), 3);  // "qux", "cat", "zorb"
    EXPECT_EQ(session.IgnoredWords(), std::set<std::string>{"qux"});
    EXPECT_TRUE(session.IsChoice("zorb"));
    EXPECT_FALSE(session.IsChoice("Zorb"));
    EXPECT_FALSE(session.IsChoice(""));
    EXPECT_FALSE(session.Finished());
}

// The session over the real list files: Learn writes "wlearn.qms" and the
// word is known from then on; a failing search brings the lists' own
// message and closes the check.
class SpellSessionFiles : public spelling_test::WordListFixture {};

TEST_F(SpellSessionFiles, LearnsIntoTheFileAndReportsAFailingSearch) {
    PutMain(spelling_test::MainBytes({{'c', {"cat"}}, {'t', {"the"}}}));
    core::spelling::WordListFiles lists(files, Load());
    SpellSession session("the zorb cat zorb qix");
    session.Start();
    core::Result<CheckStop> stop = session.Scan(lists);
    ASSERT_TRUE(stop.Ok());
    ASSERT_TRUE(stop->unknown.has_value());
    EXPECT_EQ(stop->unknown->start, 4u);
    auto learned = session.Learn(lists, "zorb");
    ASSERT_TRUE(learned.Ok());
    EXPECT_TRUE(learned->learned);
    EXPECT_NE(files.Get(spelling_test::kLearnedPath).find("zorb"), std::string::npos);
    stop = session.Scan(lists);
    ASSERT_TRUE(stop.Ok());
    ASSERT_TRUE(stop->unknown.has_value());
    EXPECT_EQ(stop->unknown->written, "qix");

    files.FailPath(spelling_test::kMainPath, FileError::DeviceIo);
    session.Recheck();
    stop = session.Scan(lists);
    ASSERT_FALSE(stop.Ok());
    EXPECT_EQ(stop.status().message.text, core::spelling_text::kSearchFailed);
    EXPECT_EQ(stop.status().message.title, "Error  57");
    EXPECT_EQ(session.Phase(), CheckPhase::Closed);
    EXPECT_FALSE(session.Done().has_value());
}

}  // namespace
