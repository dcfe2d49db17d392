/*
 * Checks how the shell moves between a diary's entries, shows one and saves it, over a five-entry
 * diary in memory. GoToRecord reads a record and, when that succeeds, puts it into state.Shown;
 * SaveShownEntry writes new text back and moves LoadedText along once the write has succeeded.
 * EntryOnShowOf is checked on its own with hand-made records. The fixture sets the open slot by
 * hand, so no test here goes through the opening code, which could append a record for today.
 */
#include <gtest/gtest.h>

#include "core/shell/entry_controller.h"
#include "core/shell/open_diary.h"
#include "core/shell/shell_fixture.h"

namespace core::testing {
namespace {

using platform::FileError;

// A diary of five plain entries dated 06-0n-1996 (records 2 to 6), opened.
class EntryController : public ShellFixture {
  protected:
    void SetUp() override {
        std::vector<std::string> entries;
        // An entry is stored as ten characters of date, a "0" flag for plain text, then the text.
        // The two blanks at the end are there to be trimmed: record 2 comes back as "day 1".
        for (int d = 1; d <= 5; ++d) {
            const std::string date = "06-0" + std::to_string(d) + "-1996";
            entries.push_back(date + "0" + "day " + std::to_string(d) + "  ");
        }
        PutDiary("D0000001.qmd", NewHeader("Ann"), entries);
        // The scan has to follow PutDiary, because slot 1 below refers to the catalogue that the
        // scan fills.
        ASSERT_TRUE(ScanDiaries(session));
        state.OpenSlot = 1;
        state.Shown.ShownRecord = 6;
    }
};

TEST_F(EntryController, GoToRecordReadsKeepsWithinTheEntriesAndNamesIt) {
    struct Case {
        long asked;
        long shown;
    };
    // Record 1 is the header, so a request is pulled into the range 2 to 6: 1 and -5 give 2, 99
    // gives 6.
    for (const Case c : {Case{3, 3}, Case{1, 2}, Case{-5, 2}, Case{99, 6}}) {
        const EntryRead read = GoToRecord(session, c.asked);
        ASSERT_TRUE(read.Ok()) << c.asked;
        EXPECT_TRUE(read.notices.empty());
        const std::optional<EntryRecord>& entry = read.entry;
        EXPECT_EQ(entry->record, c.shown);
        // The day is one less than the record number: record 3 holds 06-02-1996 and "day 2".
        EXPECT_EQ(entry->head.date, "06-0" + std::to_string(c.shown - 1) + "-1996");
        EXPECT_EQ(state.Shown.ShownRecord, c.shown);
        EXPECT_EQ(state.Shown.LoadedText, "day " + std::to_string(c.shown - 1));
        EXPECT_EQ(state.Shown.EntryDate, entry->head.date);
    }
    EXPECT_TRUE(fakes.messages.Shown().empty());
}

TEST_F(EntryController, AFailedReadKeepsTheRecordOnShowAndTellsItsMessage) {
    ASSERT_TRUE(GoToRecord(session, 4).Ok());
    // Set after the first read, so that record 4 is already on show when the next read fails.
    Files().FailPath(std::string(kDir) + "D0000001.qmd", FileError::DeviceIo);
    const EntryRead failed = GoToRecord(session, 2);
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(state.Shown.ShownRecord, 4);
    // Told by the caller, which shows it as the window does.
    EXPECT_TRUE(fakes.messages.Shown().empty());
    WillShow();
    Tell(platform.messages, failed);
    ASSERT_EQ(fakes.messages.Shown().size(), 1u);
    EXPECT_EQ(fakes.messages.Shown()[0].text,
              "An unexpected error has occured while trying to access your diary. Your diary may "
              "be corrupted.");
}

TEST_F(EntryController, TheEntryOnShowIsTakenWholeFromTheRecordRead) {
    EntryOnShow shown =
        EntryOnShowOf(EntryRecord{3, EntryHead{"06-02-1996", true, '1'}, "  words  "});
    EXPECT_EQ(shown.ShownRecord, 3);
    EXPECT_EQ(shown.LoadedText, "words");
    EXPECT_TRUE(shown.EntryEnciphered);
    EXPECT_EQ(shown.EntryDate, "06-02-1996");
    // Text that is no calendar date is carried over unchanged.
    shown = EntryOnShowOf(EntryRecord{4, EntryHead{"XX-YY-ZZZZ", false, '0'}, ""});
    EXPECT_EQ(shown.ShownRecord, 4);
    EXPECT_EQ(shown.EntryDate, "XX-YY-ZZZZ");
    EXPECT_FALSE(shown.EntryEnciphered);
    EXPECT_EQ(shown.LoadedText, "");
}

// What the closing compares with is what the file holds: a save that did not
// reach the file leaves the text changed, so it is saved, or asked about,
// again instead of being taken for saved.
TEST_F(EntryController, OnlyASaveThatReachedTheFileChangesTheLoadedText) {
    ASSERT_TRUE(GoToRecord(session, 6).Ok());
    platform::NoProgress progress;
    Files().FailPath(std::string(kDir) + "D0000001.qmd", FileError::DiskFull);
    WillShow();
    EXPECT_FALSE(SaveShownEntry(session, "day 5 and more", progress).Ok());
    EXPECT_EQ(state.Shown.LoadedText, "day 5");
    Files().ClearFailures();
    EXPECT_TRUE(SaveShownEntry(session, "day 5 and more  ", progress).Ok());
    EXPECT_EQ(state.Shown.LoadedText, "day 5 and more");
    // Reads the entry again, so the match comes from the file and not from what the save left in
    // memory.
    ASSERT_TRUE(GoToRecord(session, 6).Ok());
    EXPECT_EQ(state.Shown.LoadedText, "day 5 and more");
}

}  // namespace
}  // namespace core::testing
