/*
 * Runs a small diary through sealing, saving, password change, unsealing and start-up repair on an
 * in-memory file store, then compares stored bytes, texts read back and the findings of the seal
 * check. The fixtures build on one another: a sealed diary comes first, then one whose bookmarks
 * and keywords were written before the sealing, then variants that open protected helpers to
 * tables of file changes. Sealing leaves the keys in state.Seal, which reading and checking use
 * and unsealing clears. The settings store remembers the seal's chain, so code that rewrites the
 * seal file and goes on to a check has to keep the two in step.
 */
#include <functional>
#include <string>
#include <vector>

#include "../storage/storage_fixture.h"
#include "core/exchange/seal_diary.h"
#include "core/search/details.h"
#include "core/search/messages.h"
#include "core/shell/catalogue.h"
#include "core/storage/companion_files.h"
#include "core/storage/messages.h"
#include "core/storage/seal_check.h"
#include "core/storage/seal_store.h"

namespace {

using namespace storage_test;
// Named here: another test compiled beside this one may see another kDir.
using core::SealFinding;
using storage_test::kDir;
namespace msg = core::storage_messages;

// The seal file shares its stem with the bookmark and keyword files. Tests use this path to see
// whether a seal exists and to put an earlier copy back.
const std::string kSealPath = std::string(kDir) + "D0000001.qmv";

// A protected diary (password "secret") of three written days and an empty
// one, sealed with the cheapest derivation.
class SealedDiary : public DiaryFixture {
  protected:
    // Record 1 is the header, so the four days become records 2 to 5, and the tests address them
    // by those numbers. Making the diary is kept apart from sealing it because SealedDetails has
    // to write its detail files between the two steps.
    void MakeFourDays() {
        // The second day, marked false, is the one whose text can be found in plain in the classic
        // file. The empty last day covers a record that has nothing to seal and therefore no place
        // in the seal's list.
        MakeDiary({{"03-01-2026", true, "first day"},
                   {"03-02-2026", false, "second day"},
                   {"03-03-2026", true, "third day"},
                   {"03-04-2026", false, ""}});
    }
    // The classic bytes have to be copied before Seal() rewrites the file, since the repair tests
    // put them back to imitate an interrupted run. If sealing fails here, the fatal assertion
    // keeps the test body from running.
    void SetUp() override {
        MakeFourDays();
        classic = File();
        ASSERT_TRUE(Seal().Ok());
    }
    // Returns the status instead of asserting, because several tests expect a refusal or a
    // failure. The random source is the real one, so sealed bytes differ from run to run and
    // cannot be compared with fixed values.
    core::Status Seal() {
        return core::SealDiary(session, 1, core::seal::TestLimits(), core::seal::SystemRandom(),
                               progress);
    }
    // Ask for the length at each use rather than keeping it: saving a long entry makes the records
    // grow, and an offset computed from the old length would then point into the wrong record.
    int Length() const { return RecordLength(); }
    // The padding is trimmed off, so an empty day reads as its ten-character date and one flag,
    // such as 03-04-20260. PutRecord pads a text again when it is written back.
    std::string Record(long n) const { return core::Trim(StoredRecord(n, Length())); }
    // Writes `text` as record n in place, as someone with the file would.
    void PutRecord(long n, const std::string& text) {
        // Works on the file's bytes behind the session's back, so the seal's list is not updated.
        // The replacement is one record long, which keeps the records after it at their offsets.
        std::string bytes = File();
        // Record numbers start at 1, so record 3 begins at twice the record length.
        const auto at = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(Length());
        bytes.replace(at, static_cast<std::size_t>(Length()), RecordBytes(text, Length()));
        fake.memoryFiles.Put(kDataPath, bytes);
    }
    // Passing the settings lets the check compare the seal file with the chain remembered from the
    // last write. An older seal file that agrees with itself can be told by that comparison alone.
    std::vector<SealFinding> Check() {
        return core::CheckSeal(platform.files, Diary(), state.Seal.get(), &platform.settings);
    }
    // Gives one text for each record from 2 to the last, so index 0 is record 2. A record that
    // cannot be read yields a placeholder, which keeps the later texts at their own indexes.
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (long r = 2; r <= LastRecord(); ++r) {
            auto read = core::ReadEntry(platform.files, Diary(), r);
            EXPECT_TRUE(read.Ok());
            // Reading a record and opening its text have separate statuses. The first half of the
            // condition keeps a failed read, already reported above, from being dereferenced.
            EXPECT_TRUE(!read.Ok() || read->decipher.Ok()) << r;
            texts.push_back(read.Ok() ? core::Trim(read->entry.text) : "<unread>");
        }
        return texts;
    }
    // A field of the header as stored on disk.
    std::string OnDisk(core::FieldPos field) {
        // Read from the file and not from the session's Header(), so that the tests see what was
        // really written out.
        std::string header = HeaderOnDisk();
        return core::DiaryHeader(header).Trimmed(field);
    }
    // Demands three things: the save itself succeeded, the header was written, and no character
    // was reported as unshiftable. The last one matters for texts with characters that the classic
    // cipher cannot hold.
    bool Save(long record, const std::string& date, const std::string& text) {
        auto saved =
            core::SaveEntry(session, core::EntryToSave{record, date, false}, text, progress);
        return saved.Ok() && saved->header.Ok() && saved->unshiftable.empty();
    }

    platform::FakeProgress progress;
    // The data file's bytes from just before the sealing, kept for comparison and for rebuilding
    // half-finished states.
    std::string classic;
};

// In record order, from record 2 to record 5, which is the order Texts() returns.
const std::vector<std::string> kTexts = {"first day", "second day", "third day", ""};

// The classic file is searched first because a missing text proves something about sealing only if
// it could be found before.
TEST_F(SealedDiary, HoldsNoPlainTextNorPasswordAndReadsBackEveryEntry) {
    ASSERT_NE(classic.find("second day"), std::string::npos);  // stored plain before
    for (const char* plain : {"first day", "second day", "third day"})
        EXPECT_EQ(File().find(plain), std::string::npos) << plain;
    // The header's password field holds a marker in place of the password, while the owner's name
    // stays readable.
    EXPECT_EQ(OnDisk(core::field::Password), std::string(core::seal::kPasswordMarker));
    EXPECT_EQ(OnDisk(core::field::OwnerName), "Ann Example");
    // The first eleven characters are the date and the flag, both left in plain; flag 2 marks a
    // sealed text.
    EXPECT_EQ(Record(2).substr(0, 11), "03-01-20262");
    EXPECT_EQ(Record(5), "03-04-20260");  // an empty day stays an empty record
    EXPECT_EQ(Texts(), kTexts);
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
    EXPECT_EQ(Seal().code, core::SealCode::AlreadySealed);
}

