/*
 * Follows a diary through opening and closing on in-memory files, checking the session state, the
 * catalogue's header and the stored bytes. Opening compares the newest entry's date with today's
 * and appends a record for a new day; closing drops that record if it stayed empty, marks the
 * diary as last used, stores the window placement and makes the backup. Opening hands messages
 * back as notices or in its status, while a failed backup on closing shows its own box.
 * OpenDiaryFiles works on the slot already in state.OpenSlot; OpenDiary sets slot and keys itself.
 */
#include <gtest/gtest.h>

#include "core/shell/close_diary.h"
#include "core/shell/messages.h"
#include "core/shell/open_diary.h"
#include "core/shell/shell_fixture.h"
#include "core/storage/diary_ref.h"

namespace core::testing {
namespace {

using platform::FileError;
using platform::Icon;

// One diary, D0000001.qmd, in slot 1, with plain entries of the given dates.
class OpenClose : public ShellFixture {
  protected:
    // The scan must follow PutDiary, as OpenSlot 1 refers to the catalogue it fills; a test with a
    // second diary writes that file before calling this. The n-th date lands in record n + 1,
    // behind the header, and PutDiary sets the header's last record to match: two dates give
    // "00003".
    void Diary(const std::vector<std::string>& entryDates, std::string header = NewHeader("Ann")) {
        std::vector<std::string> entries;
        for (const std::string& d : entryDates) entries.push_back(d + "0" + "text of " + d);
        PutDiary("D0000001.qmd", header, entries);
        ASSERT_TRUE(ScanDiaries(session));
        state.OpenSlot = 1;
    }
    // The header as the catalogue holds it in memory. StoredHeader reads it from the file instead,
    // so checking both shows whether a change was made in each place.
    std::string Header() { return catalog.Slot(1).header; }
    std::string Header(int slot) { return catalog.Slot(slot).header; }
};

TEST(Passwords, PromptAnswersLowerCaseTrimmedAndMatchesAnyCapitals) {
    EXPECT_EQ(PromptAnswer("  SeCrEt "), std::optional<std::string>("secret"));
    // Blanks alone trim to nothing and count as no answer, which is nullopt and not an empty
    // string.
    EXPECT_EQ(PromptAnswer("   "), std::nullopt);
    EXPECT_EQ(PromptAnswer(""), std::nullopt);
    // The stored password may carry padding blanks and either side may use other capitals, but the
    // remaining characters must match in full.
    EXPECT_TRUE(PasswordOpens("Secret         ", "sECRET"));
    EXPECT_FALSE(PasswordOpens("Secret", "Secrets"));
    // An empty answer fails against a set password and matches an empty one.
    EXPECT_FALSE(PasswordOpens("Secret", ""));
    EXPECT_TRUE(PasswordOpens("", ""));
    // An empty answer once stood for Cancel as the text "Cancel": it must
    // never open a diary whose password is that word.
    EXPECT_FALSE(PasswordOpens("Cancel", "  "));
    EXPECT_TRUE(PasswordOpens("Cancel", "cancel"));
}

TEST_F(OpenClose, ANewDiaryGetsExactlyOneRecordForToday) {
    // With no entries the header's last record is 1, so the record for today becomes record 2.
    Diary({});
    const OpenedDiary opened = OpenDiaryFiles(session);
    ASSERT_TRUE(opened.Ok());
    EXPECT_EQ(DiaryRefOf(session).lastRecord, 2);
    EXPECT_EQ(state.Shown.ShownRecord, 2);
    EXPECT_EQ(state.NewestEntryDate, Today());
    EXPECT_EQ(Field(Header(), field::LastRecord), "00002");
    EXPECT_EQ(Field(StoredHeader("D0000001.qmd"), field::LastRecord), "00002");
    // Date, the EncryptEntries flag "1", 987 blanks.
    EXPECT_EQ(StoredRecord("D0000001.qmd", 1000, 2), Today() + "1" + std::string(987, ' '));
    // The header record and one entry record of 1000 bytes each, so nothing more was appended.
    EXPECT_EQ(Files().Get(std::string(kDir) + "D0000001.qmd").size(), 2000u);
    EXPECT_EQ(opened.entry->record, 2);
    EXPECT_EQ(opened.entry->head.date, Today());
    EXPECT_TRUE(opened.entry->head.enciphered);
    EXPECT_EQ(opened.entry->text, "");
    EXPECT_TRUE(fakes.messages.Shown().empty());
}

TEST_F(OpenClose, NewestEntryOfYesterdayGetsTodayAppended) {
    // These are records 2 and 3. The day between them has no entry and gets none: today alone is
    // added, as record 4.
    Diary({DayFromToday(-3), DayFromToday(-1)});
    ASSERT_TRUE(OpenDiaryFiles(session).Ok());
    EXPECT_EQ(DiaryRefOf(session).lastRecord, 4);
    EXPECT_EQ(state.Shown.ShownRecord, 4);
    EXPECT_EQ(state.NewestEntryDate, Today());
    EXPECT_EQ(Field(StoredHeader("D0000001.qmd"), field::LastRecord), "00004");
    EXPECT_EQ(Trim(StoredRecord("D0000001.qmd", 1000, 4)), Today() + "1");
}

TEST_F(OpenClose, NewestEntryOfTodayIsShownAsItIs) {
    Diary({DayFromToday(-1), Today()});
    // A snapshot of the files, compared again at the end: when today's entry exists, opening must
    // write nothing.
    const auto before = Files().Files();
    const OpenedDiary opened = OpenDiaryFiles(session);
    ASSERT_TRUE(opened.Ok());
    EXPECT_EQ(DiaryRefOf(session).lastRecord, 3);
    EXPECT_EQ(opened.entry->record, 3);
    EXPECT_EQ(opened.entry->head.date, Today());
    EXPECT_FALSE(opened.entry->head.enciphered);
    EXPECT_EQ(opened.entry->text, "text of " + Today());
    EXPECT_EQ(Files().Files(), before);
}

TEST_F(OpenClose, NewestEntryOfTomorrowGivesTheClockMessageAndNoRecord) {
    Diary({Today(), DayFromToday(1)});
    const OpenedDiary opened = OpenDiaryFiles(session);
    ASSERT_TRUE(opened.Ok());
    EXPECT_EQ(DiaryRefOf(session).lastRecord, 3);
    EXPECT_EQ(state.NewestEntryDate, DayFromToday(1));
    // A notice for the caller to tell: the open goes on.
    EXPECT_TRUE(fakes.messages.Shown().empty());
    ASSERT_EQ(opened.notices.size(), 1u);
    const platform::Message& told = opened.notices[0];
    EXPECT_EQ(told.text,
              "Your computer's system date is " + Today() + ". The last date in your diary is " +
                  DayFromToday(1) +
                  ".\r\n\r\nBecause the last date in your diary is later than today's date, "
                  "(according to your computer), Quillmark will not create a new entry date in "
                  "your diary.");
    EXPECT_EQ(told.title, "Computer's Clock Incorrect");
    EXPECT_EQ(told.icon, Icon::Exclamation);
    // The count still covers the header and two entries, so no record was added for today.
    EXPECT_EQ(Field(StoredHeader("D0000001.qmd"), field::LastRecord), "00003");
}

TEST_F(OpenClose, DamagedHeaderCannotOpenAndLeavesTheFileAlone) {
    std::string header = NewHeader("Ann");
    Diary({DayFromToday(-1)}, header);
    // This changes the catalogue's copy after the scan. The file itself stays intact, so the
    // comparison at the end can show that the refused open wrote nothing.
    DiaryHeader(catalog.Slot(1).header).SetLastRecord(500);  // past the file's end
    const auto before = Files().Files();
    const OpenedDiary opened = OpenDiaryFiles(session);
    ASSERT_FALSE(opened.Ok());
    // A refused open gives up the slot, which Diary() had set to 1.
    EXPECT_EQ(state.OpenSlot, 0);
    EXPECT_TRUE(opened.notices.empty());
    const platform::Message& told = opened.status.message;
    EXPECT_EQ(told.text,
              "An unexpected error has occured while trying to open your diary file. File may "
              "be corrupted. (Make sure that you've not made it a 'Read Only' file.");
    EXPECT_EQ(told.title, "Cannot Open");
    EXPECT_EQ(told.icon, Icon::Critical);
    EXPECT_EQ(Files().Files(), before);
}

TEST_F(OpenClose, OpeningTakesTheSlotAndKeysOnlyWhenTheDiaryOpens) {
    Diary({Today()});
    // Diary() chose slot 1. It is cleared here so that the slot seen below can come from OpenDiary
    // alone.
    state.OpenSlot = 0;
    const auto keys = std::make_shared<const seal::SealKeys>();

    // A slot outside the catalogue: nothing is read, nothing is told.
    const OpenedDiary outside = OpenDiary(session, 2, keys);
    EXPECT_FALSE(outside.Ok());
    EXPECT_FALSE(outside.status.HasMessage());
    EXPECT_EQ(state.OpenSlot, 0);
    EXPECT_EQ(state.Seal, nullptr);

    ASSERT_TRUE(OpenDiary(session, 1, keys).Ok());
    EXPECT_EQ(state.OpenSlot, 1);
    // This compares shared pointers, so the session must hold this very key object and not a copy
    // of it.
    EXPECT_EQ(state.Seal, keys);

    // A diary that cannot open leaves no keys behind for the next one.
    DiaryHeader(catalog.Slot(1).header).SetLastRecord(500);
    // The successful open above left slot and keys set, so the refusal has to clear both and not
    // merely leave them alone.
    const OpenedDiary refused = OpenDiary(session, 1, keys);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(state.OpenSlot, 0);
    EXPECT_EQ(state.Seal, nullptr);
    EXPECT_EQ(refused.status.message.title, "Cannot Open");
}

// One row: the file error to inject, and the message text and title expected for it.
struct AppendFailure {
    const char* name;
    FileError error;
    const char* text;
    const char* title;
};

// The diary helpers come from OpenClose and the row from WithParamInterface. TestWithParam would
// bring in a second ::testing::Test base.
class AppendTodayFailure : public OpenClose, public ::testing::WithParamInterface<AppendFailure> {};

TEST_P(AppendTodayFailure, IsReportedAndTheNewestEntryStays) {
    Diary({DayFromToday(-1)});
    // Writes fail from the first one on while reads still work, so the diary opens and the append
    // for today is what goes wrong.
    Files().FailWritesAfter(0, GetParam().error);
    const OpenedDiary opened = OpenDiaryFiles(session);
    ASSERT_TRUE(opened.Ok());
    EXPECT_EQ(DiaryRefOf(session).lastRecord, 2);
    EXPECT_EQ(state.Shown.ShownRecord, 2);
    EXPECT_EQ(state.NewestEntryDate, DayFromToday(-1));
    ASSERT_EQ(opened.notices.size(), 1u);
    const platform::Message& told = opened.notices[0];
    EXPECT_EQ(told.text, GetParam().text);
    EXPECT_EQ(told.title, GetParam().title);
    EXPECT_EQ(told.icon, Icon::Critical);
    EXPECT_EQ(told.buttons, platform::Buttons::Ok);
    // The header in memory must not run ahead of the file: a last record of 3 would point at a
    // record that was not written.
    EXPECT_EQ(Field(Header(), field::LastRecord), "00002");
}

// The lambda turns each row's name into part of the test's name, so the names must be unique and
// hold no blanks. Texts and titles are compared whole, including the two blanks in "Error  57".
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendTodayFailure,
    ::testing::Values(
        AppendFailure{"DiskFull", FileError::DiskFull,
                      "You are out of disk space; cannot create new entry date. Make room on "
                      "your disk.",
                      "Cannot Create New Date"},
        AppendFailure{"NotReady", FileError::DiskNotReady,
                      "Disk not ready. Please correct problem.", "Disk Not Ready"},
        AppendFailure{"Other", FileError::DeviceIo,
                      "An unexpected error has occured while creating a new entry date in your "
                      "diary. File may be corrupted.",
                      "Error  57"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(OpenClose, ClosingDropsAnEmptyNewestEntryMarksLastUsedAndBacksUp) {
    std::string other = NewHeader("Bea");
    // The other diary starts with the mark, so closing this one has to take it away there.
    DiaryHeader(other).Set(field::LastUsedMark, "1");
    // Written before Diary(), whose scan then finds both files and gives this one slot 2.
    PutDiary("D0000002.qmd", other);
    Diary({DayFromToday(-1)});
    ASSERT_EQ(catalog.count, 2);
    ASSERT_TRUE(OpenDiaryFiles(session).Ok());
    // Record 2 is yesterday's entry and record 3 the blank one just appended for today.
    ASSERT_EQ(DiaryRefOf(session).lastRecord, 3);

    EXPECT_TRUE(CloseDiaryFiles(session, nullptr).Ok());
    EXPECT_EQ(state.OpenSlot, 0);
    EXPECT_EQ(state.Shown.ShownRecord, 0);
    // The empty entry is dropped by lowering the last record from 3 to 2, in the catalogue and in
    // the file.
    EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).LastRecord(), 2);
    const std::string stored = StoredHeader("D0000001.qmd");
    EXPECT_EQ(Field(stored, field::LastRecord), "00002");
    EXPECT_EQ(Field(stored, field::LastUsedMark), "1");
    EXPECT_EQ(Field(StoredHeader("D0000002.qmd"), field::LastUsedMark), "0");
    EXPECT_EQ(Field(Header(2), field::LastUsedMark), "0");
    // The dropped record stays in the file for the next new day.
    EXPECT_EQ(Trim(StoredRecord("D0000001.qmd", 1000, 3)), Today() + "1");
    // Equal bytes mean that the copy was made after the header was rewritten; an earlier copy
    // would still say last record 3.
    EXPECT_EQ(Files().Get(std::string(kDir) + "D0000001.dbk"),
              Files().Get(std::string(kDir) + "D0000001.qmd"));
    EXPECT_FALSE(Files().Exists(std::string(kDir) + "D0000002.dbk"));
}

TEST_F(OpenClose, ClosingKeepsAnEntryWithTextAndStoresPlacementRightAligned) {
    Diary({Today()});
    ASSERT_TRUE(OpenDiaryFiles(session).Ok());
    // The order is top, left, height, width, state. The first four are stored four characters
    // wide: 120 becomes " 120", while 12000 and 19200 do not fit and are stored as 9999.
    const Placement window{120, -60, 12000, 19200, 2};
    EXPECT_TRUE(CloseDiaryFiles(session, &window).Ok());
    EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).LastRecord(), 2);
    const std::string stored = StoredHeader("D0000001.qmd");
    EXPECT_EQ(Field(stored, field::LastRecord), "00002");
    EXPECT_EQ(Field(stored, field::MainTop), " 120");
    EXPECT_EQ(Field(stored, field::MainLeft), " -60");
    EXPECT_EQ(Field(stored, field::MainHeight), "9999");
    EXPECT_EQ(Field(stored, field::MainWidth), "9999");
    EXPECT_EQ(Field(stored, field::MainWindowState), "2");
}

