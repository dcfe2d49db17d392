#include <functional>
#include <string>
#include <vector>

#include "../storage/storage_fixture.h"
#include "core/exchange/seal_diary.h"
#include "core/storage/messages.h"
#include "core/storage/seal_check.h"
#include "core/storage/seal_store.h"

namespace {

using namespace storage_test;
using core::SealFinding;
namespace msg = core::storage_messages;

const std::string kSealPath = std::string(kDir) + "D0000001.qmv";

// A protected diary (password "secret") of three written days and an empty
// one, sealed with the cheapest derivation.
class SealedDiary : public DiaryFixture {
  protected:
    void SetUp() override {
        MakeDiary({{"03-01-2026", true, "first day"},
                   {"03-02-2026", false, "second day"},
                   {"03-03-2026", true, "third day"},
                   {"03-04-2026", false, ""}});
        classic = File();
        ASSERT_TRUE(Seal().Ok());
    }
    core::Status Seal() {
        return core::SealDiary(session, 1, core::seal::TestLimits(), core::seal::SystemRandom(),
                               progress);
    }
    int Length() const { return RecordLength(); }
    std::string Record(long n) const { return core::Trim(StoredRecord(n, Length())); }
    // Writes `text` as record n in place, as someone with the file would.
    void PutRecord(long n, const std::string& text) {
        std::string bytes = File();
        const auto at = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(Length());
        bytes.replace(at, static_cast<std::size_t>(Length()), RecordBytes(text, Length()));
        fake.memoryFiles.Put(kDataPath, bytes);
    }
    std::vector<SealFinding> Check() {
        return core::CheckSeal(platform.files, Diary(), state.Seal.get(), &platform.settings);
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (long r = 2; r <= LastRecord(); ++r) {
            auto read = core::ReadEntry(platform.files, Diary(), r);
            EXPECT_TRUE(read.Ok());
            EXPECT_TRUE(!read.Ok() || read->decipher.Ok()) << r;
            texts.push_back(read.Ok() ? core::Trim(read->entry.text) : "<unread>");
        }
        return texts;
    }
    // A field of the header as stored on disk.
    std::string OnDisk(core::FieldPos field) {
        std::string header = HeaderOnDisk();
        return core::DiaryHeader(header).Trimmed(field);
    }
    bool Save(long record, const std::string& date, const std::string& text) {
        auto saved =
            core::SaveEntry(session, core::EntryToSave{record, date, false}, text, progress);
        return saved.Ok() && saved->header.Ok() && saved->unshiftable.empty();
    }

    platform::FakeProgress progress;
    std::string classic;
};

const std::vector<std::string> kTexts = {"first day", "second day", "third day", ""};

TEST_F(SealedDiary, HoldsNoPlainTextNorPasswordAndReadsBackEveryEntry) {
    ASSERT_NE(classic.find("second day"), std::string::npos);  // stored plain before
    for (const char* plain : {"first day", "second day", "third day"})
        EXPECT_EQ(File().find(plain), std::string::npos) << plain;
    EXPECT_EQ(OnDisk(core::field::Password), std::string(core::seal::kPasswordMarker));
    EXPECT_EQ(OnDisk(core::field::OwnerName), "Ann Example");
    EXPECT_EQ(Record(2).substr(0, 11), "03-01-20262");
    EXPECT_EQ(Record(5), "03-04-20260");  // an empty day stays an empty record
    EXPECT_EQ(Texts(), kTexts);
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
    EXPECT_EQ(Seal().code, core::SealCode::AlreadySealed);
}

TEST_F(SealedDiary, UnsealsToTheSameTextsWithTheWrongPasswordRefused) {
    core::Status wrong = core::UnsealDiary(session, 1, "secrets", progress);
    EXPECT_EQ(wrong.code, core::SealCode::WrongPassword);
    EXPECT_EQ(wrong.message.text, "Incorrect Password. Access Denied.");
    EXPECT_TRUE(fake.memoryFiles.Exists(kSealPath));

    ASSERT_TRUE(core::UnsealDiary(session, 1, "SECRET", progress).Ok());
    EXPECT_FALSE(state.Seal);
    EXPECT_FALSE(fake.memoryFiles.Exists(kSealPath));
    EXPECT_EQ(OnDisk(core::field::Password), "SECRET");
    EXPECT_EQ(Record(3),
              "03-02-20261" + testfiles::EntryEncipher("second day", testfiles::KeyOf(Header())));
    EXPECT_EQ(Texts(), kTexts);
    EXPECT_EQ(core::UnsealDiary(session, 1, "secret", progress).code, core::SealCode::NotSealed);
}

TEST_F(SealedDiary, ANewPasswordRewrapsOnlyTheKey) {
    const std::string entries = File();
    const auto limits = core::seal::TestLimits();
    EXPECT_EQ(core::ChangeSealedPassword(session, 1, "wrong", "new one", limits).code,
              core::SealCode::WrongPassword);
    ASSERT_TRUE(core::ChangeSealedPassword(session, 1, "Secret", "New One", limits).Ok());
    EXPECT_EQ(File(), entries);
    EXPECT_FALSE(core::UnlockSeal(platform.files, kDataPath, "secret").Ok());
    auto keys = core::UnlockSeal(platform.files, kDataPath, "new one");
    ASSERT_TRUE(keys.Ok());
    state.Seal = *keys;
    EXPECT_EQ(Texts(), kTexts);
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
}

TEST_F(SealedDiary, ADiaryWithoutPasswordIsNotSealed) {
    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    core::DiaryHeader(Header()).Set(core::field::Password, "");
    core::Status refused = Seal();
    EXPECT_EQ(refused.kind, core::StatusKind::Refused);
    EXPECT_EQ(refused.message.text, "Only a diary protected by a password can be sealed.");
}

TEST_F(SealedDiary, SavesSealedWhatTheClassicKeyCannotHoldAndKeepsTheSealWhole) {
    // A character of code 250 leaves the classic cipher's range under most
    // key values; sealed, it is one more byte.
    const std::string text = std::string("caf\xE9 \xFA\xFA\xFA ") + std::string(200, '\xFF');
    ASSERT_TRUE(Save(4, "03-03-2026", text));
    EXPECT_EQ(Record(4).substr(0, 11), "03-03-20262");
    EXPECT_EQ(File().find("caf\xE9"), std::string::npos);
    ASSERT_TRUE(Save(5, "03-04-2026", "new today"));
    ASSERT_TRUE(Save(2, "03-01-2026", ""));  // emptied: out of the seal's list
    EXPECT_EQ(Record(2), "03-01-20260");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "second day", text, "new today"}));
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
}

