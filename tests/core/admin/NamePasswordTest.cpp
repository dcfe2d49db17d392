#include <gtest/gtest.h>

#include "core/admin/name_password.h"
#include "core/search/details.h"
#include "core/shell/catalogue.h"
#include "core/shell/close_diary.h"
#include "core/shell/entry_controller.h"
#include "core/shell/open_diary.h"
#include "core/shell/shell_fixture.h"
#include "core/storage/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/seal_store.h"

namespace core::testing {
namespace {

using platform::FileError;
using platform::Icon;

// Ann (slot 1, password "secret") and Bob (slot 2) in the catalogue.
class NamePassword : public ShellFixture {
  protected:
    NamePassword() {
        PutDiary("D0000001.qmd", NewHeader("Ann", "secret"));
        PutDiary("D0000002.qmd", NewHeader("Bob"));
        EXPECT_TRUE(ScanDiaries(session));
        state.OpenSlot = 1;
    }
};

struct CheckCase {
    const char* name;
    const char* typedName;
    const char* password;
    const char* again;
    // Accepted: the values handed over; refused: the message.
    NameAndPassword value;
    const char* text;
    const char* title;
    Icon icon;
};

class NamePasswordChecks : public NamePassword, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(NamePasswordChecks, AcceptOrRefuseWithTheDialogsWords) {
    const CheckCase& c = GetParam();
    Result<NameAndPassword> r = CheckNameAndPassword(session, 1, c.typedName, c.password, c.again);
    if (c.text[0] == '\0') {
        ASSERT_TRUE(r.Ok()) << r.status().message.text;
        EXPECT_EQ(*r, c.value);
        return;
    }
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.status().kind, StatusKind::Refused);
    EXPECT_EQ(r.status().message.text, c.text);
    EXPECT_EQ(r.status().message.title, c.title);
    EXPECT_EQ(r.status().message.icon, c.icon);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamePasswordChecks,
    ::testing::Values(
        CheckCase{"OwnNameOtherCapitals", "  aNN ", "", "", {"aNN", ""}, "", "", Icon::Critical},
        CheckCase{"NewNameAndPassword",
                  "Ann Smith",
                  "new",
                  "new",
                  {"Ann Smith", "new"},
                  "",
                  "",
                  Icon::Critical},
        CheckCase{
            "PasswordBlanksTrimmed", "Ann", "  pw  ", "pw ", {"Ann", "pw"}, "", "", Icon::Critical},
        CheckCase{"BlankName",
                  "   ",
                  "",
                  "",
                  {},
                  "Please enter a valid name.",
                  "Invalid Name",
                  Icon::Exclamation},
        CheckCase{"OtherOwnersName",
                  " BOB ",
                  "",
                  "",
                  {},
                  "That name is already in use. Please enter a different or slighly modified "
                  "name.",
                  "Already In Use",
                  Icon::Information},
        CheckCase{"PasswordsDiffer",
                  "Ann",
                  "one",
                  "One",
                  {},
                  "Your new password is entered incorrectly. Please re-enter it now.",
                  "Incorrectly Entered",
                  Icon::Exclamation}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(NamePassword, AFiftyFiveCharacterNameFillsTheFirstFiftyFiveCharacters) {
    const std::string name(55, 'N');
    Result<NameAndPassword> r = CheckNameAndPassword(session, 1, name, "pw", "pw");
    ASSERT_TRUE(r.Ok());
    const std::string text = NameAndPasswordText(*r);
    ASSERT_EQ(text.size(), 70u);
    EXPECT_EQ(text.substr(0, 55), name);
    EXPECT_EQ(text.substr(55), "pw" + std::string(13, ' '));
}

TEST_F(NamePassword, ACharacterTheHeaderCipherCannotHoldIsNamed) {
    // 0xFF shifted by any offset but 0 leaves the code page; somewhere in
    // twenty places the table's offset is not 0.
    const std::string name = "Ann" + std::string(20, '\xFF');
    Result<NameAndPassword> r = CheckNameAndPassword(session, 1, name, "", "");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.status().message.text,
              "Quillmark cannot store the character \"\xFF\" in your name or password. Please "
              "type it differently.");
    EXPECT_EQ(r.status().message.title, "Invalid Character");
}

TEST_F(NamePassword, ChangingStoresNameAndPasswordInTheHeaderFile) {
    ASSERT_TRUE(ChangeNameAndPassword(session, {"Ann Smith", "new"}).Ok());
    for (const std::string& header : {catalog.Slot(1).header, StoredHeader("D0000001.qmd")}) {
        EXPECT_EQ(Field(header, field::OwnerName), FitRight("Ann Smith", 55));
        EXPECT_EQ(Field(header, field::Password), FitRight("new", 15));
    }
    // No password at all: the next opening asks for none.
    ASSERT_TRUE(ChangeNameAndPassword(session, {"Ann Smith", ""}).Ok());
    EXPECT_EQ(Field(StoredHeader("D0000001.qmd"), field::Password), std::string(15, ' '));
    EXPECT_TRUE(fakes.messages.Shown().empty());
}

TEST_F(NamePassword, AHeaderThatCannotBeWrittenKeepsTheOldValues) {
    const std::string before = catalog.Slot(1).header;
    const std::string file = Files().Get(std::string(kDir) + "D0000001.qmd");
    Files().FailPath(std::string(kDir) + "D0000001.qmd", FileError::DiskNotReady);
    Status s = ChangeNameAndPassword(session, {"Ann Smith", "new"});
    EXPECT_EQ(s.kind, StatusKind::Failed);
    EXPECT_EQ(s.message.title, "Disk Not Ready");
    EXPECT_EQ(catalog.Slot(1).header, before);
    EXPECT_EQ(Files().Get(std::string(kDir) + "D0000001.qmd"), file);
}

// ---- The seal box of Change Password

// Ann (slot 1, password "secret"), Bob (slot 2, none) and Cy (slot 3),
// whose header holds the seal's marker: the checks read only the header.
class SealBoxChecks : public ShellFixture {
  protected:
    SealBoxChecks() {
        PutDiary("D0000001.qmd", NewHeader("Ann", "secret"));
        PutDiary("D0000002.qmd", NewHeader("Bob"));
        PutDiary("D0000003.qmd", NewHeader("Cy", std::string(seal::kPasswordMarker)));
        EXPECT_TRUE(ScanDiaries(session));
    }
};

struct SealBoxCase {
    const char* name;
    int slot;
    const char* password;  // typed in both boxes
    bool checked;
    const char* current;
    // Accepted: the values handed over; refused: the message's title.
    NameAndPassword value;
    const char* refusedTitle;
};

class SealBoxDecides : public SealBoxChecks, public ::testing::WithParamInterface<SealBoxCase> {};

TEST_P(SealBoxDecides, TheStepAndPasswordOrTheRefusal) {
    const SealBoxCase& c = GetParam();
    const std::string owner = c.slot == 1 ? "Ann" : c.slot == 2 ? "Bob" : "Cy";
    Result<NameAndPassword> r =
        CheckNameAndPassword(session, c.slot, owner, c.password, c.password, c.checked, c.current);
    if (c.refusedTitle[0] != '\0') {
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.status().kind, StatusKind::Refused);
        EXPECT_EQ(r.status().message.title, c.refusedTitle);
        return;
    }
    ASSERT_TRUE(r.Ok()) << r.status().message.text;
    NameAndPassword expected = c.value;
    expected.name = owner;
    EXPECT_EQ(*r, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SealBoxDecides,
    ::testing::Values(
        // A classic diary with the box clear: as without the box, empty
        // boxes take the password away.
        SealBoxCase{"ClassicStaysClassic", 1, "", false, "", {"", "", SealStep::None, ""}, ""},
        SealBoxCase{"ClassicSealsUnderItsOwnPassword",
                    1,
                    "",
                    true,
                    "",
                    {"", "secret", SealStep::Seal, ""},
                    ""},
        SealBoxCase{"ClassicSealsUnderANewPassword",
                    1,
                    " new ",
                    true,
                    "",
                    {"", "new", SealStep::Seal, ""},
                    ""},
        SealBoxCase{"NoPasswordCannotBeSealed", 2, "", true, "", {}, "Password Needed"},
        SealBoxCase{"NoPasswordSealsUnderTheTypedOne",
                    2,
                    "pw",
                    true,
                    "",
                    {"", "pw", SealStep::Seal, ""},
                    ""},
        SealBoxCase{"SealedKeepsItsPasswordWhenBoxesAreEmpty",
                    3,
                    "",
                    true,
                    "",
                    {"", "", SealStep::None, ""},
                    ""},
        SealBoxCase{"SealedTakesANewPassword",
                    3,
                    "new",
                    true,
                    " old ",
                    {"", "new", SealStep::NewSealPassword, "old"},
                    ""},
        SealBoxCase{"ANewSealedPasswordNeedsTheCurrent",
                    3,
                    "new",
                    true,
                    "  ",
                    {},
                    "Current Password Needed"},
        SealBoxCase{"UnsealingWithEmptyBoxesLeavesNoPassword",
                    3,
                    "",
                    false,
                    "old",
                    {"", "", SealStep::Unseal, "old"},
                    ""},
        SealBoxCase{"UnsealingTakesTheTypedPassword",
                    3,
                    "new",
                    false,
                    "old",
                    {"", "new", SealStep::Unseal, "old"},
                    ""},
        SealBoxCase{"UnsealingNeedsTheCurrent", 3, "", false, "", {}, "Current Password Needed"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SealBoxChecks, TheBoxCanBeUsedWhenTheDiaryHasOrGetsAPassword) {
    EXPECT_TRUE(SealBoxEnabled(session, 1, ""));
    EXPECT_FALSE(SealBoxEnabled(session, 2, "  "));
    EXPECT_TRUE(SealBoxEnabled(session, 2, "pw"));
    EXPECT_TRUE(SealBoxEnabled(session, 3, ""));
    // Without the box (the preferences) a sealed diary's new password is
    // refused, with words that say where it is changed.
    auto r = CheckNameAndPassword(session, 3, "Cy", "new", "new");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.status().message.text,
              "This diary is sealed: its password is changed with Change Password on the File "
              "menu. Leave both password boxes empty to keep it.");
}

// Ann (password "secret") with two written days, open; sealing takes the
// cheapest derivation.
class StoreWithSeal : public ShellFixture {
  protected:
    StoreWithSeal() { Reset(); }
    // The storage directory holds Ann's classic diary alone, open.
    void Reset() {
        for (const std::string& name : Files().List(kDir, ""))
            (void)Files().Remove(std::string(kDir) + name);
        PutDiary("D0000001.qmd", NewHeader("Ann", "secret"),
                 {"03-01-20260first day", "03-02-20260second day"});
        // A closing's backup copy, which sealing replaces after its rename.
        Files().Put(std::string(kDir) + "D0000001.dbk", File());
        // A bookmark and keywords, which sealing seals with the entries.
        DetailLists lists;
        StoreDetails(lists, "03-01-2026", "Birthday", {"cake", "candles"});
        EXPECT_TRUE(
            WriteDetailFiles(platform.files, DetailFilesOf(kDir, "D0000001.qmd"), lists, nullptr)
                .Ok());
        state = SessionState{};
        state.StorageDir = kDir;
        EXPECT_TRUE(ScanDiaries(session));
        state.OpenSlot = 1;
        EXPECT_TRUE(OpenDiaryFiles(session).Ok());
    }
    Status Store(NameAndPassword value) {
        return StoreNameAndPassword(session, value, seal::TestLimits(), seal::SystemRandom(),
                                    progress);
    }
    std::string File() { return Files().Get(std::string(kDir) + "D0000001.qmd"); }

    // The diary as a later start finds it, opened with `password`: its
    // name, whether it is sealed and the texts of its written entries;
    // nothing when it does not open.
    struct Found {
        std::string name;
        bool sealed = false;
        std::vector<std::string> texts;
        bool operator==(const Found&) const = default;
        friend void PrintTo(const Found& f, std::ostream* os) {
            *os << f.name << (f.sealed ? ", sealed:" : ", classic:");
            for (const std::string& t : f.texts) *os << " [" << t << "]";
        }
    };
    // Whether a details file holds a bookmark or keyword in plain text.
    bool DetailsPlain() {
        const std::string both = Files().Get(std::string(kDir) + "D0000001.qmb") +
                                 Files().Get(std::string(kDir) + "D0000001.qmk");
        return both.find("Birthday") != std::string::npos ||
               both.find("candles") != std::string::npos;
    }
    // The details a later start reads, as DetailsOf gives them, when whole.
    static std::string DetailsText(const DetailLists& lists) {
        if (lists.damage) return "<damaged: " + lists.damage->text + ">";
        std::string text;
        for (const auto& [date, d] : DetailsByDate(lists)) {
            text += date.ToStored() + " [" + d.bookmark + "]";
            for (const std::string& k : d.keywords) text += " " + k;
            text += ";";
        }
        return text;
    }
    std::optional<Found> Reopened(const std::string& password, std::string* details = nullptr) {
        SessionState st;
        st.StorageDir = kDir;
        DiaryCatalog cat;
        Session later{st, cat, platform};
        if (!ScanDiaries(later) || cat.count != 1) return std::nullopt;
        auto keys = UnlockDiary(later, 1, password);
        if (!keys.Ok()) return std::nullopt;
        st.Seal = *keys;
        st.OpenSlot = 1;
        if (!OpenDiaryFiles(later).Ok()) return std::nullopt;
        Found found{
            DiaryHeader(cat.Slot(1).header).OwnerName(), IsSealedHeader(cat.Slot(1).header), {}};
        for (long r = 2; r <= DiaryRefOf(later).lastRecord; ++r) {
            auto read = ReadEntry(platform.files, DiaryRefOf(later), r);
            std::string text =
                read.Ok() && read->decipher.Ok() ? Trim(read->entry.text) : "<unread>";
            // Opening adds today's empty record.
            if (!text.empty()) found.texts.push_back(std::move(text));
        }
        if (details != nullptr) *details = DetailsText(ReadOpenDiaryDetails(later));
        (void)CloseDiaryFiles(later, nullptr);
        return found;
    }

    platform::FakeProgress progress;
};

const std::vector<std::string> kTwoDays = {"first day", "second day"};
const std::string kDetails = "03-01-2026 [Birthday] cake candles;";

TEST_F(StoreWithSeal, SealNewPasswordAndUnsealRoundTrip) {
    // Sealed with a new name and password in one step; the open diary takes
    // the keys and goes on saving.
    ASSERT_TRUE(Store({"Ann Smith", "Lock", SealStep::Seal, ""}).Ok());
    EXPECT_EQ(File().find("first day"), std::string::npos);
    EXPECT_EQ(File().find("Lock"), std::string::npos);
    EXPECT_TRUE(IsSealedSlot(session, 1));
    ASSERT_NE(state.Seal, nullptr);
    EXPECT_GE(progress.Starts(), 2);  // before the derivation, then the rewrite
    EXPECT_FALSE(progress.Visible());
    state.Shown = EntryOnShowOf(ReadEntry(platform.files, DiaryRefOf(session), 3)->entry);
    ASSERT_TRUE(SaveShownEntry(session, "second day, later", progress).Ok());
    EXPECT_EQ(File().find("later"), std::string::npos);
    const std::vector<std::string> saved = {"first day", "second day, later"};
    EXPECT_EQ(Reopened("lOCK"), (Found{"Ann Smith", true, saved}));
    EXPECT_EQ(Reopened("secret"), std::nullopt);

    // A wrong current password changes nothing, the name included.
    Status wrong = Store({"Ann Jones", "Key", SealStep::NewSealPassword, "Lick"});
    EXPECT_EQ(wrong.kind, StatusKind::Refused);
    EXPECT_EQ(wrong.message.text, "Incorrect Password. Access Denied.");
    EXPECT_EQ(Reopened("lock"), (Found{"Ann Smith", true, saved}));

    ASSERT_TRUE(Store({"Ann Jones", "Key", SealStep::NewSealPassword, "Lock"}).Ok());
    EXPECT_EQ(Reopened("lock"), std::nullopt);
    EXPECT_EQ(Reopened("KEY"), (Found{"Ann Jones", true, saved}));
    // The diary's key stays: the open session still saves.
    ASSERT_TRUE(SaveShownEntry(session, "second day", progress).Ok());

    // Unsealed with empty boxes: unsealed first, then without a password.
    ASSERT_TRUE(Store({"Ann Jones", "", SealStep::Unseal, "key"}).Ok());
    EXPECT_EQ(state.Seal, nullptr);
    EXPECT_FALSE(Files().Exists(std::string(kDir) + "D0000001.qmv"));
    EXPECT_EQ(Field(StoredHeader("D0000001.qmd"), field::Password), std::string(15, ' '));
    EXPECT_EQ(Reopened(""), (Found{"Ann Jones", false, kTwoDays}));
    EXPECT_TRUE(fakes.messages.Shown().empty());
}

TEST_F(StoreWithSeal, UnsealingGivesTheTypedPasswordOrRefusesAWrongCurrentOne) {
    // Sealing without a password is refused, and the header keeps the one
    // it had.
    EXPECT_EQ(Store({"Ann", "", SealStep::Seal, ""}).kind, StatusKind::Refused);
    EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).Password(), "secret");
    ASSERT_TRUE(Store({"Ann", "secret", SealStep::Seal, ""}).Ok());
    const std::string sealed = File();
    Status wrong = Store({"Ann B", "plain", SealStep::Unseal, "secrets"});
    EXPECT_EQ(wrong.kind, StatusKind::Refused);
    EXPECT_EQ(File(), sealed);
    EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).OwnerName(), "Ann");
    ASSERT_TRUE(Store({"Ann B", "plain", SealStep::Unseal, "SECRET"}).Ok());
    EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).Password(), "plain");
    EXPECT_EQ(Reopened("plain"), (Found{"Ann B", false, kTwoDays}));
    EXPECT_EQ(Reopened("secret"), std::nullopt);
}

