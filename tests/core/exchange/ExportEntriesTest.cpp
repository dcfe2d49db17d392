/*
 * Runs the export of a diary's entries against an in-memory disk with fake drives, message boxes
 * and progress, and checks the files and statuses that come out. The fixture opens one diary of
 * three entries, which lie in records 2 to 4 behind a header in record 1. Range builds a request
 * from two dates and hands it to Run, which calls the export and leaves the file on the fake disk
 * for byte checks. The last tests cover the dates proposed for the next export and the last export
 * date kept in the diary's header.
 */
#include <gtest/gtest.h>

#include "core/common/date.h"
#include "core/exchange/export_entries.h"
#include "core/exchange/export_file.h"
#include "core/exchange/messages.h"
#include "exchange_fixture.h"
#include "support/diary_bytes.h"

namespace {

using namespace exchange_test;
using platform::Answer;
using platform::FileError;

const std::string kTarget = "/out/Exported.qmx";
const std::string kScratch = "/out/dummyqmp.dmy";

class Export : public ExchangeFixture {
  protected:
    Export() {
        fake.memoryFiles.AddDirectory("/out");
        // The flag after the date says whether the entry is stored enciphered, so this diary holds
        // both kinds. A record of 1000 bytes is a two-byte count and 998 characters; date and flag
        // take 11 of these and leave 987 for the text.
        slot = AddDiary("Ann Example", Key(11, 7),
                        {{"06-01-1996", true, "first entry"},
                         {"06-05-1996", false, "second entry"},
                         {"06-10-1996", true, "third entry"}},
                        1000, "Secret");
        Open(slot);
    }

    // The request is taken by value, so filling in the default target leaves the caller's copy
    // alone and the same request can be run twice.
    core::Result<core::ExportDone> Run(core::ExportRequest request) {
        if (request.target.empty()) request.target = kTarget;
        return core::RunExport(fake.memoryFiles, fake.drives, Ref(slot), catalog.Slot(slot).header,
                               core::BuiltInHeaderTable(), request, fake.messages, progress);
    }
    core::Result<core::ExportDone> Range(const std::string& from, const std::string& to) {
        core::ExportRequest r;
        r.from = from;
        r.to = to;
        return Run(r);
    }
    // The dates of the records of the exported file (as stored).
    std::vector<std::string> ExportedDates(int recordLength = 1000) {
        std::vector<std::string> dates;
        // The file size gives the number of records, and the loop starts at 2 to step over the
        // header: 4000 bytes at 1000 a record give records 2, 3 and 4. The date stands in clear
        // even when the text is enciphered, so no key is needed.
        const std::size_t n = Bytes(kTarget).size() / static_cast<std::size_t>(recordLength);
        for (std::size_t r = 2; r <= n; ++r)
            dates.push_back(
                StoredRecord(kTarget, static_cast<long>(r), recordLength).substr(0, 10));
        return dates;
    }

    int slot = 0;
    platform::FakeProgress progress;
};

struct RangeCase {
    const char* name;
    const char* from;
    const char* to;
    std::vector<std::string> dates;  // exported, in order
};

class ExportRange : public Export, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ExportRange, ExportsTheEntriesDatedWithinFromAndTo) {
    const RangeCase& c = GetParam();
    auto done = Range(c.from, c.to);
    ASSERT_TRUE(done.Ok()) << done.status().message.text;
    EXPECT_EQ(done->entries, static_cast<long>(c.dates.size()));
    if (c.dates.empty()) {
        EXPECT_EQ(done->outcome, core::ExportOutcome::NothingExported);
        EXPECT_FALSE(Exists(kTarget));
        EXPECT_EQ(done->lastExportDate, "");
    } else {
        EXPECT_EQ(done->outcome, core::ExportOutcome::Exported);
        EXPECT_EQ(ExportedDates(), c.dates);
        // The date returned is the end of the requested range, not that of the last entry written:
        // with an end of 06-09-1996 the last entry is 06-05-1996, yet 06-09-1996 comes back. It is
        // in stored form, so 6/5/1996 becomes 06-05-1996.
        EXPECT_EQ(done->lastExportDate, core::Date::Parse(c.to)->ToStored());
    }
    EXPECT_FALSE(Exists(kScratch));
}

