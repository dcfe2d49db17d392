/*
 * Holds the in-memory fakes of the platform services to their promises, because tests built on
 * them are worth no more than the fakes are. Scripted answers, refusals or failures are set up
 * first, the service is then used through its ordinary calls, and what it recorded or stored is
 * compared with what was done. Where a fake must itself fail a test, that failure is caught and
 * checked by its text. The memory file system is tried here for injected failures.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/fake/fakes.h"
#include "platform/file_error_printer.h"

namespace platform {
namespace {

using std::chrono::day;
using std::chrono::year;
using std::chrono::year_month_day;

year_month_day Ymd(int y, unsigned m, unsigned d) {
    return year_month_day{year{y}, std::chrono::month{m}, day{d}};
}

const Message kQuestion{"Save changes?", "Save", Icon::Question, Buttons::YesNoCancel};
const Message kNote{"Finished printing.", "Print", Icon::Information, Buttons::Ok};

// ---- message boxes

TEST(FakeMessageBoxes, AnswersInScriptedOrderAndRecordsEveryBox) {
    FakeMessageBoxes boxes;
    boxes.WillAnswer(Answer::No);
    boxes.WillAnswer(Answer::Cancel);
    EXPECT_EQ(boxes.Show(kQuestion), Answer::No);
    EXPECT_EQ(boxes.Show(kNote), Answer::Cancel);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0], kQuestion);
    EXPECT_EQ(boxes.Shown()[1], kNote);
    boxes.Clear();
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(FakeMessageBoxes, UnexpectedBoxFailsTheTest) {
    // The macro wants exactly one non-fatal failure whose text contains the given words, and keeps
    // it from failing this test. The boxes live inside the block so that a failure raised when
    // they are destroyed is caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeMessageBoxes boxes;
            boxes.Show(Message{"Surprise", "Oops", Icon::Critical, Buttons::Ok});
        },
        "unexpected message box: \"Oops\": Surprise");
}

TEST(FakeMessageBoxes, BoxBeyondTheScriptFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            FakeMessageBoxes boxes;
            boxes.WillAnswer(Answer::Yes);
            boxes.Show(kQuestion);
            boxes.Show(kNote);
        },
        "unexpected message box");
}

TEST(FakeMessageBoxes, UnusedScriptedAnswerFailsTheTest) {
    // Two answers are queued and one box is shown, so one is left over. The complaint comes when
    // the object goes out of scope, which is why it has to be declared inside the block.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeMessageBoxes boxes;
            boxes.WillAnswer(Answer::Yes);
            boxes.WillAnswer(Answer::No);
            boxes.Show(kQuestion);
        },
        "1 scripted answer(s) never used");
}

TEST(FakeMessageBoxes, NoticesMayComeUnscriptedButQuestionsMayNot) {
    FakeMessageBoxes boxes;
    // Lets through boxes whose sole button is Ok; a box that offers a choice still fails the test
    // unless it is scripted.
    boxes.AnswerUnexpectedNotices();
    EXPECT_EQ(boxes.Show(kNote), Answer::Ok);
    for (Buttons question : {Buttons::OkCancel, Buttons::YesNo, Buttons::YesNoCancel}) {
        EXPECT_NONFATAL_FAILURE(boxes.Show(Message{"Save?", "Save", Icon::Question, question}),
                                "unexpected message box: \"Save\"");
    }
    // One notice and three questions: a box that fails the test is recorded too.
    EXPECT_EQ(boxes.Shown().size(), 4u);
}

struct DefaultAnswer {
    const char* name;
    Buttons buttons;
    Answer expected;
};

class FakeMessageBoxesAllowed : public ::testing::TestWithParam<DefaultAnswer> {};

// The answer given without a script is the first button of the set, so YesNo gives Yes and
// OkCancel gives Ok.
TEST_P(FakeMessageBoxesAllowed, AnswerWithTheFirstButtonAndStillRecord) {
    FakeMessageBoxes boxes;
    boxes.AnswerUnexpected();
    Message m{"text", "title", Icon::Exclamation, GetParam().buttons};
    EXPECT_EQ(boxes.Show(m), GetParam().expected);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0], m);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FakeMessageBoxesAllowed,
                         ::testing::Values(DefaultAnswer{"Ok", Buttons::Ok, Answer::Ok},
                                           DefaultAnswer{"OkCancel", Buttons::OkCancel, Answer::Ok},
                                           DefaultAnswer{"YesNo", Buttons::YesNo, Answer::Yes},
                                           DefaultAnswer{"YesNoCancel", Buttons::YesNoCancel,
                                                         Answer::Yes}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FakeMessageBoxes, ScriptedAnswerWinsOverTheAllowance) {
    FakeMessageBoxes boxes;
    boxes.AnswerUnexpected();
    boxes.WillAnswer(Answer::Cancel);
    // The queue is looked at first. Once its one answer is used up the allowance takes over, and
    // YesNoCancel gives Yes.
    EXPECT_EQ(boxes.Show(kQuestion), Answer::Cancel);
    EXPECT_EQ(boxes.Show(kQuestion), Answer::Yes);
}

// ---- clock

TEST(FakeClock, MovesOnlyWhenAdvancedAcrossMonthsAndYears) {
    FakeClock clock(Ymd(2026, 12, 30));
    EXPECT_EQ(clock.Today(), Ymd(2026, 12, 30));
    EXPECT_EQ(clock.Today(), Ymd(2026, 12, 30));
    clock.Advance();
    EXPECT_EQ(clock.Today(), Ymd(2026, 12, 31));
    clock.Advance(1);
    EXPECT_EQ(clock.Today(), Ymd(2027, 1, 1));
    // From January 1, 30 days reach January 31, 28 more reach February 28 and one more March 1, as
    // 2027 has no leap day.
    clock.Advance(59);
    EXPECT_EQ(clock.Today(), Ymd(2027, 3, 1));
    clock.Advance(-1);
    EXPECT_EQ(clock.Today(), Ymd(2027, 2, 28));
}

TEST(FakeClock, SettingTheDateCountsAndCanBeRefused) {
    FakeClock clock(Ymd(2026, 12, 16));
    EXPECT_EQ(clock.SetToday(Ymd(2024, 2, 29)), DateSetting::Done);
    EXPECT_EQ(clock.Today(), Ymd(2024, 2, 29));
    clock.RefuseSetting(DateSetting::NotPermitted);
    EXPECT_EQ(clock.SetToday(Ymd(2030, 1, 1)), DateSetting::NotPermitted);
    EXPECT_EQ(clock.Today(), Ymd(2024, 2, 29));
    // The refused call counts too.
    EXPECT_EQ(clock.SetCalls(), 2);
}

// ---- settings, random numbers, drives, help, progress

TEST(FakeSettingsStore, KeepsTextsBySectionAndKeyWithFallback) {
    FakeSettingsStore settings;
    EXPECT_EQ(settings.Get("Form", "Top", "Default"), "Default");
    EXPECT_FALSE(settings.Has("Form", "Top"));
    settings.Set("Form", "Top", "1200");
    settings.Set("FileAccess", "Top", "elsewhere");
    EXPECT_EQ(settings.Get("Form", "Top", "Default"), "1200");
    EXPECT_EQ(settings.Get("FileAccess", "Top", ""), "elsewhere");
    EXPECT_TRUE(settings.Has("Form", "Top"));
    // An empty text is a stored value and so wins over the fallback. It overwrites the old entry,
    // so two entries remain in the end.
    settings.Set("Form", "Top", "");
    EXPECT_EQ(settings.Get("Form", "Top", "Default"), "");
    EXPECT_EQ(settings.Values().size(), 2u);
}

TEST(FakeSettingsStore, AStoreThatFailsWritesKeepsWhatItHad) {
    FakeSettingsStore settings;
    EXPECT_TRUE(settings.Set("FileAccess", "Directory", "/old/"));
    // From here Set reports false and changes nothing: the old value stays readable and a new key
    // does not appear.
    settings.FailWrites();
    EXPECT_FALSE(settings.Set("FileAccess", "Directory", "/new/"));
    EXPECT_FALSE(settings.Set("Form", "Top", "1200"));
    EXPECT_EQ(settings.Get("FileAccess", "Directory", ""), "/old/");
    EXPECT_FALSE(settings.Has("Form", "Top"));
}

TEST(FakeRandom, GivesScriptedNumbersThenStaysInRangeAndRepeatsBySeed) {
    FakeRandom random(7);
    random.WillDraw(42);
    random.WillDraw(-3);
    // Scripted numbers are handed out as they are, even outside the requested range.
    EXPECT_EQ(random.Draw(0, 1), 42);
    EXPECT_EQ(random.Draw(0, 1), -3);
    FakeRandom twin(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 500; ++i) {
        int v = random.Draw(5, 9);
        // The twin has the same seed and no script, so equal draws also show that the two scripted
        // numbers used up nothing of the generator's sequence.
        EXPECT_EQ(v, twin.Draw(5, 9));
        ASSERT_GE(v, 5);
        ASSERT_LE(v, 9);
        // Both ends of the range must turn up, which shows that the bounds are inclusive.
        sawLow = sawLow || v == 5;
        sawHigh = sawHigh || v == 9;
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(FakeDrives, DriveIsReadyOnlyWhileInserted) {
    FakeDrives drives;
    // The output text must keep its old value when the drive is not ready.
    std::string dir = "unchanged";
    EXPECT_EQ(drives.Directory("A:", dir), FileError::DiskNotReady);
    EXPECT_EQ(dir, "unchanged");
    drives.Insert("A:", "/media/floppy/");
    EXPECT_EQ(drives.Directory("A:", dir), FileError::None);
    EXPECT_EQ(dir, "/media/floppy/");
    EXPECT_EQ(drives.Directory("B:", dir), FileError::DiskNotReady);
    drives.Eject("A:");
    EXPECT_EQ(drives.Directory("A:", dir), FileError::DiskNotReady);
}

TEST(FakeHelpViewer, RecordsEachCallInOrder) {
    FakeHelpViewer help;
    help.ShowContents("/p/QMarker2.hlp");
    // An empty search word leaves the recorded entry ending in a colon.
    help.Search("/p/QMarker2.hlp", "");
    help.HelpOnHelp();
    help.ShowTopic("/p/QMarker2.hlp", "backup-floppy");
    EXPECT_EQ(help.Calls(), (std::vector<std::string>{"contents:/p/QMarker2.hlp",
                                                      "search:/p/QMarker2.hlp:", "helponhelp",
                                                      "topic:/p/QMarker2.hlp:backup-floppy"}));
}

TEST(FakeProgress, RecordsStepsAndRequestsCancelFromTheGivenValue) {
    FakeProgress progress;
    progress.CancelAt(3);
    // Start itself records the first value, 1, ahead of the two steps.
    progress.Start(1, 5, 1);
    EXPECT_TRUE(progress.Visible());
    EXPECT_EQ(progress.Minimum(), 1);
    EXPECT_EQ(progress.Maximum(), 5);
    progress.Step(2);
    EXPECT_FALSE(progress.CancelRequested());
    progress.Step(3);
    EXPECT_TRUE(progress.CancelRequested());
    progress.Finish();
    EXPECT_FALSE(progress.Visible());
    EXPECT_EQ(progress.Steps(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(progress.Starts(), 1);
    EXPECT_EQ(progress.Finishes(), 1);
}

// ---- memory files: failure injection (the behaviour shared with the real
// file system is in FileSystemContractTest)

class MemoryFiles : public ::testing::Test {
  protected:
    void SetUp() override { fs.AddDirectory("/d"); }

    // Opens for reading and writing, which makes a missing file, and closes even after a failed
    // write. The write's error is returned ahead of the one from closing, since it came first.
    FileError Write(const std::string& path, std::uint64_t offset, const std::string& bytes) {
        std::unique_ptr<ByteFile> f;
        FileError e = fs.Open(path, OpenMode::ReadWrite, f);
        if (e != FileError::None) return e;
        e = f->WriteAt(offset, bytes.data(), bytes.size());
        FileError c = f->Close();
        return e != FileError::None ? e : c;
    }

    MemoryFileSystem fs;
};

TEST_F(MemoryFiles, WriteThatCrossesTheBudgetWritesWhatFitsThenFails) {
    fs.FailWritesAfter(6);
    EXPECT_EQ(Write("/d/a", 0, "abcd"), FileError::None);
    // Of the budget of 6 bytes 4 are gone, so "ef" still fits and "gh" is lost. With nothing left,
    // the next write leaves the file as it was.
    EXPECT_EQ(Write("/d/a", 4, "efgh"), FileError::DiskFull);
    EXPECT_EQ(fs.Get("/d/a"), "abcdef");
    EXPECT_EQ(Write("/d/a", 6, "x"), FileError::DiskFull);
    EXPECT_EQ(fs.Get("/d/a"), "abcdef");
    fs.ClearFailures();
    EXPECT_EQ(Write("/d/a", 6, "gh"), FileError::None);
    EXPECT_EQ(fs.Get("/d/a"), "abcdefgh");
}

TEST_F(MemoryFiles, BudgetFailureCarriesTheChosenErrorAndCoversCopies) {
    fs.Put("/d/src", "0123456789");
    fs.FailWritesAfter(4, FileError::DiskNotReady);
    // The target keeps the 4 bytes that fitted: a failed copy leaves a partial file behind.
    EXPECT_EQ(fs.Copy("/d/src", "/d/dst"), FileError::DiskNotReady);
    EXPECT_EQ(fs.Get("/d/dst"), "0123");
}

TEST_F(MemoryFiles, FailedPathFailsEveryOperationOnIt) {
    fs.Put("/d/a", "x");
    // The failure applies to the path at either end of a rename or copy. Get looks past it, so the
    // contents can still be checked while the failure is on.
    fs.FailPath("/d/a", FileError::PathFileAccess);
    std::unique_ptr<ByteFile> f;
    EXPECT_EQ(fs.Open("/d/a", OpenMode::Read, f), FileError::PathFileAccess);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(fs.Remove("/d/a"), FileError::PathFileAccess);
    EXPECT_EQ(fs.Rename("/d/a", "/d/b"), FileError::PathFileAccess);
    EXPECT_EQ(fs.Copy("/d/a", "/d/b"), FileError::PathFileAccess);
    fs.Put("/d/c", "y");
    EXPECT_EQ(fs.Rename("/d/c", "/d/a"), FileError::PathFileAccess);
    EXPECT_EQ(fs.Copy("/d/c", "/d/a"), FileError::PathFileAccess);
    EXPECT_EQ(fs.Get("/d/a"), "x");
    EXPECT_EQ(fs.Get("/d/c"), "y");
    fs.ClearFailures();
    EXPECT_EQ(fs.Remove("/d/a"), FileError::None);
}

TEST_F(MemoryFiles, FileOpenedForReadingRefusesWritesAndClosedFileRefusesAll) {
    fs.Put("/d/a", "abc");
    std::unique_ptr<ByteFile> f;
    ASSERT_EQ(fs.Open("/d/a", OpenMode::Read, f), FileError::None);
    EXPECT_EQ(f->WriteAt(0, "x", 1), FileError::PathFileAccess);
    EXPECT_EQ(fs.Get("/d/a"), "abc");
    ASSERT_EQ(f->Close(), FileError::None);
    char buf[3];
    // Starts at 9 to show that a refused read sets the count to 0.
    std::size_t got = 9;
    EXPECT_NE(f->ReadAt(0, buf, 3, got), FileError::None);
    EXPECT_EQ(got, 0u);
}

TEST_F(MemoryFiles, CurrentDirectoryIsADirectory) {
    fs.SetCurrentDirectory("/home/anne");
    EXPECT_EQ(fs.CurrentDirectory(), "/home/anne");
    // Naming a current directory also makes it exist, and a final slash makes no difference.
    EXPECT_TRUE(fs.IsDirectory("/home/anne/"));
}

}  // namespace
}  // namespace platform