// The wrong password is the right one plus one letter, so a comparison that stopped at the shorter
// length would let it pass. The seal file must survive the refusal.
TEST_F(SealedDiary, UnsealsToTheSameTextsWithTheWrongPasswordRefused) {
    core::Status wrong = core::UnsealDiary(session, 1, "secrets", progress);
    EXPECT_EQ(wrong.code, core::SealCode::WrongPassword);
    EXPECT_EQ(wrong.message.text, "Incorrect Password. Access Denied.");
    EXPECT_TRUE(fake.memoryFiles.Exists(kSealPath));

    // Letter case does not count: SECRET unseals here, and secret does the same in other tests.
    ASSERT_TRUE(core::UnsealDiary(session, 1, "SECRET", progress).Ok());
    EXPECT_FALSE(state.Seal);
    EXPECT_FALSE(fake.memoryFiles.Exists(kSealPath));
    EXPECT_EQ(OnDisk(core::field::Password), "SECRET");
    // This day's text stood in plain before the sealing, yet it comes back with flag 1 and
    // enciphered under the header's key. Unsealing therefore restores the texts, not the former
    // bytes of the data file.
    EXPECT_EQ(Record(3),
              "03-02-20261" + testfiles::EntryEncipher("second day", testfiles::KeyOf(Header())));
    EXPECT_EQ(Texts(), kTexts);
    EXPECT_EQ(core::UnsealDiary(session, 1, "secret", progress).code, core::SealCode::NotSealed);
}

// The entries are sealed under a key which the password merely wraps, so a new password changes
// the seal file and leaves the data file byte for byte as it was.
TEST_F(SealedDiary, ANewPasswordRewrapsOnlyTheKey) {
    const std::string entries = File();
    const auto limits = core::seal::TestLimits();
    EXPECT_EQ(core::ChangeSealedPassword(session, 1, "wrong", "new one", limits).code,
              core::SealCode::WrongPassword);
    // The old password is given as Secret and the new one is set as New One, then used as new one
    // below: case is ignored on both sides of the change.
    ASSERT_TRUE(core::ChangeSealedPassword(session, 1, "Secret", "New One", limits).Ok());
    EXPECT_EQ(File(), entries);
    EXPECT_FALSE(core::UnlockSeal(platform.files, kDataPath, "secret").Ok());
    auto keys = core::UnlockSeal(platform.files, kDataPath, "new one");
    ASSERT_TRUE(keys.Ok());
    // The session's keys are replaced by those just unlocked with the new password. Without this
    // the texts would be read with the keys from SetUp, and the new wrapping would remain
    // unproved.
    state.Seal = *keys;
    EXPECT_EQ(Texts(), kTexts);
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
}

// The diary is unsealed first, because in a sealed one the password field holds the marker and the
// second sealing would stop at AlreadySealed.
TEST_F(SealedDiary, ADiaryWithoutPasswordIsNotSealed) {
    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    core::DiaryHeader(Header()).Set(core::field::Password, "");
    core::Status refused = Seal();
    // Refused stands for a condition that is not met, as against Failed, which the tests further
    // down expect when a file cannot be written.
    EXPECT_EQ(refused.kind, core::StatusKind::Refused);
    EXPECT_EQ(refused.message.text, "Only a diary protected by a password can be sealed.");
}

TEST_F(SealedDiary, SavesSealedWhatTheClassicKeyCannotHoldAndKeepsTheSealWhole) {
    // A character of code 250 leaves the classic cipher's range under most
    // key values; sealed, it is one more byte.
    const std::string text = std::string("caf\xE9 \xFA\xFA\xFA ") + std::string(200, '\xFF');
    // The text has 209 characters: nine up to the second blank and 200 of code 255. Save() must
    // return true, so none of them may be reported as unshiftable.
    ASSERT_TRUE(Save(4, "03-03-2026", text));
    EXPECT_EQ(Record(4).substr(0, 11), "03-03-20262");
    EXPECT_EQ(File().find("caf\xE9"), std::string::npos);
    // Record 5 was the empty day, so this save has to add a date to the seal's list, while the
    // next one has to take a date out.
    ASSERT_TRUE(Save(5, "03-04-2026", "new today"));
    ASSERT_TRUE(Save(2, "03-01-2026", ""));  // emptied: out of the seal's list
    EXPECT_EQ(Record(2), "03-01-20260");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "second day", text, "new today"}));
    // Having no findings shows that the three saves each carried the seal file along; a list left
    // behind would report another version or a removed day.
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
}

// Records share one length, so a single long entry makes the whole file grow. The check at the end
// shows that the other sealed days came through the new layout unharmed.
TEST_F(SealedDiary, TheLongestSealableEntryFitsAndGrowsTheRecords) {
    const std::string longest(core::kMaxSealedEntryText, 'w');
    ASSERT_TRUE(Save(3, "03-02-2026", longest));
    EXPECT_EQ(Length(), core::kMaxRecordText + 2);
    // Index 1 is record 3, the day just saved.
    EXPECT_EQ(Texts()[1], longest);
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
}

class TamperedDiary;
// One row of the table: a change to the files and the exact findings it must lead to. The order of
// the findings counts, since whole vectors are compared. The name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct Tamper {
    const char* name;
    std::function<void(TamperedDiary&)> act;
    std::vector<SealFinding> expected;
};

// Test access to the fixture's helpers from the table.
class TamperedDiary : public SealedDiary {
  public:
    using SealedDiary::File;
    using SealedDiary::LastRecord;
    using SealedDiary::Length;
    using SealedDiary::PutRecord;
    using SealedDiary::Record;
    using SealedDiary::Save;
    using SealedDiary::SetLastRecord;
    platform::FakePlatform& Fake() { return fake; }
    core::SessionState& State() { return state; }
};

class SealTamper : public TamperedDiary, public ::testing::WithParamInterface<Tamper> {};

// The findings must equal the expected ones with nothing added, so damage to one day may not cast
// doubt on its neighbours.
TEST_P(SealTamper, IsFoundAndNamedByDate) {
    GetParam().act(*this);
    EXPECT_EQ(Check(), GetParam().expected);
}

// Gives a copy that differs at the given place whatever stood there: A becomes B, and anything
// else becomes A. Writing a fixed letter could leave random sealed bytes unchanged now and then.
// The position must lie inside the text.
std::string Changed(std::string text, std::size_t at) {
    text[at] = text[at] == 'A' ? 'B' : 'A';
    return text;
}

const std::string kOpen(msg::kCheckDoesNotOpen);

