/*
 * Checks how the diaries in a storage directory are found, repaired, listed and looked up. Most
 * tests put files into the fake file system, run ScanDiaries on the session, and then read the
 * catalogue it fills, whose slots count from 1. The list and lookup functions work on that
 * catalogue, so the scan must come first. File contents and names are checked as well, because a
 * scan may rename or remove leftovers but must not harm a diary.
 */
#include <gtest/gtest.h>

#include "core/shell/catalogue.h"
#include "core/shell/create_diary.h"
#include "core/shell/shell_fixture.h"
#include "core/shell/shell_rules.h"

namespace core::testing {
namespace {

class Catalogue : public ShellFixture {};

// The name fills gaps and does not follow the number of files: with 1 and 3 present the answer is
// 2, whereas a count plus one would give 3, which is taken.
TEST_F(Catalogue, NextDataFileNameTakesTheLowestFreeNumber) {
    EXPECT_EQ(NextDataFileName(Files(), kDir), "D0000001.qmd");
    PutDiary("D0000001.qmd", NewHeader("Ann"));
    PutDiary("D0000003.qmd", NewHeader("Cid"));
    EXPECT_EQ(NextDataFileName(Files(), kDir), "D0000002.qmd");
    PutDiary("D0000002.qmd", NewHeader("Bea"));
    EXPECT_EQ(NextDataFileName(Files(), kDir), "D0000004.qmd");
}

TEST_F(Catalogue, ScanCataloguesValidHeadersInDirectoryOrder) {
    PutDiary("D0000001.qmd", NewHeader("Ann"));
    // A header whose date format is "m-d-yyyy" deciphers to 696 characters: valid.
    std::string shortFormat = NewHeader("Bea");
    // DiaryHeader works on the string it is given, so this changes shortFormat itself. The date
    // format is the last field and 20 characters wide in a new header; eight characters in its
    // place give 708 - 20 + 8 = 696.
    DiaryHeader(shortFormat).SetDateFormat("m-d-yyyy");
    ASSERT_EQ(shortFormat.size(), 696u);
    PutDiary("D0000002.qmd", shortFormat);
    // 691 characters: not valid, left out and left alone.
    PutDiary("D0000003.qmd", NewHeader("Cid").substr(0, 691));
    PutDiary("D0000004.qmd", NewHeader("Dot"));

    ASSERT_TRUE(ScanDiaries(session));
    ASSERT_EQ(catalog.count, 3);
    EXPECT_EQ(catalog.Slot(1).fileName, "D0000001.qmd");
    EXPECT_EQ(catalog.Slot(2).fileName, "D0000002.qmd");
    EXPECT_EQ(catalog.Slot(3).fileName, "D0000004.qmd");
    EXPECT_EQ(DiaryHeader(catalog.Slot(3).header).OwnerName(), "Dot");
    EXPECT_EQ(catalog.Slot(2).header.size(), 696u);
    // The rejected file must keep its own name and not be left under the .qm1 name that an
    // interrupted scan leaves behind.
    EXPECT_TRUE(Files().Exists(std::string(kDir) + "D0000003.qmd"));
    EXPECT_FALSE(Files().Exists(std::string(kDir) + "D0000003.qm1"));
}

TEST_F(Catalogue, ScanSkipsDamagedFilesWithoutChangingThem) {
    PutDiary("D0000001.qmd", NewHeader("Ann"));
    Files().Put(std::string(kDir) + "D0000002.qmd", "");
    // Read as a record length, low byte first, the two leading bytes say 65535, far more than the
    // seven characters that follow.
    Files().Put(std::string(kDir) + "D0000003.qmd", std::string("\xff\xff", 2) + "garbage");
    // Here the same reading gives 7 * 256 + 7 = 1799, which fits into the 3000 bytes, so length
    // alone does not rule the file out.
    Files().Put(std::string(kDir) + "D0000004.qmd", std::string(3000, '\x07'));
    // Compares the whole file system before and after, which would also show a file that was
    // added, renamed or removed.
    const auto before = Files().Files();

    ASSERT_TRUE(ScanDiaries(session));
    EXPECT_EQ(catalog.count, 1);
    EXPECT_EQ(Files().Files(), before);
}

// The .qm1 file stands alone, so the scan can give it back its .qmd name and catalogue it in the
// same pass.
TEST_F(Catalogue, ScanRepairsNamesOfAnInterruptedScan) {
    PutDiary("D0000003.qm1", NewHeader("Cid"));
    ASSERT_TRUE(ScanDiaries(session));
    ASSERT_EQ(catalog.count, 1);
    EXPECT_EQ(catalog.Slot(1).fileName, "D0000003.qmd");
    EXPECT_TRUE(Files().Exists(std::string(kDir) + "D0000003.qmd"));
    EXPECT_FALSE(Files().Exists(std::string(kDir) + "D0000003.qm1"));
}

// With both names present, the rename would destroy a diary. The data file is catalogued with its
// bytes unchanged, and the other file stays on disk but takes no slot.
TEST_F(Catalogue, ScanRepairNeverReplacesAnExistingDataFile) {
    PutDiary("D0000003.qmd", NewHeader("Ann"));
    PutDiary("D0000003.qm1", NewHeader("Bea"));
    const std::string kept = Files().Get(std::string(kDir) + "D0000003.qmd");
    ASSERT_TRUE(ScanDiaries(session));
    ASSERT_EQ(catalog.count, 1);
    EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).OwnerName(), "Ann");
    EXPECT_EQ(Files().Get(std::string(kDir) + "D0000003.qmd"), kept);
    EXPECT_TRUE(Files().Exists(std::string(kDir) + "D0000003.qm1"));
}

