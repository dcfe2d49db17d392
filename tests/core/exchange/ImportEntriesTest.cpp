/*
 * Exports entries from one diary, imports them into another on an in-memory disk, and checks the
 * rebuilt diary's entries, record length, header and bytes. ExportAll writes the source file with
 * the real export. ImportInto then reads its header, measures the merge and rebuilds the diary, in
 * that order, because the later steps need the results of the earlier ones. After a success it
 * stores the new header in the catalogue, so that the diary can be read again. Failure tests check
 * that the old diary and its header stay as they were and that no temporary file remains.
 */
#include <gtest/gtest.h>

#include "core/exchange/export_entries.h"
#include "core/exchange/export_file.h"
#include "core/exchange/import_entries.h"
#include "core/exchange/messages.h"
#include "core/shell/catalogue.h"
#include "core/storage/diary_file.h"
#include "exchange_fixture.h"

namespace {

using namespace exchange_test;
using platform::FileError;

// What the rebuilt header says of the new file.
long LastRecordOf(std::string header) { return core::DiaryHeader(header).LastRecord(); }
// The header is taken by value because DiaryHeader works on the string it is given, and here that
// should be a local copy.
int RecordLengthOf(std::string header) { return core::DiaryHeader(header).RecordLength(); }

const std::string kSource = "/out/Exported.qmx";
const std::string kTmp = std::string(kDir) + "TmpDiary.tmp";

class Import : public ExchangeFixture {
  protected:
    Import() { fake.memoryFiles.AddDirectory("/out"); }

    // Exports every entry of `from` with the export itself.
    void ExportAll(int from, bool encrypted, bool protect = false) {
        core::ExportRequest r;
        // The range is wider than any test diary, and the export clips it to the entries there
        // are.
        r.from = "01-01-1900";
        r.to = "12-31-2099";
        r.target = kSource;
        r.encrypted = encrypted;
        r.passwordProtect = protect;
        // The export gets its own silent progress, so the fixture's progress holds the steps of
        // the import only.
        platform::NoProgress none;
        auto done =
            core::RunExport(fake.memoryFiles, fake.drives, Ref(from), catalog.Slot(from).header,
                            core::BuiltInHeaderTable(), r, fake.messages, none);
        ASSERT_TRUE(done.Ok()) << done.status().message.text;
    }

    // Measures and rebuilds `into` with the exported file; the catalogue
    // takes the new header as the dialog does.
    core::Result<core::ImportDone> ImportInto(int into, core::ImportOptions options = {}) {
        // A failed step returns its status at once, so a source with a bad header does not reach
        // the measuring and a failed measuring does not reach the rebuild. The same options go to
        // both, since the measure gives the record length for what the rebuild will write.
        auto info = core::ReadExportHeader(fake.memoryFiles, kSource, core::BuiltInHeaderTable());
        if (!info.Ok()) return info.status();
        auto measure = core::MeasureImport(fake.memoryFiles, Ref(into), kSource, *info, options);
        if (!measure.Ok()) return measure.status();
        lastMeasure = *measure;
        auto done = core::RebuildWithImport(fake.memoryFiles, Ref(into), catalog.Slot(into).header,
                                            core::BuiltInHeaderTable(), kDir, kSource, *info,
                                            options, *measure, progress);
        // After a failure the catalogue keeps the old header, which still fits the old file on
        // disk.
        if (done.Ok()) catalog.Slot(into).header = done->header;
        return done;
    }