// In the first row, position 40 lies past the eleven characters of date and flag, within the
// sealed text. In the second, the new date leads to two findings: the text does not open under
// 02-28-2026, and the listed 03-01-2026 is gone. An empty date marks a finding about the seal file
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, SealTamper,
    ::testing::Values(
        Tamper{"TextByte",
               [](TamperedDiary& d) { d.PutRecord(3, Changed(d.Record(3), 40)); },
               {{"03-02-2026", kOpen}}},
        Tamper{"DateByte",
               [](TamperedDiary& d) { d.PutRecord(2, "02-28-2026" + d.Record(2).substr(10)); },
               {{"02-28-2026", kOpen}, {"03-01-2026", std::string(msg::kCheckRemoved)}}},
        Tamper{"FlagByte",
               [](TamperedDiary& d) {
                   std::string r = d.Record(4);
                   // Position 10 is the flag, right behind the ten-character date. With 0 there
                   // the record no longer claims to be sealed, and the check reports that instead
                   // of trying the text.
                   r[10] = '0';
                   d.PutRecord(4, r);
               },
               {{"03-03-2026", std::string(msg::kCheckNotSealed)}}},
        Tamper{"TwoRecordsSwapped",
               [](TamperedDiary& d) {
                   // Here second means record number 2, the first day. Each record moves with its
                   // date and still opens, so the order is the one thing wrong, and it is reported
                   // once, for 03-01-2026.
                   const std::string second = d.Record(2);
                   d.PutRecord(2, d.Record(3));
                   d.PutRecord(3, second);
               },
               {{"03-01-2026", std::string(msg::kCheckOutOfPlace)}}},
        Tamper{"TextsSwappedBetweenDates",
               [](TamperedDiary& d) {
                   const std::string second = d.Record(2);
                   const std::string third = d.Record(3);
                   // The first eleven characters stay and the sealed parts change places. Both
                   // parts are genuine and under the right key, but a sealed text is bound to its
                   // date, so neither opens.
                   d.PutRecord(2, second.substr(0, 11) + third.substr(11));
                   d.PutRecord(3, third.substr(0, 11) + second.substr(11));
               },
               {{"03-01-2026", kOpen}, {"03-02-2026", kOpen}}},
        Tamper{"RecordRemoved",
               [](TamperedDiary& d) {
                   // The later records move up over record 3 and the count goes down by one, which
                   // leaves a well-formed diary. With the old count the last day would stand in
                   // both record 4 and record 5. The seal's list is what still knows the missing
                   // date.
                   d.PutRecord(3, d.Record(4));
                   d.PutRecord(4, d.Record(5));
                   d.SetLastRecord(d.LastRecord() - 1);
               },
               {{"03-02-2026", std::string(msg::kCheckRemoved)}}},
        Tamper{"FileCutShort",
               [](TamperedDiary& d) {
                   const std::string bytes = d.File();
                   // Three whole records remain, the header and the first two days, plus seven
                   // bytes of record 4. The empty day in record 5 is lost as well but brings no
                   // finding, because empty days are not in the seal's list.
                   d.Fake().memoryFiles.Put(
                       kDataPath, bytes.substr(0, static_cast<std::size_t>(d.Length()) * 3 + 7));
               },
               {{"03-03-2026", std::string(msg::kCheckRemoved)}}},
        Tamper{"SealFileReplacedByAnOlderOne",
               [](TamperedDiary& d) {
                   // The copy is taken before the save, so it lists the former text of 03-03-2026.
                   // Two things give it away: its chain is older than the one in the settings, and
                   // the rewritten entry does not match its list.
                   const std::string older = d.Fake().memoryFiles.Get(kSealPath);
                   // A fatal assertion inside a lambda leaves only the lambda, which must return
                   // void; the test itself goes on to its check.
                   ASSERT_TRUE(d.Save(4, "03-03-2026", "third day, rewritten"));
                   d.Fake().memoryFiles.Put(kSealPath, older);
               },
               {{"", std::string(msg::kSealOlderThanRemembered)},
                {"03-03-2026", std::string(msg::kCheckOtherVersion)}}},
        Tamper{"EntryOfAnOlderCopyPutBack",
               [](TamperedDiary& d) {
                   const std::string older = d.Record(3);
                   ASSERT_TRUE(d.Save(3, "03-02-2026", "second day, rewritten"));
                   // The older record carries the right date and opens with the current key. It is
                   // found because the seal's list already stands for the newer text.
                   d.PutRecord(3, older);
               },
               {{"03-02-2026", std::string(msg::kCheckOtherVersion)}}},
        Tamper{"EntryCopiedFromAnotherSealedDiary",
               [](TamperedDiary& d) {
                   core::seal::SealFile other;
                   // The password is the same, but a new seal brings a key of its own, so the
                   // well-formed record built from it cannot be opened with this diary's key.
                   auto keys = core::seal::NewSeal("secret", core::seal::TestLimits(),
                                                   core::seal::SystemRandom(), other);
                   d.PutRecord(3, "03-02-2026" + std::string(1, core::seal::kSealedFlag) +
                                      core::seal::SealText(*keys, "03-02-2026", "intruder"));
               },
               {{"03-02-2026", kOpen}}},
        Tamper{"SealListAltered",
               [](TamperedDiary& d) {
                   std::string seal = d.Fake().memoryFiles.Get(kSealPath);
                   // The offset skips the fixed part and the ten characters of the first item's
                   // date. One flipped bit has two effects: the list as a whole no longer holds,
                   // and the first day seems to be of another version.
                   seal[core::seal::kFixedBytes + 10] ^= 1;  // the first item's tag
                   d.Fake().memoryFiles.Put(kSealPath, seal);
               },
               {{"", std::string(msg::kCheckSealAltered)},
                {"03-01-2026", std::string(msg::kCheckOtherVersion)}}},
        Tamper{"SealFileRemoved",
               [](TamperedDiary& d) { (void)d.Fake().memoryFiles.Remove(kSealPath); },
               {{"", std::string(msg::kCheckSealMissing)}}}),
    [](const auto& row) { return std::string(row.param.name); });

// Removes record 3 as the RecordRemoved row does, then checks with neither keys nor settings.
// Dates and the seal's list can be compared without opening a text, so the missing day is still
// named.
TEST_F(SealedDiary, WithoutKeysTheStructureStillShowsMissingAndForeignRecords) {
    PutRecord(3, Record(4));
    PutRecord(4, Record(5));
    SetLastRecord(LastRecord() - 1);
    EXPECT_EQ(core::CheckSeal(platform.files, Diary(), nullptr, nullptr),
              (std::vector<SealFinding>{{"03-02-2026", std::string(msg::kCheckRemoved)}}));
}

// A backup copy left sealed would lose its use once the seal is undone, so unsealing brings it to
// the same classic bytes as the diary and removes the copy of the seal file beside it.
TEST_F(SealedDiary, UnsealingMakesTheBackupCopyClassicAtOnce) {
    const std::string backup = std::string(kDir) + "D0000001.dbk";
    const std::string sealCopy = std::string(kDir) + "D0000001.dbv";
    fake.memoryFiles.Put(backup, File());
    fake.memoryFiles.Put(sealCopy, fake.memoryFiles.Get(kSealPath));
    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    EXPECT_EQ(fake.memoryFiles.Get(backup), File());
    EXPECT_FALSE(fake.memoryFiles.Exists(sealCopy));
    // Without a backup copy none is made.
    ASSERT_TRUE(Seal().Ok());
    (void)fake.memoryFiles.Remove(backup);
    // The second round can seal again within the same session because the first unsealing put the
    // password back into the header.
    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    EXPECT_FALSE(fake.memoryFiles.Exists(backup));
}