// Both ends are inclusive, and an end between two entries moves inwards: from 06-02-1996 starts at
// 06-05-1996. A range reaching past the diary is clipped, while one that lies inside it but meets
// no entry succeeds with nothing written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRange,
    ::testing::Values(
        RangeCase{"all", "06-01-1996", "06-10-1996", {"06-01-1996", "06-05-1996", "06-10-1996"}},
        RangeCase{"overlapClipped",
                  "05-01-1996",
                  "07-01-1996",
                  {"06-01-1996", "06-05-1996", "06-10-1996"}},
        RangeCase{"fromOnAnEntry", "06-05-1996", "06-10-1996", {"06-05-1996", "06-10-1996"}},
        RangeCase{"fromBetweenStartsAtTheLater",
                  "06-02-1996",
                  "06-10-1996",
                  {"06-05-1996", "06-10-1996"}},
        RangeCase{
            "toBetweenEndsAtTheEarlier", "06-01-1996", "06-09-1996", {"06-01-1996", "06-05-1996"}},
        RangeCase{"oneDay", "06-05-1996", "06-05-1996", {"06-05-1996"}},
        RangeCase{"slashDates", "6/1/1996", "6/5/1996", {"06-01-1996", "06-05-1996"}},
        RangeCase{"emptyRun", "06-06-1996", "06-09-1996", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// CheckExportDates changes its arguments in place, so the dates are passed as variables. A
// reversed pair is swapped and accepted; the same bad text gives InvalidFrom or InvalidTo
// according to its position.
TEST_F(Export, DatesMustBeDatesAndAreExchangedWhenReversed) {
    std::string from = "03-10-1996", to = "03-01-1996";
    ASSERT_TRUE(core::CheckExportDates(from, to).Ok());
    EXPECT_EQ(from, "03-01-1996");
    EXPECT_EQ(to, "03-10-1996");
    std::string bad = "13-45-1996", good = "03-01-1996";
    core::Status s = core::CheckExportDates(bad, good);
    EXPECT_EQ(s.code, core::ExportCode::InvalidFrom);
    EXPECT_EQ(s.message.text, "Invalid date. Please re-enter.");
    EXPECT_EQ(s.message.title, "Invalid Date");
    s = core::CheckExportDates(good, bad);
    EXPECT_EQ(s.code, core::ExportCode::InvalidTo);
}

TEST_F(Export, ARangeWhollyOutsideTheDiaryIsRefused) {
    // The first range begins after the last entry and the second ends one day before the first.
    // Without any overlap the export is refused, unlike a range that falls between two entries.
    for (auto [from, to] : {std::pair{"07-01-1996", "08-01-1996"}, {"01-01-1995", "05-31-1996"}}) {
        auto done = Range(from, to);
        ASSERT_FALSE(done.Ok());
        EXPECT_EQ(done.status().kind, core::StatusKind::Refused);
        EXPECT_EQ(done.status().message.text,
                  "Please enter a valid date range. (Between 06-01-1996 and 06-10-1996.");
        EXPECT_EQ(done.status().message.title, "Invalid Dates");
        EXPECT_EQ(done.status().message.icon, platform::Icon::Exclamation);
        EXPECT_FALSE(Exists(kTarget));
    }
}

// The second entry is stored plain in the diary, yet an enciphered export enciphers it too and
// writes flag 1. The header goes through the header cipher instead, because it carries the key
// needed for the entries.
TEST_F(Export, EncipheredFileHoldsTheDiaryKeyPasswordAndEveryEntryUnderIt) {
    core::ExportRequest r;
    r.from = "06-01-1996";
    r.to = "06-10-1996";
    r.passwordProtect = true;
    auto done = Run(r);
    ASSERT_TRUE(done.Ok());
    const core::EntryKeyValues key = core::KeyValuesFromHeader(KeyText(Key(11, 7)));
    const std::string bytes = Bytes(kTarget);
    ASSERT_EQ(bytes.size(), 4000u);
    // The header counts 85 characters: last record 00004, record length 01000, 60 characters of
    // key, and the password padded with blanks from 6 to 15. The four records are this header and
    // three entries.
    const std::string plainHeader = "0000401000" + KeyText(Key(11, 7)) + "Secret         ";
    EXPECT_EQ(StoredRecord(kTarget, 1, 1000),
              core::PadRight(*testfiles::HeaderEncipher(plainHeader), 998));
    EXPECT_EQ(StoredRecord(kTarget, 2, 1000),
              core::PadRight("06-01-19961" + testfiles::EntryEncipher("first entry", key), 998));
    EXPECT_EQ(StoredRecord(kTarget, 3, 1000),
              core::PadRight("06-05-19961" + testfiles::EntryEncipher("second entry", key), 998));
    EXPECT_EQ(StoredRecord(kTarget, 4, 1000),
              core::PadRight("06-10-19961" + testfiles::EntryEncipher("third entry", key), 998));
}

TEST_F(Export, PlainFileHoldsDecipheredTextsAndNoPassword) {
    core::ExportRequest r;
    r.from = "06-01-1996";
    r.to = "06-05-1996";
    r.encrypted = false;
    ASSERT_TRUE(Run(r).Ok());
    // Without a password the header ends after the key, at 70 characters. It is still enciphered,
    // although the entries below are plain and carry flag 0. Last record 3 counts the header and
    // two entries.
    EXPECT_EQ(StoredRecord(kTarget, 1, 1000),
              core::PadRight(*testfiles::HeaderEncipher("0000301000" + KeyText(Key(11, 7))), 998));
    EXPECT_EQ(StoredRecord(kTarget, 2, 1000), core::PadRight("06-01-19960first entry", 998));
    EXPECT_EQ(StoredRecord(kTarget, 3, 1000), core::PadRight("06-05-19960second entry", 998));
    EXPECT_EQ(Bytes(kTarget).size(), 3000u);
}

TEST_F(Export, TextFormIsPlainBlocksWithoutHeader) {
    core::ExportRequest r;
    r.from = "06-05-1996";
    r.to = "06-10-1996";
    r.asText = true;
    r.passwordProtect = true;  // the text form has neither cipher nor password
    auto done = Run(r);
    ASSERT_TRUE(done.Ok());
    // Text and blanks together fill the 987 characters that a 1000-byte record leaves for text: 12
    // + 975 and 11 + 976. The third entry is enciphered in the diary and comes out deciphered.
    EXPECT_EQ(Bytes(kTarget), "06-05-1996\r\nsecond entry" + std::string(975, ' ') +
                                  "\r\n\r\n\r\n06-10-1996\r\nthird entry" + std::string(976, ' ') +
                                  "\r\n\r\n\r\n");
    EXPECT_EQ(done->lastExportDate, "06-10-1996");
}

TEST_F(Export, AnEntryTheKeyCannotEncipherIsExportedPlainNotLost) {
    // This key has no cipher for the accented byte. The entry is then written as it stands with
    // flag 0, which tells a reader not to decipher it, and storedPlain counts it.
    const int accented =
        AddDiary("Zoe", Key(60, 0), {{"06-01-1996", false, "caf\xe9 au lait"}}, 1000);
    core::ExportRequest r;
    r.from = "06-01-1996";
    r.to = "06-01-1996";
    r.target = kTarget;
    auto done =
        core::RunExport(fake.memoryFiles, fake.drives, Ref(accented), catalog.Slot(accented).header,
                        core::BuiltInHeaderTable(), r, fake.messages, progress);
    ASSERT_TRUE(done.Ok()) << done.status().message.text << done.status().message.title;
    EXPECT_EQ(done->storedPlain, 1);
    EXPECT_EQ(StoredRecord("/out/Exported.qmx", 2, 1000),
              core::PadRight("06-01-19960caf\xe9 au lait", 998));
}

TEST_F(Export, OverwriteAskedByFileNameDeclinedKeepsTheFile) {
    fake.memoryFiles.Put(kTarget, "old");
    fake.messages.WillAnswer(Answer::No);
    auto done = Range("06-01-1996", "06-10-1996");
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().code, core::ExportCode::OverwriteDeclined);
    ASSERT_EQ(fake.messages.Shown().size(), 1u);
    EXPECT_EQ(fake.messages.Shown()[0].text, "Exported.qmx already exists.  Overwrite?");
    EXPECT_EQ(fake.messages.Shown()[0].title, "Overwrite?");
    EXPECT_EQ(fake.messages.Shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(Bytes(kTarget), "old");
}

TEST_F(Export, OverwriteConfirmedDeletesTheOldFileBeforeTheRangeIsChecked) {
    fake.memoryFiles.Put(kTarget, "old");
    fake.messages.WillAnswer(Answer::Yes);
    // The range lies after the last entry, so the run is refused, but the old file is gone by
    // then. The order is question, deletion, range check.
    auto done = Range("07-01-1996", "08-01-1996");
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().code, core::ExportCode::InvalidRange);
    EXPECT_FALSE(Exists(kTarget));
}

TEST_F(Export, ADiarysDataFileIsNeverTheTarget) {
    AddDiary("Other", Key(3), {});
    // Three spellings of a data file: the open diary's exact path, the same file through a ./
    // step, and another diary with its extension in capitals. The check must recognise all three
    // and come before the overwrite question.
    for (const std::string& target :
         {Path(slot), std::string(kDir) + "./D0000001.qmd", std::string(kDir) + "D0000002.QMD"}) {
        const std::string before = Bytes(target == Path(slot) ? Path(slot) : Path(2));
        core::ExportRequest r;
        r.from = "06-01-1996";
        r.to = "06-10-1996";
        r.target = target;
        auto done = Run(r);
        ASSERT_FALSE(done.Ok()) << target;
        EXPECT_EQ(done.status().message.text,
                  "The file you have chosen is a diary's own data file. Please choose another name "
                  "for the exported entries.");
        EXPECT_TRUE(fake.messages.Shown().empty());  // not even asked
    }
    EXPECT_TRUE(Exists(Path(slot)));
    EXPECT_TRUE(Exists(Path(2)));
}

TEST_F(Export, AnOldFileThatCannotBeErasedStopsTheExport) {
    fake.memoryFiles.Put(kTarget, "old");
    fake.memoryFiles.FailPath(kTarget, FileError::PathFileAccess);
    fake.messages.WillAnswer(Answer::Yes);
    auto done = Range("06-01-1996", "06-10-1996");
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().message.text,
              "The file you are trying to overwrite cannot be erased. Please make sure that it is "
              "not a 'Read Only' file.");
    EXPECT_EQ(done.status().message.title, "Cannot Export");
}