    core::ImportMeasure lastMeasure;
    platform::FakeProgress progress;
};

struct CipherCase {
    const char* name;
    bool exportEncrypted;
    bool importEncrypted;
};

class RoundTrip : public Import, public ::testing::WithParamInterface<CipherCase> {};

// Two diaries with different keys: every entry arrives in date order, the
// diary's own entries keep their flags, imported ones follow the choice.
TEST_P(RoundTrip, MergesTwoDiariesWithDifferentKeys) {
    const int ann = AddDiary("Ann", Key(5, 7),
                             {{"06-01-1996", true, "Ann one"},
                              {"06-04-1996", false, "Ann four"},
                              {"06-09-1996", true, "Ann nine"}});
    const int bob = AddDiary("Bob", Key(41, 11),
                             {{"06-02-1996", true, "Bob two"},
                              {"06-04-1996", true, "Bob four"},
                              {"06-08-1996", false, "Bob eight"},
                              {"06-10-1996", true, "Bob ten"}});
    ExportAll(ann, GetParam().exportEncrypted);
    core::ImportOptions options;
    options.encrypt = GetParam().importEncrypted;
    auto done = ImportInto(bob, options);
    ASSERT_TRUE(done.Ok()) << done.status().message.text;
    const bool e = GetParam().importEncrypted;
    // For 06-04-1996, which both diaries have, the diary's own text comes first, then an empty
    // line, then the imported text. The merged entry takes its flag from the import option, even
    // though Bob's was enciphered before; his other entries keep theirs.
    EXPECT_EQ(EntriesOf(bob), (std::vector<Entry>{{"06-01-1996", e, "Ann one"},
                                                  {"06-02-1996", true, "Bob two"},
                                                  {"06-04-1996", e, "Bob four\r\n\r\nAnn four"},
                                                  {"06-08-1996", false, "Bob eight"},
                                                  {"06-09-1996", e, "Ann nine"},
                                                  {"06-10-1996", true, "Bob ten"}}));
    // Six dates remain after the merge, and the header makes seven records. The longest text is
    // far below 1000 characters, so the minimum applies: 1000 plus the two-byte count gives 1002.
    EXPECT_EQ(LastRecordOf(done->header), 7);
    EXPECT_EQ(RecordLengthOf(done->header), 1002);
    core::DiaryHeader h(catalog.Slot(bob).header);
    EXPECT_EQ(h.Raw(core::field::LastRecord), "7    ");
    EXPECT_EQ(h.Raw(core::field::RecordLength), "1002 ");
    const std::string file = Bytes(Path(bob));
    ASSERT_EQ(file.size(), 7u * 1002u);
    // The header's text is padded to W - 2 = 998 characters, every entry's to W = 1000.
    auto countAt = [&](std::size_t record) {
        // The count is stored low byte first. The bytes are read as unsigned because char may be
        // signed: 1000 is E8 03, and a negative E8 would spoil the sum 232 + 3 * 256.
        const auto* b = reinterpret_cast<const unsigned char*>(file.data() + (record - 1) * 1002);
        return b[0] | (b[1] << 8);
    };
    EXPECT_EQ(countAt(1), 998);
    for (std::size_t r = 2; r <= 7; ++r) EXPECT_EQ(countAt(r), 1000) << r;
    // The header on disk is the catalogue's, and the diary is found again at start-up.
    std::string onDisk;
    ASSERT_EQ(core::ReadHeaderFile(fake.memoryFiles, Path(bob), core::BuiltInHeaderTable(), onDisk),
              FileError::None);
    EXPECT_EQ(onDisk, core::Trim(catalog.Slot(bob).header));
    EXPECT_FALSE(Exists(kTmp));
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip,
                         ::testing::Values(CipherCase{"encToEnc", true, true},
                                           CipherCase{"encToPlain", true, false},
                                           CipherCase{"plainToEnc", false, true},
                                           CipherCase{"plainToPlain", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MergeCase {
    const char* name;
    std::string mine;
    std::string theirs;
    bool merge;
    std::string result;
};

class MergeEqualDates : public Import, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeEqualDates, AppendsUnlessAlreadyThereOrSwitchedOff) {
    const MergeCase& c = GetParam();
    const int mine = AddDiary("Me", Key(3), {{"06-04-1996", false, c.mine}});
    const int theirs = AddDiary("You", Key(9), {{"06-04-1996", true, c.theirs}});
    ExportAll(theirs, true);
    core::ImportOptions options;
    options.encrypt = false;
    options.merge = c.merge;
    ASSERT_TRUE(ImportInto(mine, options).Ok());
    ASSERT_EQ(EntriesOf(mine).size(), 1u);
    EXPECT_EQ(EntriesOf(mine)[0].text, c.result);
}

// The imported text is skipped when the diary's text already contains it, with case taken into
// account. The separator is written even when the diary's entry is empty. With merging off, the
// diary's text wins whatever the length of the other.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeEqualDates,
    ::testing::Values(
        MergeCase{"appended", "mine", "theirs", true, "mine\r\n\r\ntheirs"},
        MergeCase{"emptyMine", "", "theirs", true, "\r\n\r\ntheirs"},
        MergeCase{"containedIsSkipped", "all of theirs here", "theirs", true, "all of theirs here"},
        MergeCase{"caseMatters", "THEIRS", "theirs", true, "THEIRS\r\n\r\ntheirs"},
        MergeCase{"mergeOffKeepsMine", "mine", "a much longer text of theirs", false, "mine"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Import, ImportingADiaryIntoItselfChangesNoEntry) {
    const int me = AddDiary("Me", Key(13, 17),
                            {{"06-01-1996", true, "one"},
                             {"06-02-1996", false, "two"},
                             {"06-03-1996", true, "three\r\nlines"}});
    const std::vector<Entry> before = EntriesOf(me);
    ExportAll(me, true);
    ASSERT_TRUE(ImportInto(me).Ok());
    // Each imported text is contained in the entry of its own date, so nothing is appended. The
    // comparison covers the flags too, so the plain second entry has to stay plain.
    EXPECT_EQ(EntriesOf(me), before);
}

TEST_F(Import, EntriesBeforeBetweenAndAfterTheDiaryTakeTheirPlaces) {
    const int me =
        AddDiary("Me", Key(2), {{"06-03-1996", false, "mine 3"}, {"06-06-1996", false, "mine 6"}});
    // Against a diary with 06-03 and 06-06, one entry comes before, two fall between and two come
    // after. With the header that makes 2 + 5 + 1 = 8 records.
    const int you = AddDiary("You", Key(8),
                             {{"06-01-1996", false, "yours 1"},
                              {"06-04-1996", false, "yours 4"},
                              {"06-05-1996", false, "yours 5"},
                              {"07-01-1996", false, "yours after"},
                              {"07-02-1996", false, "yours later"}});
    ExportAll(you, false);
    core::ImportOptions options;
    options.encrypt = false;
    auto done = ImportInto(me, options);
    ASSERT_TRUE(done.Ok());
    std::vector<std::string> dates;
    for (const Entry& e : EntriesOf(me)) dates.push_back(e.date);
    // Entries dated after the diary's last follow it rather than being lost.
    EXPECT_EQ(dates,
              (std::vector<std::string>{"06-01-1996", "06-03-1996", "06-04-1996", "06-05-1996",
                                        "06-06-1996", "07-01-1996", "07-02-1996"}));
    EXPECT_EQ(LastRecordOf(done->header), 8);
}

TEST_F(Import, ProgressRunsOverTheDiaryRecords) {
    const int me = AddDiary("Me", Key(2), {{"06-03-1996", false, "a"}, {"06-06-1996", false, "b"}});
    const int you = AddDiary("You", Key(8), {{"06-04-1996", false, "c"}});
    ExportAll(you, false);
    ASSERT_TRUE(ImportInto(me).Ok());
    EXPECT_EQ(progress.Minimum(), 0);
    EXPECT_EQ(progress.Maximum(), 3);
    // The values are record numbers of the old diary: 0 at the start, then 2 and 3 for its two
    // entries. The imported entry adds no step of its own, so the maximum stays at 3.
    EXPECT_EQ(progress.Steps(), (std::vector<int>{0, 2, 3}));
}

TEST_F(Import, TheRecordLengthFollowsTheLongestRecordWritten) {
    const std::string longText(1500, 'm');
    const int me = AddDiary("Me", Key(2), {{"06-03-1996", false, longText}}, 2000);
    const int you = AddDiary("You", Key(8), {{"06-03-1996", false, "tail"}});
    ExportAll(you, false);
    core::ImportOptions options;
    options.encrypt = false;
    auto done = ImportInto(me, options);
    ASSERT_TRUE(done.Ok());
    // Counted as len A + len B: 1511 + 15.
    EXPECT_EQ(RecordLengthOf(done->header), 1511 + 15 + 2);
    EXPECT_EQ(EntriesOf(me)[0].text, longText + "\r\n\r\ntail");
    // Shorter than before: an import can shrink the record length.
    const int small = AddDiary("Small", Key(4), {{"01-01-1990", false, "x"}}, 5000);
    // Both entries are short, so the length falls from 5000 to the minimum of 1002.
    ASSERT_TRUE(ImportInto(small).Ok());
    EXPECT_EQ(core::DiaryHeader(catalog.Slot(small).header).RecordLength(), 1002);
}

TEST_F(Import, MergesTooLongAreListedAndKeepTheDiaryEntry) {
    const std::string mine(20000, 'a');
    const std::string theirs(13000, 'b');
    const int me = AddDiary("Me", Key(2),
                            {{"06-03-1996", false, mine}, {"06-05-1996", false, "short"}}, 20013);
    const int you = AddDiary("You", Key(8),
                             {{"06-03-1996", false, theirs}, {"06-05-1996", false, "more"}}, 13013);
    ExportAll(you, false);
    core::ImportOptions options;
    options.encrypt = false;
    auto done = ImportInto(me, options);
    ASSERT_TRUE(done.Ok());
    // Together the two entries would count 20011 + 13011 = 33022 characters, too many for one
    // record. The import still succeeds: the date is listed, the diary's text stays, and the
    // imported one is left out. The other date merges as usual, and the new length comes from the
    // long entry alone.
    EXPECT_EQ(lastMeasure.tooLong, (std::vector<std::string>{"06-03-1996"}));
    const std::vector<Entry> after = EntriesOf(me);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].text, mine);
    EXPECT_EQ(after[1].text, "short\r\n\r\nmore");
    EXPECT_EQ(RecordLengthOf(done->header), 20011 + 2);
}

TEST_F(Import, AProtectedSourceNeedsItsPasswordInAnyCase) {
    const int you = AddDiary("You", Key(8), {{"06-04-1996", false, "c"}}, 1000, "OpenSesame");
    ExportAll(you, true, true);
    auto info = core::ReadExportHeader(fake.memoryFiles, kSource, core::BuiltInHeaderTable());
    ASSERT_TRUE(info.Ok());
    ASSERT_TRUE(info->Protected());
    EXPECT_TRUE(core::CheckImportPassword(*info, std::string("opensesame")).Ok());
    core::Status wrong = core::CheckImportPassword(*info, std::string("sesame"));
    EXPECT_EQ(wrong.kind, core::StatusKind::Refused);
    EXPECT_EQ(wrong.message.text, "Invalid Password. Access Denied");
    EXPECT_EQ(wrong.message.title, "Invalid Password");
    EXPECT_EQ(wrong.message.icon, platform::Icon::Critical);
    // No password at all means the user gave up the question, which is a cancel and not a wrong
    // password.
    EXPECT_TRUE(core::CheckImportPassword(*info, std::nullopt).IsCancelled());
}

TEST_F(Import, AnEntryTheDiaryKeyCannotEncipherIsStoredPlain) {
    // The import enciphers by default, but this key has no cipher for the accented bytes. The
    // entry arrives unchanged with flag 0 and is counted in storedPlain.
    const int me = AddDiary("Me", Key(60, 0), {{"06-03-1996", false, "a"}});
    const int you = AddDiary("You", Key(8), {{"06-04-1996", false, "cr\xe8me br\xfbl\xe9"}});
    ExportAll(you, false);
    auto done = ImportInto(me);
    ASSERT_TRUE(done.Ok());
    EXPECT_EQ(done->storedPlain, 1);
    EXPECT_EQ(EntriesOf(me)[1], (Entry{"06-04-1996", false, "cr\xe8me br\xfbl\xe9"}));
}

// A source whose records contradict its header is refused before the diary
// is touched.
TEST_F(Import, ASourceWithDatesOutOfOrderChangesNothing) {
    const int me = AddDiary("Me", Key(2), {{"06-03-1996", false, "a"}});
    const core::EntryKeyValues key = core::KeyValuesFromHeader(KeyText(Key(8)));
    // The source is put together by hand, because it needs dates in falling order. Its header is
    // correct, with 3 records for two entries, so reading the header succeeds and the fault shows
    // up only when the records are gone through.
    fake.memoryFiles.Put(
        kSource, ExportBytes(ExportHeaderText(3, "01000", KeyText(Key(8))),
                             {{"06-05-1996", false, "x"}, {"06-04-1996", false, "y"}}, 1000, key));
    const std::string before = Bytes(Path(me));
    auto done = ImportInto(me);
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().message.text,
              "A File Access Error has occured while trying to import your entries. File may not "
              "be a valid Quillmark file. Cannot import.");
    EXPECT_EQ(Bytes(Path(me)), before);
    EXPECT_FALSE(Exists(kTmp));
}

// A failure at any write of the rebuild leaves the old diary, whole, and no
// temporary file.
TEST_F(Import, AFullDiskAtEveryWriteLeavesTheOldDiary) {
    const int me = AddDiary("Me", Key(2), {{"06-03-1996", true, "a"}, {"06-06-1996", false, "b"}});
    const int you =
        AddDiary("You", Key(8), {{"06-04-1996", false, "c"}, {"06-06-1996", true, "d"}});
    ExportAll(you, true);
    const std::string before = Bytes(Path(me));
    const std::string header = catalog.Slot(me).header;
    int failures = 0;
    // The new file is four records of 1002 bytes.
    for (std::size_t budget = 0; budget < 4 * 1002; budget += 97) {
        // Budgets run from 0 to 3977 in steps of 97, all below the 4008 bytes of the new file, so
        // each of the 42 runs has to fail. The steps do not divide the record size, so the breaks
        // fall at different places within the records.
        fake.memoryFiles.FailWritesAfter(budget);
        auto done = ImportInto(me);
        fake.memoryFiles.ClearFailures();
        ASSERT_FALSE(done.Ok()) << budget;
        ++failures;
        EXPECT_EQ(done.status().message.text,
                  "You are out of disk space. Make room on your hard drive then try this procedure "
                  "again.");
        EXPECT_EQ(done.status().message.title, "Cannot Import");
        // The dialog stays open after a full disk, so the user can make room and try again.
        EXPECT_FALSE(core::ImportFailureClosesDialog(done.status()));
        EXPECT_EQ(Bytes(Path(me)), before) << budget;
        EXPECT_EQ(catalog.Slot(me).header, header);
        EXPECT_FALSE(Exists(kTmp)) << budget;
    }
    EXPECT_GT(failures, 10);
    // With the fault lifted, the same source and diary import normally, which shows that the
    // failed runs left both usable. The shared date 06-06-1996 merges, hence three entries.
    ASSERT_TRUE(ImportInto(me).Ok());
    EXPECT_EQ(EntriesOf(me).size(), 3u);
}

}  // namespace
