/*
 * Runs the conversion of an old ".qmu" diary into a new ".qmd" one on an in-memory file system,
 * and the clean-up of files that a broken-off exchange leaves behind. The fixture lays out an old
 * directory with a "GenInfo.qmr" and one diary; a test changes those files or the catalogue, calls
 * Run, then looks at the status, the catalogue and the files. Tests of a stopped conversion
 * compare the files with a copy taken beforehand, since a stop must leave nothing changed. The
 * last tests need no old diary: they check the old cipher and the repair done by ScanDiaries.
 */
#include <gtest/gtest.h>

#include "core/exchange/convert_diary.h"
#include "core/exchange/messages.h"
#include "core/shell/catalogue.h"
#include "core/storage/leftovers.h"
#include "exchange_fixture.h"
#include "support/old_diary_bytes.h"

namespace {

using namespace exchange_test;
using platform::FileError;

constexpr const char* kOld = "/old/";

using testfiles::OldFiles;

class Convert : public ExchangeFixture {
  protected:
    Convert() {
        fake.memoryFiles.AddDirectory(kOld);
        // The wanted block comes second and spells the name in capitals, while the file is
        // "ann.qmu". The lookup therefore has to pass over a block that does not match and ignore
        // case. The last value, 125, is the size S from which the record length 8 * S + 16 = 1016
        // follows.
        fake.memoryFiles.Put(std::string(kOld) + "GenInfo.qmr",
                             old.GenInfo({{"other.qmu", "Someone", "x", "125"},
                                          {"ANN.QMU", "Ann Old", "PassWord", "125"}}));
        fake.memoryFiles.Put(std::string(kOld) + "ann.qmu",
                             old.Qmu({{"06-01-1995", "first old entry"},
                                      {"06-02-1995", "second\r\nold entry"},
                                      {"06-07-1995", "third"}},
                                     125));
    }

    core::Result<core::ConvertDone> Run(const std::string& path = std::string(kOld) + "ann.qmu") {
        return core::ConvertOldDiary(session, path, core::Placement{}, ask, progress);
    }