// Every file operation of a sealing, failed in turn: the diary a later
// start finds is the classic one as it was or the sealed one whole, and the
// open session's catalogue says the same as the file.
TEST_F(StoreWithSeal, AFailedOperationLeavesTheDiaryAsItWasOrSealedWhole) {
    const NameAndPassword value{"Ann Smith", "secret", SealStep::Seal, ""};
    const std::string classic = File();
    const long before = Files().Operations();
    ASSERT_TRUE(Store(value).Ok());
    const long count = Files().Operations() - before;
    ASSERT_GT(count, 3);
    int kept = 0, sealedWhole = 0;
    for (long k = 1; k <= count; ++k) {
        SCOPED_TRACE("operation " + std::to_string(k));
        Reset();
        Files().FailOperation(k, FileError::DiskFull);
        const Status s = Store(value);
        const bool sealedNow = IsSealedSlot(session, 1);
        ++(sealedNow ? sealedWhole : kept);
        EXPECT_EQ(state.Seal != nullptr, sealedNow);
        EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).OwnerName(), sealedNow ? "Ann Smith" : "Ann");
        if (!s.Ok()) {
            EXPECT_EQ(s.kind, StatusKind::Failed);
            EXPECT_FALSE(s.message.text.empty());
        }
        if (!sealedNow) {
            EXPECT_FALSE(s.Ok());
            EXPECT_EQ(File(), classic);
        }
        // The details are sealed with the diary or classic with it, and
        // read back the same either way.
        EXPECT_EQ(DetailsPlain(), !sealedNow);
        std::string details;
        const std::optional<Found> found = Reopened("secret", &details);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, (Found{sealedNow ? "Ann Smith" : "Ann", sealedNow, kTwoDays}));
        EXPECT_EQ(details, kDetails);
        EXPECT_EQ(Files().List(kDir, ".sb~"), std::vector<std::string>{});
    }
    // The walk met failures on both sides of the rename.
    EXPECT_GT(kept, 0);
    EXPECT_GT(sealedWhole, 0);
}