TEST_F(Catalogue, ScanRepairsBothLeftoversOfAGrowth) {
    // Beside its data file: an unfinished growth, removed; the old diary stays.
    PutDiary("D0000001.qmd", NewHeader("Ann"));
    PutDiary("D0000001.adj", NewHeader("Ann grown"));
    // Without its data file: the finished new file, renamed into place.
    PutDiary("D0000002.adj", NewHeader("Bea"));

    ASSERT_TRUE(ScanDiaries(session));
    ASSERT_EQ(catalog.count, 2);
    EXPECT_FALSE(Files().Exists(std::string(kDir) + "D0000001.adj"));
    EXPECT_FALSE(Files().Exists(std::string(kDir) + "D0000002.adj"));
    // "Ann" and not "Ann grown" shows that the old file was kept and the unfinished one was not
    // moved over it.
    EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).OwnerName(), "Ann");
    EXPECT_EQ(catalog.Slot(2).fileName, "D0000002.qmd");
    EXPECT_EQ(DiaryHeader(catalog.Slot(2).header).OwnerName(), "Bea");
}

// Zero padding keeps the names equally long, so their alphabetical order is also their numeric
// order. The 51st diary gets no slot, but its file remains.
TEST_F(Catalogue, ScanKeepsAtMostFiftyDiaries) {
    for (int i = 1; i <= 51; ++i) {
        PutDiary("D" + ZeroPad(i, 7) + ".qmd", NewHeader("Owner " + std::to_string(i)));
    }
    ASSERT_TRUE(ScanDiaries(session));
    EXPECT_EQ(catalog.count, kMaxDiaries);
    EXPECT_EQ(catalog.Slot(50).fileName, "D0000050.qmd");
    EXPECT_TRUE(Files().Exists(std::string(kDir) + "D0000051.qmd"));
}

// A missing directory makes the scan return false; damaged files, as tested above, do not.
TEST_F(Catalogue, ScanFailsOnlyWithoutAStorageDirectory) {
    state.StorageDir = "/nowhere/";
    EXPECT_FALSE(ScanDiaries(session));
    EXPECT_EQ(catalog.count, 0);
}