TEST_F(Export, CancelAfterAnEntryLeavesNoFileAndNoDate) {
    // Progress values are record numbers. Step 3 follows the writing of the 06-05-1996 entry, so
    // the run stops with two of three entries done and their output has to be removed. A cancel is
    // an Ok result with its own outcome, not a failure.
    progress.CancelAt(3);
    auto done = Range("06-01-1996", "06-10-1996");
    ASSERT_TRUE(done.Ok());
    EXPECT_EQ(done->outcome, core::ExportOutcome::Cancelled);
    EXPECT_EQ(done->lastExportDate, "");
    // The start at record 2, then one step after each written entry.
    EXPECT_EQ(progress.Steps(), (std::vector<int>{2, 2, 3}));
    EXPECT_FALSE(Exists(kTarget));
    EXPECT_FALSE(Exists(kScratch));
}

TEST_F(Export, ProgressRunsFromTheFirstToTheLastRecordOfTheRun) {
    ASSERT_TRUE(Range("06-05-1996", "06-10-1996").Ok());
    EXPECT_EQ(progress.Minimum(), 3);
    EXPECT_EQ(progress.Maximum(), 4);
}

TEST_F(Export, AFileNameWithoutDirectoryIsRefused) {
    core::ExportRequest r;
    r.from = "06-01-1996";
    r.to = "06-10-1996";
    r.target = "Exported.qmx";
    auto done = Run(r);
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().message.text, "Invalid file name. Error.");
    EXPECT_EQ(done.status().message.title, "Invalid File Name");
}

