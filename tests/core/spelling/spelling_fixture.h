#pragma once

// A fixture with both word lists in memory, for the core's spelling tests.

#include <gtest/gtest.h>

#include "core/spelling/word_lists.h"
#include "platform/fake/fakes.h"
#include "word_list_bytes.h"

namespace spelling_test {

// A fixture with both lists in memory.
class WordListFixture : public ::testing::Test {
  protected:
    platform::FakePlatform fake;
    platform::MemoryFileSystem& files = fake.memoryFiles;

    void PutMain(const std::string& bytes) { files.Put(kMainPath, bytes); }
    void PutLearned(const std::string& bytes) { files.Put(kLearnedPath, bytes); }

    // Loads both lists; fails the test on a report.
    core::spelling::WordLists Load() {
        core::spelling::LoadOutcome outcome = core::spelling::LoadWordLists(files, kProgram, "");
        EXPECT_TRUE(outcome.reports.empty());
        EXPECT_TRUE(outcome.lists.has_value());
        return outcome.lists.value_or(core::spelling::WordLists{});
    }
};

}  // namespace spelling_test
