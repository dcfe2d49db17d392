/*
 * Exercises removing a diary in three steps: the password check, the confirming question and the
 * deletion. Diaries() writes the files and then scans them, because each step takes a slot number
 * in the catalogue that ScanDiaries fills. RemoveDiary changes the file store and the catalogue
 * together, so the tests look at both afterwards. The two failure tests fix its rule: the data
 * file decides whether the diary counts as gone, whatever becomes of its companions.
 */
#include <gtest/gtest.h>

#include "core/admin/remove_diary.h"
#include "core/shell/shell_fixture.h"

namespace core::testing {
namespace {

using platform::FileError;
using platform::Icon;

// Diary i takes the name at i - 1, so slot 3 belongs to "Cy" and Diaries() can be asked for four
// at most.
const char* const kNames[] = {"Ann", "Bob", "Cy", "Di"};

// Four diaries D0000001 to D0000004, each with every companion file and a
// backup copy.
class RemoveDiaryFixture : public ShellFixture {
  protected:
    void Diaries(int count, const std::string& password = "") {
        for (int i = 1; i <= count; ++i) {
            const std::string base = "D000000" + std::to_string(i) + ".";
            PutDiary(base + "qmd", NewHeader(kNames[i - 1], i == 1 ? password : ""));
            for (const char* ext : {"qmp", "qmk", "qmb", "dbk"})
                Files().Put(kDir + base + ext, base + ext);
        }
        ASSERT_TRUE(ScanDiaries(session));
    }
    bool Has(const std::string& name) { return Files().Exists(kDir + name); }
    std::string Owner(int slot) {
        std::string h = catalog.Slot(slot).header;
        return DiaryHeader(h).OwnerName();
    }
};

TEST_F(RemoveDiaryFixture, ThePasswordIsComparedTrimmedAndExactly) {
    Diaries(2, "Secret");
    struct Case {
        int slot;
        const char* typed;
        bool passes;
    };
    // Spaces around the typed text are dropped but case counts: "  Secret " opens slot 1 and
    // "secret" does not. Slot 2 was given no password, and typing "x" there is refused rather than
    // ignored.
    for (const Case& c :
         {Case{1, "Secret", true}, Case{1, "  Secret ", true}, Case{1, "secret", false},
          Case{1, "", false}, Case{2, "", true}, Case{2, "x", false}}) {
        Status s = CheckRemovePassword(catalog, c.slot, c.typed);
        EXPECT_EQ(s.Ok(), c.passes) << c.typed;
        if (s.Ok()) continue;
        EXPECT_EQ(s.message.text, "Invalid Password. Cannot Remove Diary.");
        EXPECT_EQ(s.message.title, "Invalid Password");
        EXPECT_EQ(s.message.icon, Icon::Critical);
    }
}

TEST_F(RemoveDiaryFixture, TheQuestionNamesTheOwner) {
    Diaries(2);
    const platform::Message q = RemoveQuestionFor(catalog, 2);
    EXPECT_EQ(q.text,
              "Are you sure you want to PERMANENTLY remove Bob's diary from your computer's hard "
              "drive?");
    EXPECT_EQ(q.title, "Are You Sure?");
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.buttons, platform::Buttons::YesNo);
}

TEST_F(RemoveDiaryFixture, RemovingSlotTwoOfFourDeletesItsFilesAndClosesUpTheCatalogue) {
    Diaries(4);
    // A seal file, put here after the start-up scan (which drops one beside
    // a classic diary).
    Files().Put(std::string(kDir) + "D0000002.qmv", "seal");
    // A neighbour's seal, to show that deletion goes by the removed diary's number and not by
    // extension alone.
    Files().Put(std::string(kDir) + "D0000001.qmv", "seal");
    ASSERT_TRUE(RemoveDiary(Files(), kDir, catalog, 2).Ok());
    for (const char* ext : {"qmd", "qmp", "qmk", "qmb", "qmv"})
        EXPECT_FALSE(Has(std::string("D0000002.") + ext)) << ext;
    // The backup copy outlives its diary and does not hold the number back: NextDataFileName below
    // still gives D0000002.
    EXPECT_TRUE(Has("D0000002.dbk"));
    for (const char* ext : {"qmd", "qmp", "qmk", "qmb", "dbk"}) {
        EXPECT_TRUE(Has(std::string("D0000001.") + ext));
        EXPECT_TRUE(Has(std::string("D0000004.") + ext));
    }
    EXPECT_TRUE(Has("D0000001.qmv"));
    ASSERT_EQ(catalog.count, 3);
    // Slots 3 and 4 each move down by one, file name and header together.
    EXPECT_EQ(catalog.Slot(2).fileName, "D0000003.qmd");
    EXPECT_EQ(Owner(2), "Cy");
    EXPECT_EQ(catalog.Slot(3).fileName, "D0000004.qmd");
    EXPECT_EQ(Owner(3), "Di");
    EXPECT_TRUE(catalog.Slot(4).fileName.empty());
    // The number is free for the next new diary.
    EXPECT_EQ(NextDataFileName(Files(), kDir), "D0000002.qmd");
}

TEST_F(RemoveDiaryFixture, RemovingTheOnlyDiaryWithoutCompanionsEmptiesTheCatalogue) {
    PutDiary("D0000001.qmd", NewHeader("Ann"));
    ASSERT_TRUE(ScanDiaries(session));
    // Companions that were never there do not count as a failed deletion.
    ASSERT_TRUE(RemoveDiary(Files(), kDir, catalog, 1).Ok());
    EXPECT_EQ(catalog.count, 0);
    EXPECT_TRUE(Files().List(kDir, "").empty());
}

TEST_F(RemoveDiaryFixture, ADataFileThatCannotBeDeletedKeepsTheWholeDiary) {
    Diaries(2);
    Files().FailPath(std::string(kDir) + "D0000001.qmd", FileError::PathFileAccess);
    // With the data file stuck, the companions must survive too, or the diary still in the
    // catalogue would have lost parts of itself.
    Status s = RemoveDiary(Files(), kDir, catalog, 1);
    EXPECT_EQ(s.kind, StatusKind::Failed);
    EXPECT_EQ(s.message.text,
              "A Disk/File Access Error has occured while trying to remove your diary. Diary may "
              "not be removed.");
    EXPECT_EQ(s.message.title, "Disk Error  75");
    EXPECT_EQ(s.message.icon, Icon::Critical);
    EXPECT_EQ(catalog.count, 2);
    for (const char* ext : {"qmd", "qmp", "qmk", "qmb"})
        EXPECT_TRUE(Has(std::string("D0000001.") + ext)) << ext;
}

TEST_F(RemoveDiaryFixture, ACompanionThatCannotBeDeletedStillTakesTheGoneDiaryOutOfTheCatalogue) {
    Diaries(2);
    Files().FailPath(std::string(kDir) + "D0000001.qmk", FileError::DeviceIo);
    // One stuck companion does not stop the others from going. The diary leaves the catalogue
    // although the status is Failed, since its data file no longer exists.
    Status s = RemoveDiary(Files(), kDir, catalog, 1);
    EXPECT_EQ(s.kind, StatusKind::Failed);
    EXPECT_EQ(s.message.title, "Disk Error  57");
    EXPECT_FALSE(Has("D0000001.qmd"));
    EXPECT_FALSE(Has("D0000001.qmp"));
    EXPECT_TRUE(Has("D0000001.qmk"));
    EXPECT_FALSE(Has("D0000001.qmb"));
    ASSERT_EQ(catalog.count, 1);
    EXPECT_EQ(Owner(1), "Bob");
}

}  // namespace
}  // namespace core::testing