TEST_F(Export, TheFloppyDriveIsItsDirectoryOrNotReady) {
    core::ExportRequest r;
    r.from = "06-01-1996";
    r.to = "06-10-1996";
    r.target = "A:\\Exported.qmx";
    auto done = Run(r);
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().message.text,
              "Disk not ready. Please correct problem, then try again.");
    EXPECT_EQ(done.status().message.title, "Disk Not Ready");
    // This failure leaves the dialog open, so the user can insert a disk and try again, as the
    // same request does below.
    EXPECT_FALSE(core::ExportFailureClosesDialog(done.status()));

    fake.memoryFiles.AddDirectory("/floppy");
    fake.drives.Insert("A:", "/floppy/");
    ASSERT_TRUE(Run(r).Ok());
    EXPECT_EQ(Bytes("/floppy/Exported.qmx").size(), 4000u);
    EXPECT_FALSE(Exists("/floppy/dummyqmp.dmy"));
}

// A full disk at every moment of the writing: never a file under the
// target's name, never a scratch file left, the diary untouched.
TEST_F(Export, AFullDiskAtAnyWriteLeavesNoPartialFile) {
    const std::string diaryBefore = Bytes(Path(slot));
    // The budget is the number of bytes accepted before the disk is full. It rises from 0 to 6000
    // in steps of 250, so the writing breaks off at many different points and the clean-up is
    // tried at each.
    for (std::size_t budget = 0; budget <= 4000 + 2002; budget += 250) {
        fake.memoryFiles.FailWritesAfter(budget);
        auto done = Range("06-01-1996", "06-10-1996");
        fake.memoryFiles.ClearFailures();
        if (done.Ok()) continue;  // the budget was enough
        EXPECT_EQ(done.status().message.title, "Cannot Export") << budget;
        EXPECT_EQ(
            done.status().message.text,
            "You are out of disk space. Make room on your disk and reattempt this procedure.");
        EXPECT_TRUE(core::ExportFailureClosesDialog(done.status()));
        EXPECT_FALSE(Exists(kTarget)) << budget;
        EXPECT_FALSE(Exists(kScratch)) << budget;
    }
    EXPECT_EQ(Bytes(Path(slot)), diaryBefore);
}