TEST_F(Catalogue, ListRowsCarryOwnerSlotAndMarks) {
    std::string header = NewHeader("Mary Jones");
    DiaryHeader(header).Set(field::LastUsedMark, "1");
    // The 41 empty entries take records 2 to 42, so the list shows the last record number less one
    // for the header, padded to five digits: 00041.
    PutDiary("D0000002.qmd", header,
             std::vector<std::string>(41, ""));  // LastRecord 42: 41 entries
    ASSERT_TRUE(ScanDiaries(session));
    ASSERT_EQ(catalog.count, 1);

    const OpenListRow open = OpenListRowOf(catalog, 1);
    EXPECT_EQ(open.owner, "Mary Jones");
    EXPECT_EQ(open.slot, 1);
    EXPECT_TRUE(open.lastUsed);

    EXPECT_EQ(DiaryListItem(catalog, 1), "D0000002.qmd   -   00041   -   Mary Jones");
}

// "ann" in slot 2 and "Ann" in slot 3 are equal without case, so they must stay in that order. A
// sort that minded case would put the capital first and reverse them. The marked diary is
// therefore in row 1, and an empty list gives -1, because 0 is a valid row.
TEST_F(Catalogue, OpenListSortsWithoutCaseAndPreselectsTheLastUsed) {
    std::string annHeader = NewHeader("Ann");
    DiaryHeader(annHeader).Set(field::LastUsedMark, "1");
    PutDiary("D0000001.qmd", NewHeader("bea"));
    PutDiary("D0000002.qmd", NewHeader("ann"));
    PutDiary("D0000003.qmd", annHeader);
    ASSERT_TRUE(ScanDiaries(session));
    const std::vector<OpenListRow> rows = SortedOpenList(catalog);
    ASSERT_EQ(rows.size(), 3u);
    // Same names keep the catalogue's order; the slot travels with the row.
    EXPECT_LT(rows[0].slot, rows[1].slot);
    EXPECT_EQ(rows[2].owner, "bea");
    const int marked = rows[0].lastUsed ? 0 : 1;
    EXPECT_EQ(rows[marked].slot, FindDiary(catalog, "D0000003.qmd"));
    EXPECT_EQ(PreselectedRow(rows), marked);
    // The first row is preselected anyway.
    EXPECT_EQ(PreselectedRow({rows[marked], rows[2]}), 0);
    EXPECT_EQ(PreselectedRow({}), -1);
}

// Slots start at 1, which leaves 0 free to mean that nothing was found. An empty name also gives
// 0.
TEST_F(Catalogue, FindDiaryByOwnerIgnoringCaseAndBlanksOrByFileName) {
    PutDiary("D0000001.qmd", NewHeader("Ann Lee"));
    PutDiary("D0000002.qmd", NewHeader("Bea"));
    ASSERT_TRUE(ScanDiaries(session));
    EXPECT_EQ(FindDiary(catalog, "  ann LEE "), 1);
    EXPECT_EQ(FindDiary(catalog, "BEA"), 2);
    EXPECT_EQ(FindDiary(catalog, "D0000002.qmd"), 2);
    EXPECT_EQ(FindDiary(catalog, "Cid"), 0);
    EXPECT_EQ(FindDiary(catalog, ""), 0);
}

// The first call finds no setting, returns the default with a closing slash and stores it in that
// form. A directory set without the slash gets one on return, so a file name can be appended
// directly.
TEST_F(Catalogue, StorageDirComesFromSettingsElseTheDefaultWhichIsSaved) {
    const std::string data = "/home/user/.local/share/LarkspireQuillmark";
    EXPECT_EQ(StorageDirFromSettings(fakes.settings, data),
              "/home/user/.local/share/LarkspireQuillmark/");
    EXPECT_EQ(fakes.settings.Get("FileAccess", "Directory", ""),
              "/home/user/.local/share/LarkspireQuillmark/");
    fakes.settings.Set("FileAccess", "Directory", "/diaries");
    EXPECT_EQ(StorageDirFromSettings(fakes.settings, data), "/diaries/");
}

}  // namespace
}  // namespace core::testing