    OldFiles old;
    std::vector<std::string> asked;
    std::vector<std::optional<std::string>> answers;
    // Stands in for the question put to the user. It notes the name it was asked about, then hands
    // out the prepared answers from the front, one for each call. Once they are used up it returns
    // nullopt, which means the question was left unanswered, so a test that sets no answers also
    // ends after one question.
    core::AskNewName ask = [this](const std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    platform::FakeProgress progress;
};

TEST_F(Convert, MakesADiaryWithEveryEntryEnciphered) {
    // This diary takes slot 1, so the converted one must land in slot 2 under the next file name.
    AddDiary("Someone Else", Key(3), {{"01-01-2000", false, "x"}});
    auto done = Run();
    ASSERT_TRUE(done.Ok()) << done.status().message.text;
    EXPECT_EQ(done->fileName, "D0000002.qmd");
    EXPECT_EQ(done->slot, 2);
    EXPECT_EQ(done->entries, 3);
    EXPECT_EQ(catalog.count, 2);
    EXPECT_TRUE(asked.empty());
    core::DiaryHeader h(catalog.Slot(2).header);
    EXPECT_EQ(h.OwnerName(), "Ann Old");
    // The old password "PassWord" comes out in lower case.
    EXPECT_EQ(h.Password(), "password");
    // The header takes up record 1, so three entries end at record 4.
    EXPECT_EQ(h.Raw(core::field::LastRecord), "00004");
    EXPECT_EQ(h.Raw(core::field::RecordLength), "01016");
    EXPECT_EQ(h.Raw(core::field::LastExportDate), "XXXXXXXXXX");
    EXPECT_EQ(EntriesOf(2), (std::vector<Entry>{{"06-01-1995", true, "first old entry"},
                                                {"06-02-1995", true, "second\r\nold entry"},
                                                {"06-07-1995", true, "third"}}));
    const std::string bytes = Bytes(Path(2));
    ASSERT_EQ(bytes.size(), 4u * 1016u);
    // The entries differ in length, yet each stored record has the same 1014 bytes, two short of
    // the record length of 1016.
    for (long r = 1; r <= 4; ++r) EXPECT_EQ(StoredRecord(Path(2), r, 1016).size(), 1014u) << r;
    std::string onDisk;
    ASSERT_EQ(core::ReadHeaderFile(fake.memoryFiles, Path(2), core::BuiltInHeaderTable(), onDisk),
              FileError::None);
    // The header in the catalogue and the one on disk must agree, or the diary would change at the
    // next scan. Only the blanks around the catalogue's text are left out of the comparison.
    EXPECT_EQ(onDisk, core::Trim(catalog.Slot(2).header));
    EXPECT_FALSE(Exists(std::string(kDir) + "TmpDiary.tmp"));
    // The old files are only read.
    EXPECT_EQ(Bytes(std::string(kOld) + "ann.qmu"), old.Qmu({{"06-01-1995", "first old entry"},
                                                             {"06-02-1995", "second\r\nold entry"},
                                                             {"06-07-1995", "third"}},
                                                            125));
    EXPECT_EQ(progress.Minimum(), 1);
    EXPECT_EQ(progress.Maximum(), 4);
}

TEST_F(Convert, ANameInUseIsAskedAgainUntilFree) {
    // Names clash whatever their case: "ann old" already blocks the "Ann Old" listed in
    // "GenInfo.qmr".
    AddDiary("ann old", Key(3), {});
    AddDiary("Ann Two", Key(4), {});
    // The first answer is trimmed to "Ann Two" before it is compared. That name is taken too, so
    // the second question is about "Ann Two", and only "Ann Three" ends the loop.
    answers = {std::string("  Ann Two "), std::string("Ann Three")};
    auto done = Run();
    ASSERT_TRUE(done.Ok());
    EXPECT_EQ(asked, (std::vector<std::string>{"Ann Old", "Ann Two"}));
    EXPECT_EQ(core::DiaryHeader(catalog.Slot(3).header).OwnerName(), "Ann Three");
}

TEST_F(Convert, NoNameTypedGivesADefaultName) {
    AddDiary("Ann Old", Key(3), {});
    answers = {std::string("")};
    auto done = Run();
    ASSERT_TRUE(done.Ok());
    const std::string name = core::DiaryHeader(catalog.Slot(2).header).OwnerName();
    ASSERT_EQ(name.rfind("Default Name: Converted", 0), 0u) << name;
    // The prefix "Default Name: Converted" is 23 characters long, so the number starts there. Its
    // value is not fixed, which is why only the range from 1 to 10000 is checked.
    const long n = std::stol(name.substr(23));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 10000);
}

TEST_F(Convert, AQuestionLeftUnansweredStopsWithNothingLeftBehind) {
    AddDiary("Ann Old", Key(3), {});
    // Taken after AddDiary, so the comparison below covers the diary already present as well as
    // the old files.
    const auto before = fake.memoryFiles.Files();
    auto done = Run();
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().kind, core::StatusKind::Refused);
    EXPECT_EQ(done.status().message.text,
              "That name is already in use. Please enter a different or slighly modified name.");
    EXPECT_EQ(catalog.count, 1);
    EXPECT_EQ(fake.memoryFiles.Files(), before);
}

TEST_F(Convert, AFileNotListedInGenInfoIsRefusedClearly) {
    // The file itself is well formed; only its block in "GenInfo.qmr" is absent, so the refusal
    // can come from nothing else.
    fake.memoryFiles.Put(std::string(kOld) + "lost.qmu", old.Qmu({{"06-01-1995", "x"}}, 125));
    const auto before = fake.memoryFiles.Files();
    auto done = Run(std::string(kOld) + "lost.qmu");
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().kind, core::StatusKind::Refused);
    EXPECT_EQ(done.status().message.text,
              "The diary file 'lost.qmu' is not listed in 'GenInfo.qmr', so its owner, password "
              "and size are not known. Cannot convert.");
    EXPECT_EQ(done.status().message.title, "Cannot Convert");
    EXPECT_EQ(catalog.count, 0);
    EXPECT_EQ(fake.memoryFiles.Files(), before);
}

