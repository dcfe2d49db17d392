// The note of scratch files outside the storage directory: what it still
// names after any prefix a kill may leave, and what the next start removes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/scratch_journal.h"
#include "platform/fake/fakes.h"

namespace {

using Paths = std::vector<std::string>;

TEST(ScratchJournal, NamesWhatWasRecordedAndNotYetGone) {
    struct Case {
        const char* name;
        std::string bytes;
        Paths pending;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one recorded", "12 +/out/x.dmy~\n", {"/out/x.dmy~"}},
        {"recorded and gone", "12 +/out/x.dmy~\n12 -/out/x.dmy~\n", {}},
        {"torn last line", "12 +/out/x.dmy~\n12 -/out/x.d", {"/out/x.dmy~"}},
        {"torn length", "12 +/out/x.dmy~\n1", {"/out/x.dmy~"}},
        {"line break in a path", "6 +/a\nb~\n", {"/a\nb~"}},
        {"foreign line ends the reading",
         "12 +/out/x.dmy~\nhello\n12 +/out/y.dmy~\n",
         {"/out/x.dmy~"}},
        {"two, the first gone", "6 +/a/b~\n6 +/a/c~\n6 -/a/b~\n", {"/a/c~"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::ScratchJournal::Pending(c.bytes), c.pending) << c.name;
}

// The start removes the scratch files still noted, and only files of the
// scratch names: a note naming a diary does not take it.
TEST(ScratchJournal, TheStartRemovesNotedScratchFilesOnlyThenTheNote) {
    platform::MemoryFileSystem files;
    files.AddDirectory("/store");
    files.AddDirectory("/out");
    files.Put("/out/dummyqmp.dmy", "half an export");
    files.Put("/out/D0000001.qmd", "a diary");
    files.Put("/out/D0000001.dbk~", "half a backup");
    core::ScratchJournal journal(files, "/store/");
    ASSERT_EQ(journal.Record("/out/dummyqmp.dmy"), platform::FileError::None);
    ASSERT_EQ(journal.Record("/out/D0000001.qmd"), platform::FileError::None);
    ASSERT_EQ(journal.Record("/out/D0000001.dbk~"), platform::FileError::None);
    ASSERT_EQ(journal.Record("/out/never-made.tmp"), platform::FileError::None);
    ASSERT_TRUE(files.Exists("/store/Scratch.qmj"));

    core::ScratchJournal::Sweep(files, "/store/");
    EXPECT_FALSE(files.Exists("/out/dummyqmp.dmy"));
    EXPECT_FALSE(files.Exists("/out/D0000001.dbk~"));
    EXPECT_TRUE(files.Exists("/out/D0000001.qmd"));
    EXPECT_FALSE(files.Exists("/store/Scratch.qmj"));
}

TEST(ScratchJournal, TheNoteGoesWhenItNamesNothingAndStaysWhileItDoes) {
    platform::MemoryFileSystem files;
    files.AddDirectory("/store");
    core::ScratchJournal journal(files, "/store");
    ASSERT_EQ(journal.Record("/prog/wlearn.tmp"), platform::FileError::None);
    ASSERT_EQ(journal.Record("/out/dummyqmp.dmy"), platform::FileError::None);
    journal.Forget("/prog/wlearn.tmp");
    ASSERT_TRUE(files.Exists("/store/Scratch.qmj"));
    EXPECT_EQ(core::ScratchJournal::Pending(files.Get("/store/Scratch.qmj")),
              Paths{"/out/dummyqmp.dmy"});
    journal.Forget("/out/dummyqmp.dmy");
    EXPECT_FALSE(files.Exists("/store/Scratch.qmj"));
    // Without a storage directory there is no note to keep.
    core::ScratchJournal nowhere(files, "/missing/");
    EXPECT_EQ(nowhere.Record("/out/dummyqmp.dmy"), platform::FileError::None);
    EXPECT_TRUE(files.AllPaths().empty());
}

}  // namespace
