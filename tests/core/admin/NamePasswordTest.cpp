#include <gtest/gtest.h>

#include "core/admin/name_password.h"
#include "core/shell/shell_fixture.h"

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

}  // namespace
}  // namespace core::testing