TEST_F(Convert, ARecordLengthTooShortForTheHeaderOrAFullEntryIsRaised) {
    fake.memoryFiles.Put(
        std::string(kOld) + "GenInfo.qmr",
        old.GenInfo({{"small.qmu", "Small", "", "10"}, {"full.qmu", "Full", "", "125"}}));
    fake.memoryFiles.Put(std::string(kOld) + "small.qmu", old.Qmu({{"06-01-1995", "tiny"}}, 10));
    // This text has 1004 characters. With the 10 of its date that makes 1014, which fills an old
    // record of 1016 bytes.
    const std::string full(8 * 125 + 14 - 10, 'f');
    fake.memoryFiles.Put(std::string(kOld) + "full.qmu", old.Qmu({{"06-01-1995", full}}, 125));
    ASSERT_TRUE(Run(std::string(kOld) + "small.qmu").Ok());
    // A size of 10 gives 8 * 10 + 16 = 96, too short for the new header, so the length is raised
    // to 710.
    EXPECT_EQ(core::DiaryHeader(catalog.Slot(1).header).RecordLength(), 710);
    ASSERT_TRUE(Run(std::string(kOld) + "full.qmu").Ok());
    // One byte more than the 1016 that S = 125 gives, so that the full entry keeps its last
    // character, as the next check shows.
    EXPECT_EQ(core::DiaryHeader(catalog.Slot(2).header).RecordLength(), 1017);
    EXPECT_EQ(EntriesOf(2)[0].text, full);
}

TEST_F(Convert, ADamagedOldFileFailsAndChangesNothing) {
    fake.memoryFiles.Put(std::string(kOld) + "ann.qmu",
                         old.Qmu({{"06-01-1995", "only one"}}, 125, 4));
    const auto before = fake.memoryFiles.Files();
    auto done = Run();
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(
        done.status().message.text,
        "A File Access Error has occured while trying to convert your diary. Cannot convert.");
    // The title has the numbered form that FileFailureMessage gives to an error without a text of
    // its own, unlike the "Cannot Convert" of a full disk.
    EXPECT_EQ(done.status().message.title, "Error  62");
    EXPECT_EQ(catalog.count, 0);
    EXPECT_EQ(fake.memoryFiles.Files(), before);
}

// The size S of a "GenInfo.qmr" block is read from a handed file. One that
// no record length can come from is refused before it is used, also when
// 8 * S + 16 would wrap round onto the old file's true record length.
class ConvertSize : public Convert, public ::testing::WithParamInterface<const char*> {};

TEST_P(ConvertSize, BeyondEveryRecordLengthIsRefusedAsDamaged) {
    // Only "GenInfo.qmr" is replaced. The fixture's "ann.qmu" stays as it was, with records of
    // 1016 bytes, so a size that wrapped round to 1016 would fit it and the conversion would
    // wrongly succeed.
    fake.memoryFiles.Put(std::string(kOld) + "GenInfo.qmr",
                         old.GenInfo({{"ann.qmu", "Ann Old", "PassWord", GetParam()}}));
    const auto before = fake.memoryFiles.Files();
    auto done = Run();
    ASSERT_FALSE(done.Ok());
    EXPECT_EQ(done.status().message.title, "Error  62");
    EXPECT_EQ(catalog.count, 0);
    EXPECT_EQ(fake.memoryFiles.Files(), before);
}

// The lower end matters too: 0 is refused outright, whereas the small size 10 in the test above is
// accepted and its record length raised.
INSTANTIATE_TEST_SUITE_P(Sizes, ConvertSize,
                         ::testing::Values("4094",                  // 32768, one past the largest
                                           "2305843009213694077",   // 2^61 + 125: wraps onto 1016
                                           "99999999999999999999",  // past every integer
                                           "0"));