TEST_F(SealedDiary, AFailedUnsealingOrSealingLeavesTheDiaryAsItWas) {
    const std::string sealed = File();
    const std::string sealFile = fake.memoryFiles.Get(kSealPath);
    const std::string copy = std::string(kDir) + "D0000001.us~";
    // The fault is set on the working copy that unsealing writes first, so the failure comes
    // before the diary or its seal file has been replaced.
    fake.memoryFiles.FailPath(copy, platform::FileError::DiskFull);
    core::Status failed = core::UnsealDiary(session, 1, "secret", progress);
    EXPECT_EQ(failed.kind, core::StatusKind::Failed);
    EXPECT_EQ(failed.message.text, std::string(core::failure_text::kOutOfSpaceReattempt));
    EXPECT_EQ(File(), sealed);
    EXPECT_EQ(fake.memoryFiles.Get(kSealPath), sealFile);
    EXPECT_FALSE(fake.memoryFiles.Exists(copy));
    // Reading the texts again shows that the session kept its keys as well; equal files alone
    // would not prove that.
    EXPECT_EQ(Texts(), kTexts);

    // Sealing anew, its seal file cannot be written: the classic diary stays.
    fake.memoryFiles.FailPath(copy, platform::FileError::None);
    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    const std::string unsealed = File();
    // The seal file is itself written to a copy with a tilde and then renamed, so the fault goes
    // on that copy's path.
    fake.memoryFiles.FailPath(kSealPath + "~", platform::FileError::DeviceIo);
    EXPECT_EQ(Seal().kind, core::StatusKind::Failed);
    EXPECT_EQ(File(), unsealed);
    EXPECT_FALSE(fake.memoryFiles.Exists(kSealPath));
    // An empty list means that the failed run left no working copies in the folder.
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});
    // Keys kept in the session would belong to a seal that does not exist, while the diary on disk
    // is classic.
    EXPECT_FALSE(state.Seal);
    EXPECT_EQ(Texts(), kTexts);
}

// Three states run one after another on the same folder. Whether the seal file stands in place
// decides whether a sealed copy is moved in or dropped. The third state relies on the second
// having removed that file, so their order matters.
TEST_F(SealedDiary, AnInterruptedSealingOrUnsealingIsPutRightAtTheNextStart) {
    const std::string table(core::BuiltInHeaderTable());
    const std::string sealed = File();
    // Sealing stopped after the seal file, before its copy was renamed in.
    fake.memoryFiles.Put(kDataPath, classic);
    // The sl~ copy belongs to sealing and the us~ copy to unsealing. The first is complete and
    // gets renamed in; the half-written second has to go.
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.sl~", sealed);
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.us~", "half");
    core::RepairSealLeftovers(platform.files, kDir, table);
    EXPECT_EQ(File(), sealed);
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});
    // Unsealing stopped after its rename: the seal file beside a classic
    // diary goes.
    fake.memoryFiles.Put(kDataPath, classic);
    // No sealed copy is left by now, so a seal file beside a classic diary can only be a remnant.
    // The seal file from SetUp is still there and serves for this case.
    core::RepairSealLeftovers(platform.files, kDir, table);
    EXPECT_FALSE(fake.memoryFiles.Exists(kSealPath));
    // Sealing stopped before its seal file: the copy goes, the diary stays.
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.sl~", sealed);
    core::RepairSealLeftovers(platform.files, kDir, table);
    EXPECT_EQ(File(), classic);
    EXPECT_FALSE(fake.memoryFiles.Exists(std::string(kDir) + "D0000001.sl~"));
}

// ---- bookmarks and keywords

const std::string kBookmarkPath = std::string(kDir) + "D0000001.qmb";
const std::string kKeywordPath = std::string(kDir) + "D0000001.qmk";
// Bookmarks and keywords together; the test searches both files at once for each of them.
const std::vector<std::string> kDetailWords = {"Picnic by the river", "Rainy", "garden",
                                               "umbrella"};

// The sealed diary of SealedDiary with a bookmark on two days and keywords
// on one, stored in the classic form before the sealing.
class SealedDetails : public SealedDiary {
  protected:
    // Does the whole set-up itself instead of calling SealedDiary's, which would seal before the
    // detail files exist. Written first, the files are converted by the sealing along with the
    // entries.
    void SetUp() override {
        MakeFourDays();
        core::DetailLists lists;
        core::StoreDetails(lists, "03-01-2026", "Picnic by the river", {"garden", "umbrella"});
        // A bookmark without keywords makes the two files differ: two items in the bookmark file
        // and one in the keyword file, the counts that later tests rely on.
        core::StoreDetails(lists, "03-03-2026", "Rainy", {});
        EXPECT_TRUE(core::WriteDetailFiles(platform.files, Paths(), lists, nullptr).Ok());
        // The lists are read back from the classic files, so later comparisons use what reading
        // returns and not what was put in. The null argument stands for reading without keys.
        classicLists = core::ReadDetailFiles(platform.files, Paths(), nullptr);
        classicBookmarks = fake.memoryFiles.Get(kBookmarkPath);
        classicKeywords = fake.memoryFiles.Get(kKeywordPath);
        ASSERT_TRUE(Seal().Ok());
    }
    static core::DetailFiles Paths() { return core::DetailFilesOf(kDir, kDataName); }
    std::string Both() {
        return fake.memoryFiles.Get(kBookmarkPath) + fake.memoryFiles.Get(kKeywordPath);
    }
    // The stored items of a list file and its form, as the tool's verify reads them.
    std::vector<std::string> Stored(const std::string& path, core::ListKind kind,
                                    core::ListForm* form = nullptr) {
        std::vector<std::string> items;
        // Reads without keys, so sealed items come back as they are stored. The form is optional,
        // and callers that do not need it leave it null.
        EXPECT_EQ(core::ReadListFile(platform.files, path, kind, items, form),
                  platform::FileError::None);
        return items;
    }
    // The seal file as the first version wrote it: entries only.
    void SealOfTheFirstVersion() {
        core::seal::SealFile file;
        ASSERT_EQ(core::ReadSealFile(platform.files, kSealPath, file), platform::FileError::None);
        file.version = core::seal::kEntriesOnlyVersion;
        file.bookmarks.clear();
        file.keywords.clear();
        // The chain covers the version and the lists, so it is computed after both have been
        // changed, with the session's keys. Remembering it afterwards keeps the check from finding
        // a seal that differs from the settings.
        file.chain = core::seal::ChainOf(*state.Seal, file);
        ASSERT_EQ(core::WriteSealFile(platform.files, kSealPath, file), platform::FileError::None);
        core::RememberChain(platform.settings, file);
    }
    core::DetailLists classicLists;
    std::string classicBookmarks, classicKeywords;
};

