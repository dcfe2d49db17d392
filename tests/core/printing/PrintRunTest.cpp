/*
 * Prints small in-memory diaries through core::PrintEntries and checks which entry texts are
 * drawn, in what order, and how the job is closed. The fixture makes a fresh four-entry diary
 * before a test, Run() hands the session, the looks and the job to the printing code, and the
 * recording surface keeps the drawn texts with counts of ends and discards. A completed job is
 * expected to end the surface once, while a run stopped part-way must discard it. The date check
 * and the search question are tested without a diary.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/printing/messages.h"
#include "core/printing/print_run.h"
#include "core/storage/diary_ref.h"
#include "core/storage/messages.h"
#include "core/storage/storage_fixture.h"
#include "platform/fake/fake_printer.h"

namespace {

using platform::RecordingSurface;
using namespace storage_test;

// Printed() recognises titles by comparing with this text, so it must match the drawn title
// exactly or titles would be counted as entries.
const std::string kPrintedTitle = "The following has been printed from Ann Example's Diary:";

class PrintRun : public DiaryFixture {
  protected:
    void SetUp() override {
        // The entries sit in records 2 to 5, the numbering that Current() and Hits() use, so
        // record 3 is "second". That entry is the enciphered one, and finding its plain text among
        // the drawn texts proves it was deciphered.
        MakeDiary({{"03-01-1996", false, "first"},
                   {"03-10-1996", true, "second"},
                   {"03-15-1996", false, "third"},
                   {"03-20-1996", false, "fourth"}},
                  1000, {5, 17, 60});
    }

    core::Status Run(const core::PrintJob& job, platform::Progress& progress) {
        core::PrintLooks looks = core::LooksFromHeader(Header());
        return core::PrintEntries(fake.memoryFiles, core::DiaryRefOf(session), looks, job, surface,
                                  progress);
    }
    core::Status Run(const core::PrintJob& job) {
        platform::NoProgress none;
        return Run(job, none);
    }

    // The entry texts drawn, in order.
    std::vector<std::string> Printed() const {
        std::vector<std::string> out;
        for (const auto& d : surface.drawn) {
            // Searching backwards from position 0 is a starts-with test. An entry text beginning
            // with five asterisks would be dropped here too, so test entries must not start that
            // way.
            if (d.text != kPrintedTitle && d.text.rfind("*****", 0) != 0) out.push_back(d.text);
        }
        return out;
    }

    RecordingSurface surface;
};

struct Choice {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    core::PrintJob job;
    std::vector<std::string> printed;
};

class PrintChoice : public PrintRun, public ::testing::WithParamInterface<Choice> {};

TEST_P(PrintChoice, PrintsTheChosenEntriesAndFinishes) {
    core::Status status = Run(GetParam().job);
    ASSERT_TRUE(status.Ok());
    EXPECT_EQ(status.message.text, "Finished printing.");
    EXPECT_EQ(status.message.title, "Finished");
    EXPECT_EQ(status.message.icon, platform::Icon::Information);
    EXPECT_EQ(Printed(), GetParam().printed);
    EXPECT_EQ(surface.ends, 1);
    EXPECT_EQ(surface.discards, 0);
}

core::PrintJob FromTo(const char* from, const char* to) {
    core::PrintJob job;
    job.range = core::PrintRange::FromTo;
    job.from = from;
    job.to = to;
    return job;
}
core::PrintJob Current(long record) {
    core::PrintJob job;
    job.range = core::PrintRange::Current;
    job.currentRecord = record;
    return job;
}
core::PrintJob Hits(std::vector<long> hits) {
    core::PrintJob job;
    job.range = core::PrintRange::SearchResults;
    job.hits = std::move(hits);
    return job;
}

// A date range starts at the first entry dated on or after "from" and stops after the first entry
// dated on or after "to", which is still printed. From 03-05 to 03-12 therefore gives 03-10 and
// also 03-15. With "from" 03-16 and "to" 03-02 the start is 03-20, which already lies past "to",
// so that one entry is printed. Search hits keep their given order, and record 9, beyond the last
// record 5, is skipped without failing the run.
INSTANTIATE_TEST_SUITE_P(
    Rules, PrintChoice,
    ::testing::Values(
        Choice{"All", core::PrintJob{}, {"first", "second", "third", "fourth"}},
        Choice{"CurrentDeciphered", Current(3), {"second"}},
        Choice{"FromToBetweenEntries", FromTo("03-05-1996", "03-06-1996"), {"second"}},
        Choice{"ToNotAnEntryDate", FromTo("03-05-1996", "03-12-1996"), {"second", "third"}},
        Choice{"ToEqualsAnEntry", FromTo("03-01-1996", "03-15-1996"), {"first", "second", "third"}},
        Choice{"FromLaterThanTo", FromTo("03-16-1996", "03-02-1996"), {"fourth"}},
        Choice{"FromAfterEveryEntry", FromTo("04-01-1996", "04-02-1996"), {}},
        Choice{"ToAfterEveryEntry", FromTo("03-11-1996", "12-31-1999"), {"third", "fourth"}},
        Choice{"DatesWithBlanksAndSlashes", FromTo(" 3/10/1996 ", "3/10/1996"), {"second"}},
        Choice{"SearchResultsInHitOrder", Hits({5, 2, 3}), {"fourth", "first", "second"}},
        Choice{"SearchResultsOutsideDiarySkipped", Hits({9, 4}), {"third"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PrintRun, CancelBeforeAnEntryDiscardsTheWholeJob) {
    platform::FakeProgress progress;
    progress.CancelAt(2);
    core::Status status = Run(core::PrintJob{}, progress);
    EXPECT_TRUE(status.IsCancelled());
    EXPECT_EQ(status.message.text, "Printing canceled at your request.");
    EXPECT_EQ(status.message.title, "Printing Canceled");
    EXPECT_EQ(status.message.icon, platform::Icon::Information);
    EXPECT_EQ(Printed(), std::vector<std::string>{"first"});  // the entry begun is finished
    EXPECT_EQ(surface.discards, 1);
    EXPECT_EQ(surface.ends, 0);
}

TEST_F(PrintRun, DrawingFailureDiscardsAndSaysCantPrint) {
    surface.FailPrintAt(5);  // the second entry's first output
    core::Status status = Run(core::PrintJob{});
    EXPECT_EQ(status.kind, core::StatusKind::Failed);
    EXPECT_EQ(status.message.text, "An unexpected error has occured while trying to print.");
    EXPECT_EQ(status.message.title, "Can't print");
    EXPECT_EQ(status.message.icon, platform::Icon::Critical);
    EXPECT_EQ(surface.discards, 1);
    EXPECT_EQ(surface.ends, 0);
    EXPECT_EQ(Printed(), std::vector<std::string>{"first"});  // nothing after the failure
}

TEST_F(PrintRun, JobThatCannotBeSentIsNotReportedFinished) {
    // Drawing succeeds here and the closing step alone fails, so the final status has to depend on
    // the result of ending the job.
    surface.endResult = false;
    core::Status status = Run(core::PrintJob{});
    EXPECT_EQ(status.kind, core::StatusKind::Failed);
    EXPECT_EQ(status.message.title, "Can't print");
}

TEST_F(PrintRun, UnreadableDataFileEndsTheRunWithTheReadersMessage) {
    std::string bytes = File();
    fake.memoryFiles.Put(kDataPath, bytes.substr(0, 2500));  // records 4 and 5 cut off
    core::Status status = Run(core::PrintJob{});
    EXPECT_EQ(status.kind, core::StatusKind::Failed);
    // The reader's wording is left open; the run must give some text and must not claim to have
    // finished.
    EXPECT_FALSE(status.message.text.empty());
    EXPECT_NE(status.message.title, "Finished");
    EXPECT_EQ(surface.discards, 1);
    EXPECT_EQ(surface.ends, 0);
}

TEST_F(PrintRun, DateSpanIsFirstAndLastEntryAsStored) {
    core::Result<core::DateSpan> span =
        core::EntryDateSpan(fake.memoryFiles, core::DiaryRefOf(session));
    ASSERT_TRUE(span.Ok());
    EXPECT_EQ(span->first, "03-01-1996");
    EXPECT_EQ(span->last, "03-20-1996");
}

TEST_F(PrintRun, EmptyEntriesPrintNothingNotEvenATitle) {
    // Replaces the diary made by SetUp(). One entry is plain and one enciphered, so emptiness must
    // be noticed for both kinds.
    MakeDiary({{"03-01-1996", false, ""}, {"03-02-1996", true, ""}});
    core::Status status = Run(core::PrintJob{});
    EXPECT_TRUE(status.Ok());
    EXPECT_TRUE(surface.drawn.empty());
}

struct DateCheck {
    const char* from;
    const char* to;
    bool ok;
};

TEST(PrintDates, BothMustBeDates) {
    // Outer blanks and the form 3/6/1996 are accepted. The date 02-30-1996 has the right shape but
    // names no real day, and one bad date is enough to refuse the pair.
    const DateCheck cases[] = {{"03-05-1996", "03-06-1996", true},
                               {" 03-05-1996 ", "3/6/1996", true},
                               {"", "03-06-1996", false},
                               {"03-05-1996", "02-30-1996", false},
                               {"tomorrow", "03-06-1996", false}};
    for (const DateCheck& c : cases) {
        core::Status s = core::CheckPrintDates(c.from, c.to);
        EXPECT_EQ(s.Ok(), c.ok) << c.from << " / " << c.to;
        if (!c.ok) {
            EXPECT_EQ(s.kind, core::StatusKind::Refused);
            EXPECT_EQ(s.message.text, "Please enter valid date(s).");
            EXPECT_EQ(s.message.title, "Invalid Date(s)");
            EXPECT_EQ(s.message.icon, platform::Icon::Exclamation);
        }
    }
}

TEST(PrintDates, SearchQuestionCountsTheHits) {
    platform::Message m = core::print_text::SearchQuestion(3);
    EXPECT_EQ(m.text, "Print the results of this search (3 entries)?");
    EXPECT_EQ(m.title, "Print?");
    EXPECT_EQ(m.icon, platform::Icon::Question);
    EXPECT_EQ(m.buttons, platform::Buttons::YesNo);
}

}  // namespace
