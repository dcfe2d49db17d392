#include <gtest/gtest.h>

#include "core/common/status.h"

namespace core::testing {
namespace {

using platform::FileError;

Status Refused() { return Status::Refusal(1, platform::Message{"no", "No"}); }
Status Failed(FileError e) { return Status::Failure(1, e, platform::Message{"broken", "Error"}); }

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
        Status kept;
        for (const Status& step : c.steps) KeepGraver(kept, step);
        EXPECT_EQ(kept.kind, c.kept) << c.name;
        EXPECT_EQ(kept.error, c.error) << c.name;
    }
}

TEST(StatusDeathTest, TheValueOfAFailedResultCannotBeUsed) {
    const Result<int> failed = Failed(FileError::DiskFull);
    EXPECT_DEATH((void)*failed, "the value of a failed result was used");
    const Result<int> done = 7;
    EXPECT_EQ(*done, 7);
}

}  // namespace
}  // namespace core::testing