TEST_F(SealedDetails, HoldNoWordAndReadBackChangeAndUnsealToTheClassicFiles) {
    for (const std::string& word : kDetailWords) {
        ASSERT_NE((classicBookmarks + classicKeywords).find(word), std::string::npos) << word;
        EXPECT_EQ(Both().find(word), std::string::npos) << word;
    }
    // Every item of a file seals to one length: the words' lengths do not show.
    core::ListForm form = core::ListForm::Classic;
    const std::vector<std::string> marks = Stored(kBookmarkPath, core::ListKind::Bookmarks, &form);
    EXPECT_EQ(form, core::ListForm::Sealed);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].substr(0, 11), "03-01-20262");
    // The texts Picnic by the river and Rainy differ in length, yet both items are stored as 150
    // characters.
    EXPECT_EQ(marks[0].size(), 150u);
    EXPECT_EQ(marks[1].size(), 150u);
    // One head record and two items make three records; the keyword file has a head and one item,
    // so two.
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath).size(), 3u * core::kSealedBookmarkRecordLength);
    EXPECT_EQ(fake.memoryFiles.Get(kKeywordPath).size(), 2u * core::kSealedKeywordRecordLength);
    // The head's text starts two bytes into its record. Its number counts the records with the
    // head included, so two items give 00003.
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath).substr(2, 12), "00003 sealed");

    core::DetailLists lists = core::ReadOpenDiaryDetails(session);
    EXPECT_FALSE(lists.damage.has_value());
    EXPECT_EQ(lists.bookmarks, classicLists.bookmarks);
    EXPECT_EQ(lists.keywords, classicLists.keywords);

    core::StoreDetails(lists, "03-02-2026", "Kite day", {"wind"});
    const std::string before = Both();
    // The settings are left out, and no check follows in this test. Tests that do call Check()
    // after such a write pass them, so that the new chain is remembered.
    ASSERT_TRUE(core::WriteDetailFiles(platform.files, Paths(), lists, state.Seal.get()).Ok());
    EXPECT_EQ(Both().find("Kite"), std::string::npos);
    // A fresh nonce at every write: no stored item stays as it was.
    EXPECT_NE(Stored(kBookmarkPath, core::ListKind::Bookmarks)[0], marks[0]);
    EXPECT_NE(Both(), before);
    EXPECT_EQ(core::DetailsOf(core::ReadOpenDiaryDetails(session), "03-02-2026").bookmark,
              "Kite day");

    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    lists = core::ReadDetailFiles(platform.files, Paths(), nullptr);
    EXPECT_FALSE(lists.damage.has_value());
    EXPECT_EQ(core::DetailsOf(lists, "03-02-2026").keywords, std::vector<std::string>{"wind"});
    // In the classic form the stored items are the list items themselves, so the two can be
    // compared directly.
    EXPECT_EQ(Stored(kBookmarkPath, core::ListKind::Bookmarks, &form), lists.bookmarks);
    EXPECT_EQ(form, core::ListForm::Classic);
    EXPECT_EQ(Stored(kKeywordPath, core::ListKind::Keywords, &form), lists.keywords);
    EXPECT_EQ(form, core::ListForm::Classic);
    EXPECT_NE(Both().find("Kite day"), std::string::npos);
    // The head, the two first bookmarks and the one added for 03-02-2026 make four records.
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath).size(), 4u * core::kBookmarkRecordLength);
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});

    // Without the day added, the classic files come back byte for byte.
    core::StoreDetails(lists, "03-02-2026", "", {});
    // An empty bookmark with no keywords has just taken the added day out of both lists. Classic
    // files have no random part, so once the shorter lists are written and unsealed the bytes can
    // be compared.
    ASSERT_TRUE(Seal().Ok());
    ASSERT_TRUE(core::WriteDetailFiles(platform.files, Paths(), lists, state.Seal.get()).Ok());
    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath), classicBookmarks);
    EXPECT_EQ(fake.memoryFiles.Get(kKeywordPath), classicKeywords);
}

TEST_F(SealedDetails, ASealedDiaryWritesNewFilesSealedAndReadsOldClassicOnes) {
    // A diary sealed before its details were: its seal lists none of them,
    // its classic files read as they are, and the next write seals them.
    SealOfTheFirstVersion();
    fake.memoryFiles.Put(kBookmarkPath, classicBookmarks);
    (void)fake.memoryFiles.Remove(kKeywordPath);
    core::DetailLists lists = core::ReadOpenDiaryDetails(session);
    EXPECT_FALSE(lists.damage.has_value());
    EXPECT_EQ(lists.bookmarks, classicLists.bookmarks);
    // The missing keyword file is created in sealed form although the bookmark file beside it is
    // still classic. Its head reads 00001, since it counts itself and there are no items.
    ASSERT_TRUE(core::CreateMissingDetailFiles(platform.files, Paths(), state.Seal.get()).Ok());
    EXPECT_EQ(fake.memoryFiles.Get(kKeywordPath).substr(2, 12), "00001 sealed");
    core::StoreDetails(lists, "03-03-2026", "Rainy", {"puddles"});
    ASSERT_TRUE(
        core::WriteDetailFiles(platform.files, Paths(), lists, state.Seal.get(), &platform.settings)
            .Ok());
    for (const char* word : {"Picnic", "Rainy", "puddles"})
        EXPECT_EQ(Both().find(word), std::string::npos) << word;
    // After the write the seal lists the details. Under such a seal a classic file would be
    // reported as not sealed, as the ReplacedByAClassicFile row shows; the first version's seal
    // listed none, so it could accept one.
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
    EXPECT_EQ(core::DetailsOf(core::ReadOpenDiaryDetails(session), "03-03-2026").keywords,
              std::vector<std::string>{"puddles"});
}

class TamperedDetails;
// A row carries no expected result because the outcome is the same for all of them: each changes
// the first item, which is then left out, while the second still opens.
struct DetailTamper {
    const char* name;
    // The stored bookmark items, changed as someone with the file would.
    std::function<void(TamperedDetails&, std::vector<std::string>&)> act;
};

class TamperedDetails : public SealedDetails {
  public:
    using SealedDetails::Record;
    core::SessionState& State() { return state; }
};

class DetailTamperTest : public TamperedDetails,
                         public ::testing::WithParamInterface<DetailTamper> {};

// Record n of a sealed bookmark file as stored.
std::string SealedBookmarkRecord(const std::string& item) {
    return RecordBytes(item, core::kSealedBookmarkRecordLength);
}