TEST_F(Convert, AFullDiskAtEveryWriteLeavesTheCatalogueAndDirectoryAsTheyWere) {
    const auto before = fake.memoryFiles.Files();
    // The finished diary takes 4 * 1016 = 4064 bytes, and the budget stays below that, so no round
    // can finish. It runs from 0 to 4009 in 20 rounds. As 211 does not divide 1016, the writes
    // break off at changing places within a record. Each round starts from the state the one
    // before left, so a leftover would also show up here.
    for (std::size_t budget = 0; budget < 4 * 1016; budget += 211) {
        fake.memoryFiles.FailWritesAfter(budget);
        auto done = Run();
        // The failure is lifted before the checks, so that it cannot carry over into the next
        // round.
        fake.memoryFiles.ClearFailures();
        ASSERT_FALSE(done.Ok()) << budget;
        EXPECT_EQ(done.status().message.text,
                  "You are out of disk space. Make room on your hard drive then try this procedure "
                  "again.");
        EXPECT_EQ(done.status().message.title, "Cannot Convert");
        EXPECT_EQ(catalog.count, 0);
        EXPECT_EQ(fake.memoryFiles.Files(), before) << budget;
    }
}

// One choice made by the user and the answer expected. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores. A value-initialised code means that the
// choice is accepted.
struct ChoiceCase {
    const char* name;
    std::string path;
    std::string type;
    int count;
    core::ConvertCode code;
    const char* text;
    const char* title;
};

class ConvertChoice : public Convert, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ConvertChoice, IsCheckedBeforeAnythingIsRead) {
    const ChoiceCase& c = GetParam();
    core::Status s = core::CheckConvertChoice(fake.memoryFiles, c.path, c.type, c.count);
    // An accepted choice has no reason at all, which is asked with None and not by comparing
    // codes.
    if (c.code == core::ConvertCode{}) {
        EXPECT_TRUE(s.code.None());
    } else {
        EXPECT_EQ(s.code, c.code);
    }
    EXPECT_EQ(s.message.text, c.text);
    EXPECT_EQ(s.message.title, c.title);
}

// The one conversion type that the check accepts; the opposite direction is refused in the
// "otherType" row.
const std::string kType = "From QM1.0 to QM2.0";