TEST_F(SealedDiary, TheLongestSealableEntryFitsAndGrowsTheRecords) {
    const std::string longest(core::kMaxSealedEntryText, 'w');
    ASSERT_TRUE(Save(3, "03-02-2026", longest));
    EXPECT_EQ(Length(), core::kMaxRecordText + 2);
    EXPECT_EQ(Texts()[1], longest);
    EXPECT_EQ(Check(), std::vector<SealFinding>{});
}

class TamperedDiary;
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

TEST_P(SealTamper, IsFoundAndNamedByDate) {
    GetParam().act(*this);
    EXPECT_EQ(Check(), GetParam().expected);
}

std::string Changed(std::string text, std::size_t at) {
    text[at] = text[at] == 'A' ? 'B' : 'A';
    return text;
}

const std::string kOpen(msg::kCheckDoesNotOpen);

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
                   r[10] = '0';
                   d.PutRecord(4, r);
               },
               {{"03-03-2026", std::string(msg::kCheckNotSealed)}}},
        Tamper{"TwoRecordsSwapped",
               [](TamperedDiary& d) {
                   const std::string second = d.Record(2);
                   d.PutRecord(2, d.Record(3));
                   d.PutRecord(3, second);
               },
               {{"03-01-2026", std::string(msg::kCheckOutOfPlace)}}},
        Tamper{"TextsSwappedBetweenDates",
               [](TamperedDiary& d) {
                   const std::string second = d.Record(2);
                   const std::string third = d.Record(3);
                   d.PutRecord(2, second.substr(0, 11) + third.substr(11));
                   d.PutRecord(3, third.substr(0, 11) + second.substr(11));
               },
               {{"03-01-2026", kOpen}, {"03-02-2026", kOpen}}},
        Tamper{"RecordRemoved",
               [](TamperedDiary& d) {
                   d.PutRecord(3, d.Record(4));
                   d.PutRecord(4, d.Record(5));
                   d.SetLastRecord(d.LastRecord() - 1);
               },
               {{"03-02-2026", std::string(msg::kCheckRemoved)}}},
        Tamper{"FileCutShort",
               [](TamperedDiary& d) {
                   const std::string bytes = d.File();
                   d.Fake().memoryFiles.Put(
                       kDataPath, bytes.substr(0, static_cast<std::size_t>(d.Length()) * 3 + 7));
               },
               {{"03-03-2026", std::string(msg::kCheckRemoved)}}},
        Tamper{"SealFileReplacedByAnOlderOne",
               [](TamperedDiary& d) {
                   const std::string older = d.Fake().memoryFiles.Get(kSealPath);
                   ASSERT_TRUE(d.Save(4, "03-03-2026", "third day, rewritten"));
                   d.Fake().memoryFiles.Put(kSealPath, older);
               },
               {{"", std::string(msg::kSealOlderThanRemembered)},
                {"03-03-2026", std::string(msg::kCheckOtherVersion)}}},
        Tamper{"EntryOfAnOlderCopyPutBack",
               [](TamperedDiary& d) {
                   const std::string older = d.Record(3);
                   ASSERT_TRUE(d.Save(3, "03-02-2026", "second day, rewritten"));
                   d.PutRecord(3, older);
               },
               {{"03-02-2026", std::string(msg::kCheckOtherVersion)}}},
        Tamper{"EntryCopiedFromAnotherSealedDiary",
               [](TamperedDiary& d) {
                   core::seal::SealFile other;
                   auto keys = core::seal::NewSeal("secret", core::seal::TestLimits(),
                                                   core::seal::SystemRandom(), other);
                   d.PutRecord(3, "03-02-2026" + std::string(1, core::seal::kSealedFlag) +
                                      core::seal::SealText(*keys, "03-02-2026", "intruder"));
               },
               {{"03-02-2026", kOpen}}},
        Tamper{"SealListAltered",
               [](TamperedDiary& d) {
                   std::string seal = d.Fake().memoryFiles.Get(kSealPath);
                   seal[core::seal::kFixedBytes + 10] ^= 1;  // the first item's tag
                   d.Fake().memoryFiles.Put(kSealPath, seal);
               },
               {{"", std::string(msg::kCheckSealAltered)},
                {"03-01-2026", std::string(msg::kCheckOtherVersion)}}},
        Tamper{"SealFileRemoved",
               [](TamperedDiary& d) { (void)d.Fake().memoryFiles.Remove(kSealPath); },
               {{"", std::string(msg::kCheckSealMissing)}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SealedDiary, WithoutKeysTheStructureStillShowsMissingAndForeignRecords) {
    PutRecord(3, Record(4));
    PutRecord(4, Record(5));
    SetLastRecord(LastRecord() - 1);
    EXPECT_EQ(core::CheckSeal(platform.files, Diary(), nullptr, nullptr),
              (std::vector<SealFinding>{{"03-02-2026", std::string(msg::kCheckRemoved)}}));
}

TEST_F(SealedDiary, AFailedUnsealingOrSealingLeavesTheDiaryAsItWas) {
    const std::string sealed = File();
    const std::string sealFile = fake.memoryFiles.Get(kSealPath);
    const std::string copy = std::string(kDir) + "D0000001.us~";
    fake.memoryFiles.FailPath(copy, platform::FileError::DiskFull);
    core::Status failed = core::UnsealDiary(session, 1, "secret", progress);
    EXPECT_EQ(failed.kind, core::StatusKind::Failed);
    EXPECT_EQ(failed.message.text, std::string(core::failure_text::kOutOfSpaceReattempt));
    EXPECT_EQ(File(), sealed);
    EXPECT_EQ(fake.memoryFiles.Get(kSealPath), sealFile);
    EXPECT_FALSE(fake.memoryFiles.Exists(copy));
    EXPECT_EQ(Texts(), kTexts);

    // Sealing anew, its seal file cannot be written: the classic diary stays.
    fake.memoryFiles.FailPath(copy, platform::FileError::None);
    ASSERT_TRUE(core::UnsealDiary(session, 1, "secret", progress).Ok());
    const std::string unsealed = File();
    fake.memoryFiles.FailPath(kSealPath + "~", platform::FileError::DeviceIo);
    EXPECT_EQ(Seal().kind, core::StatusKind::Failed);
    EXPECT_EQ(File(), unsealed);
    EXPECT_FALSE(fake.memoryFiles.Exists(kSealPath));
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});
    EXPECT_FALSE(state.Seal);
    EXPECT_EQ(Texts(), kTexts);
}