TEST_P(DetailTamperTest, IsDamageNamedNeverShownAndNeverWrittenOver) {
    std::vector<std::string> items = Stored(kBookmarkPath, core::ListKind::Bookmarks);
    GetParam().act(*this, items);
    // The head record is kept as it was. The rows change an item but not how many there are, so
    // the count stays right and the damage must come from the item itself.
    std::string bytes =
        fake.memoryFiles.Get(kBookmarkPath).substr(0, core::kSealedBookmarkRecordLength);
    for (const std::string& item : items) bytes += SealedBookmarkRecord(item);
    fake.memoryFiles.Put(kBookmarkPath, bytes);

    const core::DetailLists lists = core::ReadOpenDiaryDetails(session);
    ASSERT_TRUE(lists.damage.has_value());
    EXPECT_NE(lists.damage->text.find(core::search_messages::kDamageUnopened), std::string::npos)
        << lists.damage->text;
    EXPECT_NE(lists.damage->text.find("D0000001.qmb"), std::string::npos);
    // What does not open is left out, never shown as something else.
    EXPECT_EQ(lists.bookmarks, std::vector<std::string>{"03-03-2026Rainy"});
    // Writing the lists as read would drop the unopened bookmark for good, so the write is refused
    // and the file keeps its bytes.
    EXPECT_EQ(core::WriteDetailFiles(platform.files, Paths(), lists, state.Seal.get()).kind,
              core::StatusKind::Refused);
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath), bytes);
    // Neither sealing's undoing goes on with it.
    EXPECT_EQ(core::UnsealDiary(session, 1, "secret", progress).code,
              core::SealCode::DetailsDamaged);
    // The refused unsealing must leave the header sealed too, and not stop halfway with the
    // entries already classic.
    EXPECT_TRUE(core::IsSealedHeader(Header()));
}