TEST_F(OpenClose, ClosingLeavesPlacementAndBackupWhenSwitchedOff) {
    std::string header = NewHeader("Ann");
    DiaryHeader h(header);
    // A new header has both switches on, as the closing tests above rely on, so they are turned
    // off before the file is written.
    h.Set(field::SaveScreenOnExit, "0");
    h.Set(field::AutoBackupOnExit, "0");
    Diary({Today()}, header);
    ASSERT_TRUE(OpenDiaryFiles(session).Ok());
    // Taken after the open and before the close, so a difference in these 16 characters could come
    // only from closing.
    const std::string placementBefore = Header().substr(500, 16);
    const Placement window{1, 2, 3, 4, 0};
    EXPECT_TRUE(CloseDiaryFiles(session, &window).Ok());
    EXPECT_EQ(StoredHeader("D0000001.qmd").substr(500, 16), placementBefore);
    EXPECT_FALSE(Files().Exists(std::string(kDir) + "D0000001.dbk"));
}

TEST_F(OpenClose, FailedBackupOnClosingIsReported) {
    Diary({Today()});
    ASSERT_TRUE(OpenDiaryFiles(session).Ok());
    // Only the backup's path fails; the header can still be written to the diary file.
    Files().FailPath(std::string(kDir) + "D0000001.dbk", FileError::DiskFull);
    // Closing shows this box itself, so the answer must be scripted before the call.
    WillShow();
    const Status closed = CloseDiaryFiles(session, nullptr);
    EXPECT_EQ(closed.kind, StatusKind::Failed);
    EXPECT_EQ(closed.error, FileError::DiskFull);
    // The diary counts as closed even though the status reports the failed backup.
    EXPECT_EQ(state.OpenSlot, 0);
    ASSERT_EQ(fakes.messages.Shown().size(), 1u);
    EXPECT_EQ(fakes.messages.Shown()[0].text,
              "Disk Access Error occured while trying to backup your diary file. Not backed-up.");
    EXPECT_EQ(fakes.messages.Shown()[0].title, "Error On Backup");
    EXPECT_EQ(fakes.messages.Shown()[0].icon, Icon::Critical);
    EXPECT_EQ(Field(StoredHeader("D0000001.qmd"), field::LastUsedMark), "1");
}

}  // namespace
}  // namespace core::testing