TEST_F(Export, ADamagedDiaryIsAnAnalysisFailure) {
    std::string bytes = Bytes(Path(slot));
    // Record 2 starts at byte 1000 and its text follows the two-byte count, so the ten characters
    // from 1002 are the first entry's date. The file keeps its length and the header stays intact.
    bytes.replace(1000 + 2, 10, "xx-yy-zzzz");
    fake.memoryFiles.Put(Path(slot), bytes);
    auto done = Range("06-01-1996", "06-10-1996");
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().message.text,
              "An error has occured while trying to analyze your diary file. Cannot export.");
    EXPECT_EQ(done.status().message.title, "Error  62");
    EXPECT_TRUE(core::ExportFailureClosesDialog(done.status()));
}

struct ProposalCase {
    const char* name;
    const char* lastExport;
    const char* from;
    bool already;
};

class ExportProposal : public Export, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ExportProposal, FromFollowsTheLastExport) {
    // DiaryHeader edits the string it is given, so this puts the date into the catalogue's own
    // header, where ProposeExport then reads it.
    core::DiaryHeader(catalog.Slot(slot).header)
        .Set(core::field::LastExportDate, GetParam().lastExport);
    auto p = core::ProposeExport(fake.memoryFiles, Ref(slot), catalog.Slot(slot).header);
    ASSERT_TRUE(p.Ok());
    EXPECT_EQ(p->from, GetParam().from);
    EXPECT_EQ(p->to, "06-10-1996");
    EXPECT_EQ(p->alreadyExported, GetParam().already);
}

// The proposal starts at the first entry dated after the last export: 06-03-1996 gives 06-05-1996,
// and 06-05-1996 itself gives 06-10-1996. Ten X characters mean no export yet and propose the
// whole diary. With nothing newer, the start falls back to the last entry and alreadyExported is
// set.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportProposal,
    ::testing::Values(ProposalCase{"never", "XXXXXXXXXX", "06-01-1996", false},
                      ProposalCase{"onAnEntry", "06-05-1996", "06-10-1996", false},
                      ProposalCase{"betweenEntries", "06-03-1996", "06-05-1996", false},
                      ProposalCase{"beforeTheFirst", "05-01-1996", "06-01-1996", false},
                      ProposalCase{"onTheLast", "06-10-1996", "06-10-1996", true},
                      ProposalCase{"afterTheLast", "12-31-1996", "06-10-1996", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Export, KeepingTheDateWritesOnlyThatFieldOfTheHeader) {
    const std::string before = catalog.Slot(slot).header;
    ASSERT_TRUE(core::KeepLastExportDate(session, "06-10-1996").Ok());
    std::string onDisk;
    ASSERT_EQ(
        core::ReadHeaderFile(fake.memoryFiles, Path(slot), core::BuiltInHeaderTable(), onDisk),
        FileError::None);
    std::string expected = before;
    // The last export date takes ten characters from position 60. Both sides are compared trimmed,
    // because the blanks at the end of the header are not part of what is read back.
    expected.replace(60, 10, "06-10-1996");
    EXPECT_EQ(onDisk, core::Trim(expected));
}

}  // namespace