INSTANTIATE_TEST_SUITE_P(
    Tampers, DetailTamperTest,
    ::testing::Values(DetailTamper{"AByteChanged",
                                   [](TamperedDetails&, std::vector<std::string>& items) {
                                       char& c = items[0][40];
                                       c = c == 'A' ? 'B' : 'A';
                                   }},
                      DetailTamper{"MovedToAnotherDate",
                                   [](TamperedDetails&, std::vector<std::string>& items) {
                                       // The new date still comes before 03-03-2026, so the order
                                       // is kept and the broken tie between text and date is what
                                       // counts.
                                       items[0].replace(0, 10, "03-02-2026");
                                   }},
                      DetailTamper{"AnEntrysTextPutInItsPlace",
                                   [](TamperedDetails& t, std::vector<std::string>& items) {
                                       // The entry of the same date, sealed with the same
                                       // key and of the same length.
                                       items[0] = t.Record(2);
                                       // With equal lengths the size cannot give the exchange
                                       // away. It must fail because an entry and a bookmark are
                                       // sealed as different kinds of thing, even under one key
                                       // and one date.
                                       ASSERT_EQ(items[0].size(), 150u);
                                   }},
                      DetailTamper{"SealedByAnotherDiary",
                                   [](TamperedDetails& t, std::vector<std::string>& items) {
                                       core::seal::SealFile other;
                                       auto keys =
                                           core::seal::NewSeal("secret", core::seal::TestLimits(),
                                                               core::seal::SystemRandom(), other);
                                       // The item has the same date and words as the genuine one,
                                       // sealed under the key of another seal with the same
                                       // password. The key is the whole difference.
                                       items[0] =
                                           core::SealListItem(*keys, core::ListKind::Bookmarks,
                                                              "03-01-2026Picnic by the river");
                                       (void)t;
                                   }}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- the seal's lists of the bookmark and keyword items

class ListedDetails;
// The same change is judged twice: by Check(), whose findings must match exactly, and by the
// program's reading, whose message must contain the damage text. In the findings the third member
// names the file.
struct ListedTamper {
    const char* name;
    // Changes the files as someone with them would.
    std::function<void(ListedDetails&)> act;
    // What verify's check finds, by file and date.
    std::vector<SealFinding> expected;
    // What the program's own reading says of the file, or "" when the files
    // read whole (the seal file came back with them: the settings store
    // tells).
    std::string damage;
};

class ListedDetails : public SealedDetails {
  public:
    platform::FakePlatform& Fake() { return fake; }
    const std::string& ClassicBookmarks() const { return classicBookmarks; }
    // The bookmark file with its items replaced by `items` (stored form).
    void PutBookmarks(const std::vector<std::string>& items) {
        // The head is made to fit the new items, one more than their number: two items give 00003
        // sealed. With the count in order, a removed or exchanged item must be found by other
        // means.
        std::string bytes =
            RecordBytes(core::ZeroPad(static_cast<long long>(items.size()) + 1, 5) + " sealed",
                        core::kSealedBookmarkRecordLength);
        for (const std::string& item : items)
            bytes += RecordBytes(item, core::kSealedBookmarkRecordLength);
        fake.memoryFiles.Put(kBookmarkPath, bytes);
    }
    std::vector<std::string> Bookmarks() {
        return Stored(kBookmarkPath, core::ListKind::Bookmarks);
    }
    // The details written anew (the bookmark of 03-03-2026 changed), as the
    // details dialog writes them.
    void WriteAnew() {
        core::DetailLists lists = core::ReadOpenDiaryDetails(session);
        ASSERT_FALSE(lists.damage.has_value());
        core::StoreDetails(lists, "03-03-2026", "Sunny", {"sun"});
        // Writing seals the items of both files anew, the unchanged ones included, and remembers
        // the new chain in the settings. The rows that put older copies back depend on both
        // effects.
        ASSERT_TRUE(core::WriteDetailFiles(platform.files, Paths(), lists, state.Seal.get(),
                                           &platform.settings)
                        .Ok());
    }
};

class ListedTamperTest : public ListedDetails,
                         public ::testing::WithParamInterface<ListedTamper> {};

// Starts by checking that nothing is found before the change, so that what is found afterwards
// comes from the row alone.
TEST_P(ListedTamperTest, IsFoundByFileAndDateAndTheListsAreNotShownAsWhole) {
    ASSERT_EQ(Check(), std::vector<SealFinding>{});
    GetParam().act(*this);
    EXPECT_EQ(Check(), GetParam().expected);
    const core::DetailLists lists = core::ReadOpenDiaryDetails(session);
    if (GetParam().damage.empty()) {
        // The damage text is evaluated only if the expectation fails, and in that case there is a
        // value to read.
        EXPECT_FALSE(lists.damage.has_value()) << lists.damage->text;
        return;
    }
    ASSERT_TRUE(lists.damage.has_value());
    EXPECT_NE(lists.damage->text.find(GetParam().damage), std::string::npos) << lists.damage->text;
    // Never written over: the lists are for reading only.
    const std::string before = Both();
    EXPECT_EQ(core::WriteDetailFiles(platform.files, Paths(), lists, state.Seal.get()).kind,
              core::StatusKind::Refused);
    EXPECT_EQ(Both(), before);
}

const std::string kMarks = "D0000001.qmb";
const std::string kWords = "D0000001.qmk";
// Builds the start of the reading's message, for example: The file D0000001.qmb is damaged:
// 03-01-2026: followed by the given words. The test searches for it as a part, so the message may
// go on after it.
std::string Says(const std::string& file, const std::string& date, std::string_view what) {
    return "The file " + file + " is damaged: " + date + ": " + std::string(what);
}

INSTANTIATE_TEST_SUITE_P(
    Tampers, ListedTamperTest,
    ::testing::Values(
        ListedTamper{"ItemRemoved",
                     [](ListedDetails& d) { d.PutBookmarks({d.Bookmarks()[1]}); },
                     {{"03-01-2026", std::string(msg::kCheckRemoved), kMarks}},
                     Says(kMarks, "03-01-2026", msg::kCheckRemoved)},
        ListedTamper{"KeywordItemRemoved",
                     [](ListedDetails& d) {
                         // Just the head remains, and its 00001 is correct for a file without
                         // items. The file agrees with itself, and the seal's list is what misses
                         // the item of 03-01-2026.
                         d.Fake().memoryFiles.Put(
                             kKeywordPath,
                             RecordBytes("00001 sealed", core::kSealedKeywordRecordLength));
                     },
                     {{"03-01-2026", std::string(msg::kCheckRemoved), kWords}},
                     Says(kWords, "03-01-2026", msg::kCheckRemoved)},
        ListedTamper{"ItemMovedToAnotherDate",
                     [](ListedDetails& d) {
                         std::vector<std::string> items = d.Bookmarks();
                         // The check compares dates with the list, so it names two: 03-02-2026 is
                         // not listed and 03-03-2026 is gone. The reading tries to open the item
                         // first and reports that it does not open.
                         items[1].replace(0, 10, "03-02-2026");
                         d.PutBookmarks(items);
                     },
                     {{"03-02-2026", std::string(msg::kCheckNotListed), kMarks},
                      {"03-03-2026", std::string(msg::kCheckRemoved), kMarks}},
                     std::string(core::search_messages::kDamageUnopened)},
        ListedTamper{"TwoItemsSwapped",
                     [](ListedDetails& d) {
                         const std::vector<std::string> items = d.Bookmarks();
                         // Both items still open and both are listed, so just their order is
                         // wrong. The check names 03-01-2026 once, and the reading speaks of the
                         // order.
                         d.PutBookmarks({items[1], items[0]});
                     },
                     {{"03-01-2026", std::string(msg::kCheckItemOutOfPlace), kMarks}},
                     std::string(core::search_messages::kDamageOrder)},
        ListedTamper{"OlderCopyOfTheFilePutBack",
                     [](ListedDetails& d) {
                         const std::string older = d.Fake().memoryFiles.Get(kBookmarkPath);
                         // Rewriting gave even the unchanged bookmark of 03-01-2026 a new sealed
                         // form. That is why both dates of the older file are found, and the
                         // reading names the first.
                         d.WriteAnew();
                         d.Fake().memoryFiles.Put(kBookmarkPath, older);
                     },
                     {{"03-01-2026", std::string(msg::kCheckOtherVersion), kMarks},
                      {"03-03-2026", std::string(msg::kCheckOtherVersion), kMarks}},
                     Says(kMarks, "03-01-2026", msg::kCheckOtherVersion)},
        ListedTamper{"OlderCopyOfTheFileAndTheSealPutBack",
                     [](ListedDetails& d) {
                         auto& files = d.Fake().memoryFiles;
                         const std::string marks = files.Get(kBookmarkPath);
                         const std::string words = files.Get(kKeywordPath);
                         const std::string seal = files.Get(kSealPath);
                         // Putting back all three files makes a set that agrees with itself, so
                         // the reading finds no damage. The chain remembered in the settings by
                         // WriteAnew() is what shows that the seal is older.
                         d.WriteAnew();
                         files.Put(kBookmarkPath, marks);
                         files.Put(kKeywordPath, words);
                         files.Put(kSealPath, seal);
                     },
                     {{"", std::string(msg::kSealOlderThanRemembered)}},
                     ""},
        ListedTamper{"FileCutShort",
                     [](ListedDetails& d) {
                         // The cut leaves the head, the first item and seven bytes of the second.
                         // The reading reports the length, while the check names the day that went
                         // missing.
                         const std::string bytes = d.Fake().memoryFiles.Get(kBookmarkPath);
                         d.Fake().memoryFiles.Put(
                             kBookmarkPath,
                             bytes.substr(0, 2 * core::kSealedBookmarkRecordLength + 7));
                     },
                     {{"03-03-2026", std::string(msg::kCheckRemoved), kMarks}},
                     std::string(core::search_messages::kDamageLength)},
        ListedTamper{
            "ReplacedByAClassicFile",
            [](ListedDetails& d) { d.Fake().memoryFiles.Put(kBookmarkPath, d.ClassicBookmarks()); },
            {{"03-01-2026", std::string(msg::kCheckNotSealed), kMarks},
             {"03-03-2026", std::string(msg::kCheckNotSealed), kMarks}},
            Says(kMarks, "03-01-2026", msg::kCheckNotSealed)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SealedDetails, ASealOfTheFirstVersionReadsAndListsTheDetailsAtItsNextWrite) {
    SealOfTheFirstVersion();
    core::seal::SealFile file;
    // Three written days at 26 bytes each after 164 fixed bytes make 242. The empty day takes no
    // place.
    EXPECT_EQ(fake.memoryFiles.Get(kSealPath).size(), 164u + 26u * 3u);
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
    EXPECT_FALSE(core::ReadOpenDiaryDetails(session).damage.has_value());

    // An entry's save writes the current version, listing the details as found.
    ASSERT_TRUE(Save(4, "03-03-2026", "third day, again"));
    ASSERT_EQ(core::ReadSealFile(platform.files, kSealPath, file), platform::FileError::None);
    EXPECT_EQ(file.version, core::seal::kFormatVersion);
    EXPECT_EQ(file.bookmarks.size(), 2u);
    EXPECT_EQ(file.keywords.size(), 1u);
    // The current version has 172 fixed bytes and lists three entries, two bookmarks and one
    // keyword item: 172 + 26 * 6 = 328.
    EXPECT_EQ(fake.memoryFiles.Get(kSealPath).size(), 172u + 26u * (3u + 2u + 1u));
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
    // The password still opens it: the wrapped key was kept.
    EXPECT_TRUE(core::UnlockSeal(platform.files, kDataPath, "secret").Ok());
    // From now on a removed item is found.
    const std::vector<std::string> marks = Stored(kBookmarkPath, core::ListKind::Bookmarks);
    std::string bytes = fake.memoryFiles.Get(kBookmarkPath);
    // The head is lowered to 00002 to fit the single item left, so the file is well formed and the
    // new list alone can tell that 03-03-2026 is missing.
    fake.memoryFiles.Put(kBookmarkPath,
                         RecordBytes("00002 sealed", core::kSealedBookmarkRecordLength) +
                             RecordBytes(marks[0], core::kSealedBookmarkRecordLength));
    EXPECT_EQ(Check(), (std::vector<SealFinding>{
                           {"03-03-2026", std::string(msg::kCheckRemoved), "D0000001.qmb"}}));
    EXPECT_TRUE(core::ReadOpenDiaryDetails(session).damage.has_value());
}

TEST_F(SealedDetails, ASealFileTakenBackToTheFirstVersionDoesNotHold) {
    // Dropping the lists and the version to hide a removal breaks the chain.
    core::seal::SealFile file;
    ASSERT_EQ(core::ReadSealFile(platform.files, kSealPath, file), platform::FileError::None);
    // Unlike SealOfTheFirstVersion(), this does not compute the chain again, which would take the
    // key. The old chain was made over the current version and its lists and does not fit what is
    // now written.
    file.version = core::seal::kEntriesOnlyVersion;
    ASSERT_EQ(core::WriteSealFile(platform.files, kSealPath, file), platform::FileError::None);
    EXPECT_EQ(Check(), (std::vector<SealFinding>{{"", std::string(msg::kCheckSealAltered)}}));
    const core::DetailLists lists = core::ReadOpenDiaryDetails(session);
    ASSERT_TRUE(lists.damage.has_value());
    EXPECT_NE(lists.damage->text.find(msg::kCheckDetailsSealAltered), std::string::npos);
    // Nor is it signed anew by a new password.
    EXPECT_EQ(
        core::ChangeSealedPassword(session, 1, "secret", "other", core::seal::TestLimits()).code,
        core::SealCode::SealDamaged);
}

// Old and new bytes of all three files are collected first, and the two interrupted states are
// then put together from them. Which seal file stands in place decides whether the copies are
// moved in or dropped.
TEST_F(SealedDetails, AnInterruptedDetailsWriteIsFinishedOnlyWhenItsSealCame) {
    const std::string oldMarks = fake.memoryFiles.Get(kBookmarkPath);
    const std::string oldWords = fake.memoryFiles.Get(kKeywordPath);
    const std::string oldSeal = fake.memoryFiles.Get(kSealPath);
    core::DetailLists lists = core::ReadOpenDiaryDetails(session);
    core::StoreDetails(lists, "03-02-2026", "Kite day", {"wind"});
    ASSERT_TRUE(
        core::WriteDetailFiles(platform.files, Paths(), lists, state.Seal.get(), &platform.settings)
            .Ok());
    const std::string newMarks = fake.memoryFiles.Get(kBookmarkPath);
    const std::string newWords = fake.memoryFiles.Get(kKeywordPath);
    const std::string newSeal = fake.memoryFiles.Get(kSealPath);
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});

    // Stopped after the seal file came, before the copies' renames.
    fake.memoryFiles.Put(kBookmarkPath, oldMarks);
    fake.memoryFiles.Put(kKeywordPath, oldWords);
    fake.memoryFiles.Put(kBookmarkPath + "~", newMarks);
    fake.memoryFiles.Put(kKeywordPath + "~", newWords);
    // The scan of the folder does the repair here, with no separate call. The new seal file from
    // the write above is still in place, so the copies have to follow it.
    ASSERT_TRUE(core::ScanDiaries(session));
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath), newMarks);
    EXPECT_EQ(fake.memoryFiles.Get(kKeywordPath), newWords);
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});
    EXPECT_EQ(Check(), std::vector<SealFinding>{});

    // Stopped before the seal file came: the copies go, the old files stay.
    fake.memoryFiles.Put(kSealPath, oldSeal);
    std::string problem;
    // The remembered chain has to go back together with the old seal file; otherwise the last
    // check would report a seal older than the remembered one.
    core::RememberChain(platform.settings, *core::seal::ParseSealFile(oldSeal, problem));
    fake.memoryFiles.Put(kBookmarkPath, oldMarks);
    fake.memoryFiles.Put(kKeywordPath, oldWords);
    fake.memoryFiles.Put(kBookmarkPath + "~", newMarks);
    fake.memoryFiles.Put(kKeywordPath + "~", newWords);
    // The new seal exists only as a copy that was not renamed, which does not count as having
    // come. It is dropped along with the detail copies.
    fake.memoryFiles.Put(kSealPath + "~", newSeal);
    ASSERT_TRUE(core::ScanDiaries(session));
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath), oldMarks);
    EXPECT_EQ(fake.memoryFiles.Get(kKeywordPath), oldWords);
    EXPECT_EQ(fake.memoryFiles.Get(kSealPath), oldSeal);
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
}

