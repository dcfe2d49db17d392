/*
 * Exercises saving the diary entry on show, from trimming and enciphering its text to writing the
 * record and then the header, and the rebuild that follows when the text outgrows the record
 * length. Tests build a diary in a fake file system, set the shown record, date and cipher flag in
 * the session state, call SaveShown, then compare raw records, deciphered entries, the header,
 * messages, progress and clipboard. Failures are injected between building the diary and saving
 * it, so the state from before the save can serve as the baseline. One test repeats the growth on
 * real files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/storage/entry_access.h"
#include "core/storage/messages.h"
#include "core/storage/save_entry.h"
#include "storage_fixture.h"

namespace {

using platform::FileError;
using namespace storage_test;
namespace msg = core::storage_messages;

// Path of the temporary file that a growth fills before it is renamed over the data file. Tests
// check that it is gone afterwards, whether the growth succeeded or failed.
const std::string kAdjPath = std::string(kDir) + "D0000001.adj";

// Shared helpers for the save tests. A stored record is a ten-character date, one cipher flag
// digit and the text, which makes 11 characters before the text. It is padded with blanks to the
// record length minus 2.
class SaveEntry : public DiaryFixture {
  protected:
    // A diary of three entries; the newest (record 4) is on show.
    void MakeThree(int recordLength = 1000, const std::vector<int>& key = {}) {
        // The header takes record 1, so these entries land in records 2, 3 and 4. The flag differs
        // between them so that a rebuild has both kinds to carry over.
        MakeDiary({{"06-01-1996", true, "first entry"},
                   {"06-02-1996", false, "second entry"},
                   {"06-03-1996", true, "third entry"}},
                  recordLength, key);
        Show(4, "06-03-1996", 1);
    }
    // Sets the session state directly, without going through the display code. SaveShown takes its
    // target record, the date and the cipher flag from here, so the date must match the record or
    // the save would change it.
    void Show(long record, const std::string& date, int enciphered) {
        state.Shown.ShownRecord = record;
        state.Shown.EntryDate = date;
        state.Shown.EntryEnciphered = enciphered;
    }
    // Gives date, flag digit and deciphered text as one string, for example "06-01-19961first
    // entry". StoredRecord, by contrast, shows the characters as they lie in the file.
    std::string ReadBack(long record) { return ReadWhole(record); }
    // Every record 1..LastRecord fills the record length exactly.
    void ExpectEveryRecordFills(int recordLength) {
        // A failed ASSERT leaves just this helper, not the calling test. It keeps the loop below
        // from cutting records out of a file of the wrong size.
        ASSERT_EQ(File().size(),
                  static_cast<std::size_t>(recordLength) * static_cast<std::size_t>(LastRecord()));
        for (long r = 1; r <= LastRecord(); ++r) {
            EXPECT_EQ(StoredRecord(r, recordLength).size(),
                      static_cast<std::size_t>(recordLength - 2))
                << "record " << r;
        }
    }

    // Passed to each save; it counts starts and finishes, so zero starts shows that no rebuild was
    // attempted.
    platform::FakeProgress progress;
};

TEST_F(SaveEntry, WritesThePlainRecordPaddedAndTheHeader) {
    MakeThree();
    Show(3, "06-02-1996", 0);
    ASSERT_TRUE(SaveShown(session, "  changed words  ", progress));
    // The outer blanks of the typed text are gone and the record is filled to 998 characters,
    // which is the length of 1000 less 2.
    EXPECT_EQ(StoredRecord(3, 1000), core::PadRight("06-02-19960changed words", 998));
    EXPECT_EQ(core::DiaryHeader(Header()).LastRecord(), 4);
    // The header is read back from the data file as well, since the session's copy alone would not
    // prove that the save wrote it.
    std::string onDisk = HeaderOnDisk();
    EXPECT_EQ(core::DiaryHeader(onDisk).Raw(core::field::LastRecord), "00004");
    // The neighbours on both sides must survive, which would catch a write at a wrong offset or of
    // a wrong length.
    EXPECT_EQ(ReadBack(2), "06-01-19961first entry");
    EXPECT_EQ(ReadBack(4), "06-03-19961third entry");
    EXPECT_EQ(progress.Starts(), 0);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

TEST_F(SaveEntry, EnciphersWhenTheFlagIsOneAndReadsBack) {
    MakeThree(1000, {7, 33, 60, 1});
    ASSERT_TRUE(SaveShown(session, "Dear diary,\r\nrain again.", progress));
    std::string stored = StoredRecord(4, 1000);
    // Date and flag stay readable even in an enciphered record; the key applies from character 12
    // on. Readers need the flag before they can decide whether to decipher.
    EXPECT_EQ(stored.substr(0, 11), "06-03-19961");
    EXPECT_NE(stored.substr(11, 11), "Dear diary,");
    EXPECT_EQ(ReadBack(4), "06-03-19961Dear diary,\r\nrain again.");
    EXPECT_EQ(state.Shown.EntryEnciphered, true);

    Show(4, "06-03-1996", 0);  // the details dialog switched ciphering off
    ASSERT_TRUE(SaveShown(session, "Dear diary,", progress));
    // The same record goes from enciphered to plain although the diary still has its key: the flag
    // decides, not the key. The 22 characters are 11 of head and 11 of text.
    EXPECT_EQ(StoredRecord(4, 1000).substr(0, 22), "06-03-19960Dear diary,");
}

// Control characters at the ends that the key would turn into blanks.
struct EdgeText {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // letters and digits only. The other parameter structs use their name the same way.
    const char* name;
    // Key values are added to the character codes, the first value to the first character of the
    // text.
    std::vector<int> key;
    std::string text;
    // Differs from the text where a control character at an end is dropped; a line break inside
    // the text must be kept.
    std::string readBack;
};
class SaveEntryEdges : public SaveEntry, public ::testing::WithParamInterface<EdgeText> {};

TEST_P(SaveEntryEdges, EncipheredTextReadsBackAsWritten) {
    MakeThree(1000, GetParam().key);
    ASSERT_TRUE(SaveShown(session, GetParam().text, progress));
    EXPECT_EQ(ReadBack(4), "06-03-19961" + GetParam().readBack);
    EXPECT_TRUE(fake.messages.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SaveEntryEdges,
    ::testing::Values(EdgeText{"LeadingLf", {22}, "\nHello there", "Hello there"},
                      EdgeText{"LeadingCrLf", {19, 22}, "\r\nHello", "Hello"},
                      EdgeText{"LeadingTab", {23}, "\tHello", "Hello"},
                      EdgeText{"TrailingCrLf", {1, 1, 1, 19, 22}, "abc\r\n", "abc"},
                      EdgeText{"InsideLineBreak", {1, 1, 19, 22}, "ab\r\ncd", "ab\r\ncd"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SaveEntry, StoredTextThatBeginsWithABlankIsNotCutShort) {
    // An older writer stored "\nHi" under key value 22: the LF became a blank.
    MakeDiary({}, 1000, {22, 1, 1});
    // With key values 22, 1, 1 the text "\nHi" is stored as a blank, "I" and "j". A reader that
    // trimmed before deciphering would lose the blank, and "I" would then meet 22 instead of 1,
    // garbling the rest.
    std::string record = "06-01-19961" + std::string(" ") + "Ij";
    // The record is appended to the file by hand because a save would drop the leading line feed.
    // The diary holds just its header until then, so this becomes record 2 and the last record
    // number has to be raised to match.
    fake.memoryFiles.Put(kDataPath, File() + RecordBytes(record, 1000));
    SetLastRecord(2);
    EXPECT_EQ(ReadBack(2), "06-01-19961\nHi");
}

struct FitCase {
    const char* name;
    std::size_t textChars;
    int recordLength;  // after the save: the record text's length + 80 + 2 when grown
};
class SaveEntryFit : public SaveEntry, public ::testing::WithParamInterface<FitCase> {};

TEST_P(SaveEntryFit, GrowsOnlyWhenTheRecordTextIsTooLong) {
    MakeThree();
    Show(3, "06-02-1996", 0);
    std::string text(GetParam().textChars, 'w');
    ASSERT_TRUE(SaveShown(session, text, progress));
    EXPECT_EQ(ReadBack(3), "06-02-19960" + text);
    // A progress display starts only when the file is rebuilt, so the count tells a plain save
    // from a growth.
    EXPECT_EQ(progress.Starts(), GetParam().recordLength == 1000 ? 0 : 1);
    EXPECT_EQ(RecordLength(), GetParam().recordLength);
    ExpectEveryRecordFills(GetParam().recordLength);
}

INSTANTIATE_TEST_SUITE_P(Edges, SaveEntryFit,
                         ::testing::Values(FitCase{"Empty", 0, 1000},
                                           FitCase{"ExactFit", 998 - 11, 1000},
                                           FitCase{"OneOver", 998 - 11 + 1, 999 + 82},
                                           FitCase{"TwoOver", 998 - 11 + 2, 1000 + 82}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SaveEntry, GrowthRebuildsEveryRecordWithTheNewLength) {
    MakeThree(1000, {3, 9});
    // 989 characters plus the 11 before them make 1000, so the new record length is 1000 + 80 + 2
    // = 1082.
    const std::string text(989, 'x');  // record text 1000 characters
    ASSERT_TRUE(SaveShown(session, text, progress));

    // The header field is five characters wide and filled with a blank on the right. Checking the
    // raw text as well as the number guards that layout.
    EXPECT_EQ(core::DiaryHeader(Header()).Raw(core::field::RecordLength), "1082 ");
    std::string onDisk = HeaderOnDisk();
    EXPECT_EQ(core::DiaryHeader(onDisk).Raw(core::field::RecordLength), "1082 ");
    EXPECT_EQ(RecordLength(), 1082);
    ExpectEveryRecordFills(1082);
    // Records 2 and 3 were copied by the rebuild, and record 4 was written by the save that
    // followed. Reading all three shows that enciphered text still matches its key positions after
    // the move.
    EXPECT_EQ(ReadBack(2), "06-01-19961first entry");
    EXPECT_EQ(ReadBack(3), "06-02-19960second entry");
    EXPECT_EQ(ReadBack(4), "06-03-19961" + text);
    EXPECT_FALSE(fake.memoryFiles.Exists(kAdjPath));

    EXPECT_EQ(progress.Starts(), 1);
    EXPECT_EQ(progress.Minimum(), 1);
    EXPECT_EQ(progress.Maximum(), 4);
    EXPECT_EQ(progress.Steps(), (std::vector<int>{1, 1, 2, 3, 4}));
    EXPECT_EQ(progress.Finishes(), 1);
    EXPECT_FALSE(progress.Visible());
    EXPECT_TRUE(fake.messages.Shown().empty());
}

// A rebuild copies records up to the header's last record number, not up to the end of the old
// file. The size check therefore expects three records of 1293 bytes, and the dropped fourth one
// disappears.
TEST_F(SaveEntry, EmptyRecordsAndRecordsAfterLastRecordAfterGrowth) {
    MakeDiary(
        {{"06-01-1996", false, ""}, {"06-02-1996", false, "x"}, {"06-03-1996", false, "left"}});
    SetLastRecord(3);  // record 4 was dropped: not copied
    Show(2, "06-01-1996", 0);
    ASSERT_TRUE(SaveShown(session, std::string(1200, 'y'), progress));
    const int length = 11 + 1200 + 80 + 2;
    ExpectEveryRecordFills(length);
    EXPECT_EQ(StoredRecord(3, length), core::PadRight("06-02-19960x", length - 2));
}

// The record length stops at 32756 instead of gaining the usual 80 spare characters. Text that
// still fits is stored after one growth; one character more finds the length already at its limit,
// and the save is refused with the file untouched.
TEST_F(SaveEntry, LongestEntryGrowsOnceThenIsRefused) {
    MakeThree();
    Show(3, "06-02-1996", 0);
    const std::string longest(core::kMaxRecordText - 11, 'L');
    ASSERT_TRUE(SaveShown(session, longest, progress));
    EXPECT_EQ(RecordLength(), 32756);
    EXPECT_EQ(core::DiaryHeader(Header()).Raw(core::field::RecordLength), "32756");
    EXPECT_EQ(ReadBack(3), "06-02-19960" + longest);

    const std::string before = File();
    fake.messages.AnswerUnexpected();
    EXPECT_FALSE(SaveShown(session, longest + "!", progress));
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(
        fake.messages.Shown()[0],
        (platform::Message{"Diary already configured to the proposed setting. Can't adjust.",
                           "Can't Adjust", platform::Icon::Exclamation, platform::Buttons::Ok}));
    EXPECT_EQ(File(), before);
    EXPECT_FALSE(progress.Visible());
    // Whether or not the refused attempt opened the progress display, each start must be matched
    // by a finish, or the display would stay on screen.
    EXPECT_EQ(progress.Starts(), progress.Finishes());
}

// Even 40000 characters trigger a growth first, so the file is rebuilt at 32756 although the entry
// cannot be stored. The refusal comes afterwards, is shown once, and leaves record 3 with its old
// text.
TEST_F(SaveEntry, TooLongForANewDiaryGrowsToTheLimitAndIsRefusedOnce) {
    MakeThree();
    Show(3, "06-02-1996", 0);
    fake.messages.AnswerUnexpected();
    EXPECT_FALSE(SaveShown(session, std::string(40000, 'L'), progress));
    EXPECT_EQ(RecordLength(), 32756);
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0].title, "Can't Adjust");
    EXPECT_EQ(ReadBack(3), "06-02-19960second entry");
    ExpectEveryRecordFills(32756);
}

TEST_F(SaveEntry, GrowRecordLengthRefusesOrReportsDamageDirectly) {
    MakeThree(1082);
    const std::string before = File();
    fake.messages.AnswerUnexpected();
    // Shows the returned status the way a caller would, because GrowRecordLength hands its message
    // back instead of displaying it.
    auto grow = [&](int n, const std::string& text) {
        core::Status s = core::GrowRecordLength(session, n, text, progress);
        core::ShowIfAny(fake.messages, s);
        return s.kind;
    };
    // Asking for the current length is refused just like asking for a smaller one; only a larger
    // request can go ahead.
    EXPECT_EQ(grow(1082, "entry"), core::StatusKind::Refused);
    EXPECT_EQ(grow(1000, "entry"), core::StatusKind::Refused);
    EXPECT_EQ(fake.clipboard.Text(), "");  // a refusal keeps the clipboard
    // Changes the session's copy of the header, not the file. A length of 99999 must be reported
    // as damage: 2000 is smaller, so a comparison made first would give a plain refusal instead.
    core::DiaryHeader(Header()).Set(core::field::RecordLength, "99999");
    EXPECT_EQ(grow(2000, " entry "), core::StatusKind::Failed);
    // A failure rescues the entry to the clipboard, with its outer blanks trimmed. The refusals
    // above left the clipboard empty.
    EXPECT_EQ(fake.clipboard.Text(), "entry");
    ASSERT_EQ(fake.messages.Shown().size(), 3u);
    EXPECT_EQ(fake.messages.Shown()[1].title, "Can't Adjust");
    EXPECT_EQ(fake.messages.Shown()[2].title, "Error  62");
    EXPECT_EQ(File(), before);
    EXPECT_EQ(progress.Starts(), 3);
    EXPECT_EQ(progress.Finishes(), 3);
}

// The data file cannot be opened `failures` times once the rebuilt file has
// taken its name: the header write that ends a growth fails.
class FailsAfterRename final : public platform::FileSystem {
  public:
    FailsAfterRename(platform::MemoryFileSystem& inner, int failures)
        : inner_(inner), failures_(failures) {}
    platform::FileError Open(const std::string& p, platform::OpenMode m,
                             std::unique_ptr<platform::ByteFile>& f) override {
        // Opens count as failures only after the rename, so reading the old file and building the
        // new one go through undisturbed. Each refused open uses up one failure, after which the
        // data file opens normally again.
        if (renamed_ && p == kDataPath && failures_ > 0) {
            --failures_;
            return FileError::DiskFull;
        }
        return inner_.Open(p, m, f);
    }
    bool Exists(const std::string& p) const override { return inner_.Exists(p); }
    bool IsDirectory(const std::string& p) const override { return inner_.IsDirectory(p); }
    platform::FileError Remove(const std::string& p) override { return inner_.Remove(p); }
    platform::FileError Rename(const std::string& a, const std::string& b) override {
        const FileError e = inner_.Rename(a, b);
        // Only a successful rename onto the data path arms the failure, and it stays armed.
        // Renames of other files do not count.
        renamed_ = renamed_ || (e == FileError::None && b == kDataPath);
        return e;
    }
    platform::FileError Copy(const std::string& a, const std::string& b) override {
        return inner_.Copy(a, b);
    }
    std::vector<std::string> List(const std::string& d, const std::string& x) const override {
        return inner_.List(d, x);
    }
    std::string CurrentDirectory() const override { return inner_.CurrentDirectory(); }

  private:
    // Held by reference, so the wrapped file system must outlive this object.
    platform::MemoryFileSystem& inner_;
    int failures_;
    bool renamed_ = false;
};

// The growth's failed header write is returned, not shown
// and passed off as success; the diary has grown all the same.
TEST_F(SaveEntry, GrowthReturnsItsFailedHeaderWrite) {
    MakeThree();
    FailsAfterRename files(fake.memoryFiles, 1);
    // The wrapper must be in place before Get() is called, and the save must run on the new
    // session built from that platform. The fixture's own session would not go through it.
    fake.files = &files;
    platform::Platform plat = fake.Get();
    core::Session s{state, catalog, plat};
    fake.messages.AnswerUnexpected();
    const core::Status grown = core::GrowRecordLength(s, 1080, "entry", progress);
    EXPECT_EQ(grown.kind, core::StatusKind::Failed);
    EXPECT_EQ(grown.message.title, "Cannot Export");
    EXPECT_EQ(grown.message.text,
              "You are out of disk space. Make room on your disk and reattempt this procedure.");
    EXPECT_TRUE(fake.messages.Shown().empty());
    // 1080 was asked for and 2 are added for the record's end, which gives 1082. The new file is
    // already in place when the header write fails, so the session must keep the new length to
    // find its records.
    EXPECT_EQ(RecordLength(), 1082);
    EXPECT_EQ(File().size(), 4u * 1082u);
    EXPECT_FALSE(progress.Visible());
    EXPECT_EQ(fake.clipboard.Text(), "");  // the diary grew: nothing to rescue
}

// The save goes on after such a growth: the entry is written, and the header
// written with it (here successfully) stands for both.
TEST_F(SaveEntry, SaveAfterAGrowthWhoseHeaderWriteFailedStoresTheEntry) {
    MakeThree();
    FailsAfterRename files(fake.memoryFiles, 1);
    fake.files = &files;
    platform::Platform plat = fake.Get();
    core::Session s{state, catalog, plat};
    fake.messages.AnswerUnexpected();
    // 1000 characters plus 11 exceed the 998 available, which forces the growth. Its header write
    // uses up the single failure, so the save's own writes succeed.
    const std::string text(1000, 'g');
    ASSERT_TRUE(SaveShown(s, text, progress));
    EXPECT_TRUE(fake.messages.Shown().empty());
    EXPECT_EQ(ReadBack(4), "06-03-19961" + text);
    std::string onDisk = HeaderOnDisk();
    EXPECT_EQ(core::DiaryHeader(onDisk).RecordLength(), 1000 + 11 + 80 + 2);
}

// ---- failed growth leaves the old diary as it was

struct GrowFailure {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Whatever a
    // case needs to break is handed in as an argument.
    void (*inject)(platform::MemoryFileSystem&, LoggingFileSystem&, core::SessionState&,
                   std::string& header);
    std::string text;
    std::string title;
};
class FailedGrowth : public SaveEntry, public ::testing::WithParamInterface<GrowFailure> {};

TEST_P(FailedGrowth, LeavesTheOldDiaryAndPutsTheEntryOnTheClipboard) {
    MakeThree();
    LoggingFileSystem files(fake.memoryFiles, 1000);
    fake.files = &files;
    platform::Platform plat = fake.Get();
    core::Session s{state, catalog, plat};
    GetParam().inject(fake.memoryFiles, files, state, Header());
    // Taken after the injection, because some cases change the header themselves. Taken earlier,
    // the comparison would blame the save for those changes.
    const std::string before = File();
    const std::string header = Header();
    fake.messages.AnswerUnexpected();

    EXPECT_FALSE(SaveShown(s, "  " + std::string(1000, 'g') + "  ", progress));

    EXPECT_EQ(File(), before);
    EXPECT_EQ(Header(), header);
    EXPECT_FALSE(fake.memoryFiles.Exists(kAdjPath));
    // The user's words must not be lost when the diary cannot take them. The clipboard gets the
    // trimmed text, without the two blanks on each side.
    EXPECT_EQ(fake.clipboard.Text(), std::string(1000, 'g'));
    EXPECT_FALSE(progress.Visible());
    EXPECT_EQ(progress.Finishes(), 1);
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0],
              (platform::Message{GetParam().text, GetParam().title, platform::Icon::Critical,
                                 platform::Buttons::Ok}));
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FailedGrowth,
    ::testing::Values(
        GrowFailure{"DataFileNotReady",
                    [](platform::MemoryFileSystem& m, LoggingFileSystem&, core::SessionState&,
                       std::string&) { m.FailPath(kDataPath, FileError::DiskNotReady); },
                    "Disk not ready. Please correct problem. (You last entry is currently on the "
                    "clipboard.)",
                    "Disk Not Ready"},
        GrowFailure{"TemporaryFileCannotBeCreated",
                    [](platform::MemoryFileSystem& m, LoggingFileSystem&, core::SessionState&,
                       std::string&) { m.FailPath(kAdjPath, FileError::PathFileAccess); },
                    std::string(msg::kAdjustUnexpected), "Error  75"},
        GrowFailure{"DiskFullAtTheHeader",
                    [](platform::MemoryFileSystem& m, LoggingFileSystem&, core::SessionState&,
                       std::string&) { m.FailWritesAfter(10); },
                    "You are out of disk space your entry cannot be saved. Make room on your "
                    "disk. (You last entry is currently on the clipboard.)",
                    "Cannot Adjust Diary"},
        GrowFailure{"DiskFullAtTheLastRecord",
                    [](platform::MemoryFileSystem& m, LoggingFileSystem&, core::SessionState&,
                       std::string&) { m.FailWritesAfter(3 * 1082 + 500); },
                    std::string(msg::kAdjustOutOfDiskSpace), "Cannot Adjust Diary"},
        GrowFailure{"RenameRefused",
                    [](platform::MemoryFileSystem&, LoggingFileSystem& l, core::SessionState&,
                       std::string&) { l.renameError = FileError::DeviceIo; },
                    "An unexpected error has occured while adjusting your diary file. File may "
                    "be corrupted. (You last entry is currently on the clipboard.)",
                    "Error  57"},
        GrowFailure{"LastRecordBeyondTheFile",
                    [](platform::MemoryFileSystem&, LoggingFileSystem&, core::SessionState& s,
                       std::string& header) {
                        // The file holds four records, so a rebuild that trusts this number runs
                        // past the end of the old file. It must fail there and not put a shortened
                        // copy in its place.
                        core::DiaryHeader(header).SetLastRecord(99999);
                        s.Shown.ShownRecord = 4;
                    },
                    std::string(msg::kAdjustUnexpected), "Error  62"},
        GrowFailure{
            "HeaderCannotBeEnciphered",
            [](platform::MemoryFileSystem&, LoggingFileSystem&, core::SessionState&,
               std::string& h) { core::DiaryHeader(h).Set(core::field::OwnerName, "\xFE"); },
            std::string(msg::kAdjustUnexpected), "Error  5"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- failed save without growth

struct SaveFailure {
    const char* name;
    void (*inject)(platform::MemoryFileSystem&, core::SessionState&, std::string& header);
    std::string text;
    std::string title;
};
// The text in these cases fits the record, so no rebuild is involved and the plain write path
// alone has to notice the fault. The clipboard plays no part here.
class FailedSave : public SaveEntry, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(FailedSave, LeavesTheFileAsItWas) {
    MakeThree();
    GetParam().inject(fake.memoryFiles, state, Header());
    const std::string before = File();
    // Compared after the save so that a missing data file is not silently created anew by opening
    // it for writing.
    const std::vector<std::string> paths = fake.memoryFiles.AllPaths();
    fake.messages.AnswerUnexpected();
    EXPECT_FALSE(SaveShown(session, "new words", progress));
    EXPECT_EQ(File(), before);
    EXPECT_EQ(fake.memoryFiles.AllPaths(), paths);  // nothing created
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0],
              (platform::Message{GetParam().text, GetParam().title, platform::Icon::Critical,
                                 platform::Buttons::Ok}));
    // A damaged record length of 0 would make any text look too long. The save must reject it
    // before it considers growing.
    EXPECT_EQ(progress.Starts(), 0);
}

const std::string kSaveUnexpected =
    "An unexpected error has occured while accessing your diary file. Check your hard drive "
    "space. File may be corrupted.";

INSTANTIATE_TEST_SUITE_P(
    Errors, FailedSave,
    ::testing::Values(
        SaveFailure{"DiskFull",
                    [](platform::MemoryFileSystem& m, core::SessionState&, std::string&) {
                        m.FailWritesAfter(0);
                    },
                    "You are out of disk space. Make room on your disk and reattempt this "
                    "procedure.",
                    "Cannot Export"},
        SaveFailure{"NotReady",
                    [](platform::MemoryFileSystem& m, core::SessionState&, std::string&) {
                        m.FailPath(kDataPath, FileError::DiskNotReady);
                    },
                    "Disk not ready. Please correct problem, then try again.", "Disk Not Ready"},
        SaveFailure{"ReadOnly",
                    [](platform::MemoryFileSystem& m, core::SessionState&, std::string&) {
                        m.FailPath(kDataPath, FileError::PathFileAccess);
                    },
                    kSaveUnexpected, "Error  75"},
        SaveFailure{"DataFileMissing",
                    [](platform::MemoryFileSystem& m, core::SessionState&, std::string&) {
                        m.Files().erase(kDataPath);
                    },
                    kSaveUnexpected, "Error  53"},
        SaveFailure{"RecordLengthZero",
                    [](platform::MemoryFileSystem&, core::SessionState&, std::string& h) {
                        core::DiaryHeader(h).Set(core::field::RecordLength, "0");
                    },
                    kSaveUnexpected, "Error  62"},
        SaveFailure{"RecordLengthTooLarge",
                    [](platform::MemoryFileSystem&, core::SessionState&, std::string& h) {
                        core::DiaryHeader(h).Set(core::field::RecordLength, "99999");
                    },
                    kSaveUnexpected, "Error  62"},
        SaveFailure{"TargetIsTheHeader",
                    [](platform::MemoryFileSystem&, core::SessionState& s, std::string&) {
                        // Record 1 holds the header, so writing an entry there would destroy the
                        // diary's settings and key.
                        s.Shown.ShownRecord = 1;
                    },
                    kSaveUnexpected, "Error  62"},
        SaveFailure{"LastRecordBeyondTheFile",
                    [](platform::MemoryFileSystem&, core::SessionState& s, std::string& header) {
                        // Header and target are both set to 500, so the target passes a check
                        // against the last record number. What gives the fault away is the file,
                        // which has four records; writing there would leave a gap.
                        core::DiaryHeader(header).SetLastRecord(500);
                        s.Shown.ShownRecord = 500;
                    },
                    kSaveUnexpected, "Error  62"},
        SaveFailure{"LastRecordBelowTheTarget",
                    [](platform::MemoryFileSystem&, core::SessionState&, std::string& header) {
                        // The shown record is 4, which now lies past the last record, so it must
                        // not be written even though the file has room for it.
                        core::DiaryHeader(header).SetLastRecord(3);
                    },
                    kSaveUnexpected, "Error  62"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SaveEntry, FailedHeaderWriteAfterTheRecordIsReportedButTheEntryIsSaved) {
    MakeThree();
    // Room for the record, not for the header after it.
    fake.memoryFiles.FailWritesAfter(1000);
    fake.messages.AnswerUnexpected();
    EXPECT_TRUE(SaveShown(session, "kept", progress));
    fake.memoryFiles.ClearFailures();
    EXPECT_EQ(ReadBack(4), "06-03-19961kept");
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0].title, "Cannot Export");
}

// ---- real files

using SaveEntryOnRealFiles = RealFilesFixture;

TEST_F(SaveEntryOnRealFiles, GrowthReplacesTheDataFile) {
    namespace fs = std::filesystem;
    std::string header = NewHeaderText(KeyText({}), "01000", 2);
    OpenSlotOne(header);
    state.Shown.ShownRecord = 2;
    state.Shown.EntryDate = "08-02-1996";
    state.Shown.EntryEnciphered = true;
    {
        std::ofstream out(dir / kDataName, std::ios::binary);
        out << testfiles::DiaryBytes(header, {{"08-02-1996", true, ""}}, 1000);
        ASSERT_TRUE(out.flush());
    }
    platform::FakeProgress progress;
    const std::string text(2000, 'r');
    ASSERT_TRUE(SaveShown(session, text, progress));
    // 2000 characters plus 11, 80 and 2 give records of 2093 bytes, one for the header and one for
    // the entry.
    EXPECT_EQ(fs::file_size(dir / kDataName), 2u * 2093u);
    EXPECT_FALSE(fs::exists(dir / "D0000001.adj"));
    // Reads the entry through a reference built by hand with the new length of 2093. The old
    // header text serves only as the source of the key, which a growth does not change.
    auto read = core::ReadEntry(files,
                                core::DiaryRef{(dir / kDataName).string(), 2093, 2,
                                               core::KeyValuesFromHeader(header), nullptr},
                                2);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read->entry.head.date + "1" + read->entry.text, "08-02-19961" + text);
}

}  // namespace

namespace {

// A key of 60s: every character above code 195 fails at every position.
struct Unshiftable {
    const char* name;
    std::string text;
    std::string named;   // the characters the notice names
    std::string notice;  // the notice's text
};
class UnshiftableEntry : public SaveEntry, public ::testing::WithParamInterface<Unshiftable> {};

// An entry the key cannot encipher is saved whole as plain text, never in part. The flag digit in
// the record turns to 0 although ciphering was on, so later reads leave the text alone.
TEST_P(UnshiftableEntry, IsStoredPlainAndTheUserIsToldWhichCharacters) {
    MakeThree(1000, std::vector<int>(30, 60));
    fake.messages.AnswerUnexpected();
    core::SavedEntry saved;
    ASSERT_TRUE(SaveShown(session, GetParam().text, progress, &saved));
    EXPECT_FALSE(saved.enciphered);
    EXPECT_EQ(saved.unshiftable, GetParam().named);
    EXPECT_EQ(StoredRecord(4, 1000).substr(0, 11 + GetParam().text.size()),
              "06-03-19960" + GetParam().text);
    EXPECT_EQ(ReadBack(4), "06-03-19960" + GetParam().text);
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0],
              (platform::Message{GetParam().notice, "Entry Saved Without Encryption",
                                 platform::Icon::Information, platform::Buttons::Ok}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnshiftableEntry,
    ::testing::Values(
        Unshiftable{"OneAccentedLetter", "caf\xE9 au lait", "\xE9",
                    "Your entry has been saved, but without encryption: this diary's key cannot "
                    "encrypt the character \xE9. The entry is stored as plain text in your diary "
                    "file."},
        Unshiftable{"SeveralEachNamedOnce", "\xFC\x62\x65r \xDF\xFC \xF1", "\xFC\xDF\xF1",
                    "Your entry has been saved, but without encryption: this diary's key cannot "
                    "encrypt the characters \xFC \xDF \xF1. The entry is stored as plain text in "
                    "your diary file."}),
    [](const auto& row) { return std::string(row.param.name); });

// The counterpart with key values of 10: \xE9 becomes 233 + 10 = 243, which still fits, so the
// accented letter alone does not cause plain storage and no notice appears.
TEST_F(SaveEntry, TextTheKeyCanShiftStaysEnciphered) {
    MakeThree(1000, std::vector<int>(30, 10));
    core::SavedEntry saved;
    ASSERT_TRUE(SaveShown(session, "caf\xE9", progress, &saved));
    EXPECT_TRUE(saved.enciphered);
    EXPECT_TRUE(saved.unshiftable.empty());
    EXPECT_EQ(StoredRecord(4, 1000).substr(0, 11), "06-03-19961");
    EXPECT_NE(StoredRecord(4, 1000).substr(11, 4), "caf\xE9");
    EXPECT_EQ(ReadBack(4), "06-03-19961caf\xE9");
    EXPECT_TRUE(fake.messages.Shown().empty());
}

}  // namespace