// Every file operation of an unsealing with a new name and password,
// failed in turn: the open session's catalogue has the name and the form
// the file has, and the diary opens with the old password (still sealed, or
// unsealed before the new password's write failed) or the new one.
TEST_F(StoreWithSeal, AFailedUnsealingLeavesTheCatalogueAsTheFile) {
    const NameAndPassword value{"Ann B", "plain", SealStep::Unseal, "secret"};
    auto sealFirst = [this] {
        Reset();
        ASSERT_TRUE(Store({"Ann", "secret", SealStep::Seal, ""}).Ok());
    };
    sealFirst();
    const long before = Files().Operations();
    ASSERT_TRUE(Store(value).Ok());
    const long count = Files().Operations() - before;
    for (long k = 1; k <= count; ++k) {
        SCOPED_TRACE("operation " + std::to_string(k));
        sealFirst();
        Files().FailOperation(k, FileError::DiskFull);
        const Status s = Store(value);
        // The password field is left out: a header write whose close fails
        // after its bytes went out leaves the catalogue behind the file, as
        // any failed header write does.
        std::string onDisk = StoredHeader("D0000001.qmd");
        std::string inCatalogue = catalog.Slot(1).header;
        EXPECT_EQ(DiaryHeader(inCatalogue).OwnerName(), DiaryHeader(onDisk).OwnerName());
        EXPECT_EQ(IsSealedHeader(inCatalogue), IsSealedHeader(onDisk));
        const bool sealedNow = IsSealedSlot(session, 1);
        EXPECT_EQ(state.Seal != nullptr, sealedNow);
        if (sealedNow) {
            EXPECT_FALSE(s.Ok());
        }
        EXPECT_EQ(DetailsPlain(), !sealedNow);
        std::string details, otherDetails;
        const std::optional<Found> found = Reopened(s.Ok() ? "plain" : "secret", &details);
        const std::optional<Found> other = Reopened(s.Ok() ? "secret" : "plain", &otherDetails);
        ASSERT_TRUE(found.has_value() || other.has_value());
        const Found& f = found ? *found : *other;
        EXPECT_EQ(found ? details : otherDetails, kDetails);
        EXPECT_EQ(f.sealed, sealedNow);
        EXPECT_EQ(f.texts, kTwoDays);
        EXPECT_EQ(f.name, sealedNow ? "Ann" : "Ann B");
    }
}
}  // namespace
}  // namespace core::testing