// Without keys the reading reports damage and returns no bookmarks, so sealed bytes cannot pass
// for bookmark texts.
TEST_F(SealedDetails, ASealedFileWithoutTheKeysIsDamageNotGarbage) {
    const core::DetailLists lists = core::ReadDetailFiles(platform.files, Paths(), nullptr);
    ASSERT_TRUE(lists.damage.has_value());
    EXPECT_NE(lists.damage->text.find(core::search_messages::kDamageSealedUnopenable),
              std::string::npos);
    EXPECT_TRUE(lists.bookmarks.empty());
}

TEST_F(SealedDetails, ADamagedClassicFileStopsTheSealingWithNothingChanged) {
    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    const std::string unsealed = File();
    // One extra byte is enough to make the file damaged. The bookmark file is whole, yet it must
    // stay classic as well: sealing converts the diary with all its details or changes nothing.
    fake.memoryFiles.Put(kKeywordPath, classicKeywords + "x");
    const core::Status refused = Seal();
    EXPECT_EQ(refused.code, core::SealCode::DetailsDamaged);
    EXPECT_NE(refused.message.text.find("D0000001.qmk"), std::string::npos);
    EXPECT_EQ(File(), unsealed);
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath), classicBookmarks);
    EXPECT_FALSE(fake.memoryFiles.Exists(kSealPath));
}

TEST_F(SealedDetails, AnInterruptedSealingPutsTheDetailsInPlaceOnlyWithItsDiary) {
    const std::string table(core::BuiltInHeaderTable());
    // The sb~ copy below is the sealed bookmark file of a sealing, and ub~ the classic one of an
    // unsealing. With the seal file from SetUp in place, the first is renamed in and the second
    // dropped.
    const std::string sealedBookmarks = fake.memoryFiles.Get(kBookmarkPath);
    const std::string sealed = File();
    // Stopped after the seal file, before any rename: the next start
    // finishes the sealing, the details with it.
    fake.memoryFiles.Put(kDataPath, classic);
    fake.memoryFiles.Put(kBookmarkPath, classicBookmarks);
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.sl~", sealed);
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.sb~", sealedBookmarks);
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.ub~", classicBookmarks);
    core::RepairSealLeftovers(platform.files, kDir, table);
    EXPECT_EQ(File(), sealed);
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath), sealedBookmarks);
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});
    // Stopped before the seal file: the sealed copy goes, the classic stays.
    fake.memoryFiles.Put(kDataPath, classic);
    (void)fake.memoryFiles.Remove(kSealPath);
    // The seal file has been removed by now, so the same sealed copy is no longer wanted: moved
    // in, it would put sealed bookmarks beside a classic diary that has no key for them.
    fake.memoryFiles.Put(kBookmarkPath, classicBookmarks);
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.sb~", sealedBookmarks);
    core::RepairSealLeftovers(platform.files, kDir, table);
    EXPECT_EQ(fake.memoryFiles.Get(kBookmarkPath), classicBookmarks);
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});
}

}  // namespace
