/*
 * Checks how one Status is weighed against another, how its reason code is compared, and how a
 * failed file operation is put into words. The weighing and message tests are tables: each row is
 * run through KeepGraver or FileFailureMessage, and the row's name is printed when a check fails.
 * Refused and Failed build the statuses, so a refusal carries SaveWhy::Refused and a failure
 * carries SaveWhy::Broken with the given file error. The last test checks that a Result made from
 * a failed Status ends the process when its value is read.
 */
#include <gtest/gtest.h>

#include "core/common/status.h"

namespace core::testing {
namespace {

using platform::FileError;

// Two subsystems' reasons with the same numbers.
enum class SaveWhy { Refused = 1, Broken = 2 };
enum class FindWhy { NoWord = 1, Broken = 2 };

Status Refused() { return Status::Refusal(SaveWhy::Refused, platform::Message{"no", "No"}); }
Status Failed(FileError e) {
    return Status::Failure(SaveWhy::Broken, e, platform::Message{"broken", "Error"});
}

TEST(StatusTest, TheGraverStatusIsKeptAndTheEarlierOfEqualWeight) {
    struct Case {
        const char* name;
        std::vector<Status> steps;
        StatusKind kept;
        FileError error;
    };
    const std::vector<Case> cases = {
        {"nothing went wrong",
         {Status::Success(), Status::Success()},
         StatusKind::Ok,
         FileError::None},
        {"a refusal outweighs success",
         {Status::Success(), Refused()},
         StatusKind::Refused,
         FileError::None},
        {"a failure outweighs a refusal",
         {Refused(), Failed(FileError::DiskFull)},
         StatusKind::Failed,
         FileError::DiskFull},
        {"a later refusal does not hide a failure",
         {Failed(FileError::DiskFull), Refused()},
         StatusKind::Failed,
         FileError::DiskFull},
        {"the first of two failures",
         {Failed(FileError::DiskNotReady), Failed(FileError::DiskFull)},
         StatusKind::Failed,
         FileError::DiskNotReady},
        {"a cancel is nothing to report", {Status::Cancel()}, StatusKind::Ok, FileError::None},
    };
    for (const Case& c : cases) {
        // Each row starts from a default Status, which must weigh no more than a success. If
        // KeepGraver also replaced on equal weight, the row with two failures would end with
        // DiskFull and not with DiskNotReady.
        Status kept;
        for (const Status& step : c.steps) KeepGraver(kept, step);
        EXPECT_EQ(kept.kind, c.kept) << c.name;
        EXPECT_EQ(kept.error, c.error) << c.name;
    }
}

TEST(StatusTest, AReasonIsOnlyItsOwnSubsystems) {
    const Status saved = Failed(FileError::DiskFull);
    EXPECT_TRUE(saved.code == SaveWhy::Broken);
    EXPECT_FALSE(saved.code == FindWhy::Broken) << "the same number of another subsystem";
    EXPECT_FALSE(saved.code == SaveWhy::Refused);
    // As gives the reason back only when the enum type matches, so the 2 stored from SaveWhy comes
    // out as nullopt when asked for as a FindWhy, although FindWhy has a 2 as well.
    EXPECT_EQ(saved.code.As<SaveWhy>(), SaveWhy::Broken);
    EXPECT_EQ(saved.code.As<FindWhy>(), std::nullopt);
    EXPECT_TRUE(Status::Success().code.None());
    EXPECT_FALSE(Status::Success().code == SaveWhy::Refused);
    EXPECT_EQ(Status::Success().code.As<SaveWhy>(), std::nullopt);
}

TEST(StatusTest, AFailedFileOperationSaysWhatItsOperationSays) {
    const Text full{"Full for saving.", "Cannot Save", platform::Icon::Exclamation};
    const FailureTexts all{full, failure_text::kNotReady, "Something else."};
    // With the first two texts left empty, DiskFull and DiskNotReady fall through to the third
    // text and take a numbered title, such as "Error  61".
    const FailureTexts othersOnly{{}, {}, "Something else."};
    struct Case {
        const char* name;
        const FailureTexts& texts;
        FileError error;
        std::string text, title;
        platform::Icon icon;
    };
    const std::vector<Case> cases = {
        {"a full disk", all, FileError::DiskFull, "Full for saving.", "Cannot Save",
         platform::Icon::Exclamation},
        {"a drive not ready", all, FileError::DiskNotReady,
         "Disk not ready. Please correct problem.", "Disk Not Ready", platform::Icon::Critical},
        {"anything else is numbered", all, FileError::PathFileAccess, "Something else.",
         "Error  75", platform::Icon::Critical},
        {"no text of its own for a full disk", othersOnly, FileError::DiskFull, "Something else.",
         "Error  61", platform::Icon::Critical},
        {"no text of its own for a drive", othersOnly, FileError::DiskNotReady, "Something else.",
         "Error  71", platform::Icon::Critical},
    };
    for (const Case& c : cases) {
        const platform::Message m = FileFailureMessage(c.error, c.texts);
        EXPECT_EQ(m.text, c.text) << c.name;
        EXPECT_EQ(m.title, c.title) << c.name;
        EXPECT_EQ(m.icon, c.icon) << c.name;
    }
}

TEST(StatusDeathTest, TheValueOfAFailedResultCannotBeUsed) {
    const Result<int> failed = Failed(FileError::DiskFull);
    // EXPECT_DEATH runs the statement in a child process, so this test lives on to check the good
    // result below.
    EXPECT_DEATH((void)*failed, "the value of a failed result was used");
    const Result<int> done = 7;
    EXPECT_EQ(*done, 7);
}

}  // namespace
}  // namespace core::testing