TEST_F(SealedDiary, AnInterruptedSealingOrUnsealingIsPutRightAtTheNextStart) {
    const std::string table(core::BuiltInHeaderTable());
    const std::string sealed = File();
    // Sealing stopped after the seal file, before its copy was renamed in.
    fake.memoryFiles.Put(kDataPath, classic);
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.sl~", sealed);
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.us~", "half");
    core::RepairSealLeftovers(platform.files, kDir, table);
    EXPECT_EQ(File(), sealed);
    EXPECT_EQ(fake.memoryFiles.List(kDir, "~"), std::vector<std::string>{});
    // Unsealing stopped after its rename: the seal file beside a classic
    // diary goes.
    fake.memoryFiles.Put(kDataPath, classic);
    core::RepairSealLeftovers(platform.files, kDir, table);
    EXPECT_FALSE(fake.memoryFiles.Exists(kSealPath));
    // Sealing stopped before its seal file: the copy goes, the diary stays.
    fake.memoryFiles.Put(std::string(kDir) + "D0000001.sl~", sealed);
    core::RepairSealLeftovers(platform.files, kDir, table);
    EXPECT_EQ(File(), classic);
    EXPECT_FALSE(fake.memoryFiles.Exists(std::string(kDir) + "D0000001.sl~"));
}

}  // namespace