// Some rows also fix the order of the checks. A blank path has neither the extension nor a
// directory, yet "Select File First" must win. Likewise "ann.qmu" has no directory in which to
// look for "GenInfo.qmr", and the file name is what gets reported. The last two rows mark the
// limit: 50 diaries are refused, while 49 leave room for one more.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertChoice,
    ::testing::Values(
        ChoiceCase{"noPath", "  ", kType, 0, core::ConvertCode::SelectFile,
                   "You must select a diary file to convert, then click 'Convert'.",
                   "Select File First"},
        ChoiceCase{"notQmu", "/old/ann.qmd", kType, 0, core::ConvertCode::OnlyVersion1,
                   "Can only convert Quillmark 1.0 files to Quillmark 2.0 files.",
                   "Cannot Convert"},
        ChoiceCase{"otherType", "/old/ann.qmu", "From QM2.0 to QM1.0", 0,
                   core::ConvertCode::SelectType,
                   "Please select a file convertion type, then click 'Convert'.",
                   "Select Convertion Type"},
        ChoiceCase{"noDirectory", "ann.qmu", kType, 0, core::ConvertCode::InvalidFileName,
                   "Invalid file name. Error.", "Invalid File Name"},
        ChoiceCase{"noGenInfo", "/diaries/ann.qmu", kType, 0, core::ConvertCode::GenInfoMissing,
                   "To convert your diary file, the file 'GenInfo.qmr' must be in the same "
                   "directory as your diary file. Please correct this then try again.",
                   "Cannot Convert"},
        ChoiceCase{"fiftyDiaries", "/old/ann.qmu", kType, 50, core::ConvertCode::CatalogueFull,
                   "Quillmark already holds 50 diaries, the most it can hold. Remove a diary "
                   "before you convert another.",
                   "Cannot Convert"},
        ChoiceCase{"capitalExtension", "/old/ANN.QMU", kType, 49, core::ConvertCode{}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Convert, TheOldNameIsFoundWhateverItsCase) {
    // Here the path and the listed name agree in capitals, while the fixture's own path differs
    // from the list in case. Both must lead to the same owner.
    fake.memoryFiles.Put(std::string(kOld) + "ANN.QMU", Bytes(std::string(kOld) + "ann.qmu"));
    auto done = Run(std::string(kOld) + "ANN.QMU");
    ASSERT_TRUE(done.Ok()) << done.status().message.text;
    EXPECT_EQ(done->ownerName, "Ann Old");
}

TEST(Version1Cipher, AddsTheKeyInTurnsOfTwenty) {
    // Element 0 is left unused, as the key counts from 1. Each element holds its own position, so
    // the output shows which one was added.
    std::array<int, 21> key{};
    for (int k = 1; k <= 20; ++k) key[static_cast<std::size_t>(k)] = k;
    // 22 characters are two more than the key has, so it starts over: 'A' + 1 gives 'B' at index
    // 0, 'A' + 20 is reached at index 19, and index 20 gives 'B' again.
    const std::string in(22, 'A');
    std::optional<std::string> out = core::DecodeVersion1(in, key);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ((*out)[0], 'B');
    EXPECT_EQ((*out)[19], 'A' + 20);
    EXPECT_EQ((*out)[20], 'B');
    // 255 + 1 does not fit into a byte. The decoder reports this as nullopt and does not wrap
    // round to 0.
    EXPECT_FALSE(core::DecodeVersion1(std::string(1, '\xff'), key).has_value());
}

// What an interrupted export, import or conversion left: put right before
// the scan, the diaries' own data never deleted.
TEST(Leftovers, AreRemovedOrRestoredAtTheNextStart) {
    platform::FakePlatform fake;
    platform::Platform p = fake.Get();
    core::SessionState state;
    core::DiaryCatalog catalog;
    core::Session session{state, catalog, p};
    fake.memoryFiles.AddDirectory(kDir);
    state.StorageDir = kDir;
    // One valid diary without entries serves twice: as the diary in place and as the content of
    // "Rename.qmx", so the restored file can be compared byte for byte.
    const std::string diary = DiaryBytes(storage_test::NewHeaderText(), {}, 1000);
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.qmd", diary);
    fake.memoryFiles.Put(std::string(kDir) + "TmpDiary.tmp", "half a diary");
    fake.memoryFiles.Put(std::string(kDir) + "dummyqmp.dmy", "half an export");
    fake.memoryFiles.Put(std::string(kDir) + "Rename.qmx", diary);
    fake.memoryFiles.AddDirectory("/floppy");
    // The drive letter is mapped to a directory, so the clean-up has to look on the floppy as well
    // as in the storage directory.
    fake.drives.Insert("A:", "/floppy/");
    fake.memoryFiles.Put("/floppy/dummyqmp.dmy", "half an export to the floppy");
    fake.memoryFiles.Put("/floppy/Exported.qmx", "a finished export");
    // The repair is not called here. The scan must do it by itself and first, because otherwise
    // the restored diary would be missing from the count of 2.
    ASSERT_TRUE(core::ScanDiaries(session));
    EXPECT_EQ(catalog.count, 2);
    EXPECT_EQ(catalog.Slot(2).fileName, "D0000002.qmd");
    EXPECT_EQ(fake.memoryFiles.Get(std::string(kDir) + "D0000002.qmd"), diary);
    // The full list of paths shows in one check that "TmpDiary.tmp" and both "dummyqmp.dmy" files
    // are gone, that "Rename.qmx" has become the second diary, and that the finished export on the
    // floppy was left alone.
    EXPECT_EQ(fake.memoryFiles.AllPaths(),
              (std::vector<std::string>{"/diaries/D0000001.qmd", "/diaries/D0000002.qmd",
                                        "/floppy/Exported.qmx"}));

    // A "Rename.qmx" that is no diary (an exported file of that name) stays.
    fake.memoryFiles.Put(std::string(kDir) + "Rename.qmx", "not a diary");
    // Called directly this time, without a scan. The content decides and not the name: a file that
    // does not read as a diary is neither renamed nor deleted.
    core::RepairExchangeLeftovers(fake.memoryFiles, kDir, core::BuiltInHeaderTable());
    EXPECT_EQ(fake.memoryFiles.Get(std::string(kDir) + "Rename.qmx"), "not a diary");
}

}  // namespace
