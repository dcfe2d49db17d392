/*
 * Checks how a new diary is made: the layout of its header, the bytes of its first record, and
 * what is refused or undone. Create() plays the dialog's part by calling CreateDiary, showing the
 * message of a refusal, or opening the slot of the new diary. The tests then look at the result
 * code, the shown message, the catalogue and the fake file system together, because an attempt
 * that does not succeed must leave no trace in the last two. A test that expects a message calls
 * WillShow() before Create().
 */
#include <gtest/gtest.h>

#include "core/shell/create_diary.h"
#include "core/shell/messages.h"
#include "core/shell/shell_fixture.h"

namespace core::testing {
namespace {

using platform::FileError;
using platform::Icon;

class CreateNewDiary : public ShellFixture {
  protected:
    // The dialog's part: a refusal's message is shown, a new diary opened.
    CreateResult Create(const std::string& name, const std::string& pw = "",
                        const std::string& again = "") {
        // On success the result is the catalogue slot of the new diary.
        const Result<int> created =
            CreateDiary(session, name, pw, again, Placement{120, 240, 4830, 7380, 0});
        if (!created.Ok()) {
            ShowIfAny(fakes.messages, created.status());
            // As gives no value when the code belongs to another set of reasons. The check then
            // reports it, and the fallback to Created differs from each refusal the tests expect,
            // so the caller's comparison fails as well.
            const auto code = created.status().code.As<CreateResult>();
            EXPECT_TRUE(code.has_value()) << "a reason that is not creating's own";
            return code.value_or(CreateResult::Created);
        }
        // Opening is done here and not by CreateDiary, so after a refusal OpenSlot keeps the value
        // it had.
        state.OpenSlot = *created;
        return CreateResult::Created;
    }
    // Demands exactly one message, so a test that checks two refusals in turn must clear the fake
    // in between. A failed ASSERT_ leaves only this helper, not the test that called it.
    void ExpectShown(const std::string& text, const std::string& title, Icon icon) {
        ASSERT_EQ(fakes.messages.Shown().size(), 1u);
        EXPECT_EQ(fakes.messages.Shown()[0].text, text);
        EXPECT_EQ(fakes.messages.Shown()[0].title, title);
        EXPECT_EQ(fakes.messages.Shown()[0].icon, icon);
    }
};

// Fields are found by position, so each width fixes the start of the next. The key takes 60
// characters, the X's 100 and the next group 11, which puts the owner at 171; 55 for the name and
// 15 for the password then lead to 241. Name and password are both trimmed before they are padded
// to their widths.
TEST_F(CreateNewDiary, HeaderHoldsEveryCreationValueInPlace) {
    const std::string h =
        BuildNewHeader(KeyDigits(), "  Mary Jones ", " pw ", Placement{120, 240, 4830, 7380, 2});
    ASSERT_EQ(h.size(), 708u);
    EXPECT_EQ(Field(h, field::EntryKey), KeyDigits());
    EXPECT_EQ(h.substr(60, 100), std::string(100, 'X'));
    EXPECT_EQ(h.substr(160, 11), "00000101000");
    EXPECT_EQ(Field(h, field::OwnerName), PadRight("Mary Jones", 55));
    EXPECT_EQ(Field(h, field::Password), PadRight("pw", 15));
    EXPECT_EQ(h.substr(241, 12), std::string(12, ' '));
    EXPECT_EQ(h.substr(253, 9), "101001102");
    EXPECT_EQ(Field(h, field::EntryFontName), PadRight("Arial", 65));
    // Each truth value takes five places, so True is padded with a blank. Two of them and three
    // digits make the 13 characters, and the 65 of a font name come before each such group: 327 +
    // 13 + 65 = 405.
    EXPECT_EQ(h.substr(327, 13), "FalseFalse010");
    EXPECT_EQ(h.substr(405, 13), "True False010");
    EXPECT_EQ(h.substr(483, 13), "FalseFalse008");
    EXPECT_EQ(h.substr(496, 4), "    ");
    // The four placement values, four digits each: 120, 240, 4830 and 7380.
    EXPECT_EQ(h.substr(500, 16), "0120024048307380");
    EXPECT_EQ(Field(h, field::EntryBackColor), PadRight("&H00FFFFFF&", 20));
    EXPECT_EQ(Field(h, field::BookmarkBackColor), PadRight("&H00800080&", 20));
    EXPECT_EQ(Field(h, field::DateTextColor), PadRight("&H00000000&", 20));
    EXPECT_EQ(Field(h, field::EntryGraphic), "Swirl.bmp   ");
    EXPECT_EQ(Field(h, field::DateFormat), "dddd, mmmm d, yyyy  ");
}

// Each value formatted "000#" and cut to its first four characters; a value
// wider than four digits is kept as the largest that fits.
struct PlacementCase {
    long value;
    const char* stored;
};
class NewHeaderPlacement : public ShellFixture,
                           public ::testing::WithParamInterface<PlacementCase> {};

// The same value goes into all four places, so the 16 characters are its stored form four times
// over. The unchanged total length shows that no value pushes later fields along.
TEST_P(NewHeaderPlacement, IsFormattedThenCutToFourCharacters) {
    const long v = GetParam().value;
    const std::string h = BuildNewHeader(KeyDigits(), "Ann", "", Placement{v, v, v, v, 2});
    const std::string f = GetParam().stored;
    EXPECT_EQ(h.substr(500, 16), f + f + f + f);
    EXPECT_EQ(h.size(), 708u);
}

// 12000 has five digits and becomes 9999; cutting it would have stored 1200. A minus sign takes
// one of the four places, so -60 is formatted as "-0060" and cut to "-006", and -5 loses its digit
// altogether and becomes "-000".
INSTANTIATE_TEST_SUITE_P(Values, NewHeaderPlacement,
                         ::testing::Values(PlacementCase{0, "0000"}, PlacementCase{60, "0060"},
                                           PlacementCase{4830, "4830"}, PlacementCase{9999, "9999"},
                                           PlacementCase{12000, "9999"}, PlacementCase{-60, "-006"},
                                           PlacementCase{-5, "-000"},
                                           PlacementCase{-1234, "-123"}));

TEST_F(CreateNewDiary, WritesRecordOneEncipheredInAPrivateThousandByteRecord) {
    // Fixes the draw so that the key is known: a 5 is stored as the two digits "05" that the
    // header must begin with.
    fakes.random.WillDraw(5);
    ASSERT_EQ(Create("Mary Jones", "Secret", "Secret"), CreateResult::Created);
    ASSERT_EQ(catalog.count, 1);
    EXPECT_EQ(state.OpenSlot, 1);
    EXPECT_EQ(catalog.Slot(state.OpenSlot).fileName, "D0000001.qmd");
    EXPECT_EQ(catalog.Slot(1).fileName, "D0000001.qmd");

    const std::string header = catalog.Slot(1).header;
    ASSERT_EQ(header.size(), 708u);
    EXPECT_EQ(header.substr(0, 2), "05");
    // DiaryHeader takes a string it may change, hence the cast; the header is only read here.
    EXPECT_EQ(DiaryHeader(const_cast<std::string&>(header)).Password(), "Secret");

    const std::string bytes = Files().Get(std::string(kDir) + "D0000001.qmd");
    // The 1000 bytes are a two-byte length, low byte first, and 998 bytes of text. 998 is 3 * 256
    // + 230, so the first byte is 230 and the second 3.
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 998 % 256);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 998 / 256);
    const std::optional<std::string> enciphered = HeaderEncipher(header, BuiltInHeaderTable());
    ASSERT_TRUE(enciphered.has_value());
    // Padding comes after enciphering: the 708 enciphered characters are followed by 290 plain
    // blanks.
    EXPECT_EQ(bytes.substr(2), PadRight(*enciphered, 998));
    EXPECT_NE(bytes.substr(2, 708), header);
    // Reading the file back must give the header that the catalogue holds, apart from blanks at
    // the end.
    EXPECT_EQ(StoredHeader("D0000001.qmd"), TrimRight(header));
}

TEST_F(CreateNewDiary, NameInUseIgnoringCaseAndBlanksIsRefused) {
    ASSERT_EQ(Create("Mary Jones"), CreateResult::Created);
    // A copy of all files, compared after the refusal to show that neither a second file was made
    // nor the first one changed.
    const auto files = Files().Files();
    WillShow();
    EXPECT_EQ(Create("  mary JONES "), CreateResult::NameInUse);
    ExpectShown("That name is already in use. Please enter a different or slighly modified name.",
                "Already In Use", Icon::Information);
    EXPECT_EQ(catalog.count, 1);
    EXPECT_EQ(Files().Files(), files);
}

TEST_F(CreateNewDiary, EmptyNameAndPasswordMismatchAreRefused) {
    WillShow();
    EXPECT_EQ(Create("   "), CreateResult::EmptyName);
    ExpectShown("Please enter a valid name.", "Name Invalid", Icon::Information);
    // ExpectShown asks for exactly one message, so the first refusal's must go before the second
    // attempt.
    fakes.messages.Clear();
    // The two boxes are compared exactly, blanks included.
    WillShow();
    // Both would be stored as the same password, since the header trims it, but the comparison
    // comes before that and refuses them.
    EXPECT_EQ(Create("Ann", "pw", "pw "), CreateResult::PasswordMismatch);
    ExpectShown("Your password is not entered correctly, please re-enter it now.",
                "Password Incorrect", Icon::Information);
    EXPECT_EQ(catalog.count, 0);
    EXPECT_TRUE(Files().Files().empty());
    EXPECT_EQ(state.OpenSlot, 0);
}

// One way for creating to fail, with the message it must lead to.
struct CreateFailure {
    const char* name;
    FileError error;
    bool onWrite;  // the write fails, else the open fails
    const char* text;
    const char* title;
};

// Derives from CreateNewDiary to use its Create() and ExpectShown().
class CreateFails : public CreateNewDiary, public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(CreateFails, RollsBackCatalogueAndFile) {
    const CreateFailure& f = GetParam();
    // Ann takes slot 1 and D0000001.qmd, so Bea would get slot 2 and D0000002.qmd, the names used
    // below. It also shows that undoing a failure leaves an earlier diary in the catalogue.
    ASSERT_EQ(Create("Ann"), CreateResult::Created);
    // Closes Ann again, so that the check for 0 below would notice if the failed attempt opened
    // something.
    state.OpenSlot = 0;
    fakes.messages.Clear();
    if (f.onWrite) {
        // In this case the file can already be opened and partly written when the error comes, so
        // undoing must remove it from disk as well as from the catalogue.
        Files().FailWritesAfter(100, f.error);
    } else {
        Files().FailPath(std::string(kDir) + "D0000002.qmd", f.error);
    }
    WillShow();
    EXPECT_EQ(Create("Bea"), CreateResult::Failed);
    ExpectShown(f.text, f.title, Icon::Critical);
    EXPECT_EQ(catalog.count, 1);
    EXPECT_TRUE(catalog.Slot(2).header.empty());
    EXPECT_EQ(state.OpenSlot, 0);
    // Must come before the check below, so that it looks at the file system without the failure
    // set above.
    Files().ClearFailures();
    EXPECT_FALSE(Files().Exists(std::string(kDir) + "D0000002.qmd"));
}

// The full disk is met while writing, the other two errors while opening. Texts and titles are
// compared character by character, so the two blanks in "Error  75" and the spelling of the
// messages count.
INSTANTIATE_TEST_SUITE_P(
    Failures, CreateFails,
    ::testing::Values(
        CreateFailure{"DiskFull", FileError::DiskFull, true,
                      "You are out of disk space. Make room on your hard drive then try this "
                      "procedure again.",
                      "Cannot Create New Diary"},
        CreateFailure{"NotReady", FileError::DiskNotReady, false,
                      "Disk not ready. Please correct problem, then try again.", "Disk Not Ready"},
        CreateFailure{"AccessDenied", FileError::PathFileAccess, false,
                      "A File Access Error has occured while trying to create your diary.",
                      "Error  75"}),
    [](const auto& row) { return std::string(row.param.name); });

// The built-in table's offsets are 1, 10 or 11: every character up to code
// 244 can be stored anywhere in a name; 255 nowhere.
struct CharacterCase {
    // The owner must be written without outer blanks, because it is compared with the stored name
    // as it stands.
    const char* name;
    std::string owner;
    std::string password;
    std::string message;  // empty: created
};
class NameCharacters : public CreateNewDiary,
                       public ::testing::WithParamInterface<CharacterCase> {};

// An offset is added to the character's code, and the sum must fit into one byte. Code 244 with
// the largest offset, 11, gives 255 and just fits; 255 fails even with the smallest, since 255 + 1
// is 256. A refusal must come before a slot or a file is made.
TEST_P(NameCharacters, AreStoredOrNamedInTheRefusal) {
    // Announces a message only for rows that expect one.
    if (!GetParam().message.empty()) WillShow();
    const CreateResult r = Create(GetParam().owner, GetParam().password, GetParam().password);
    if (GetParam().message.empty()) {
        ASSERT_EQ(r, CreateResult::Created);
        EXPECT_EQ(DiaryHeader(catalog.Slot(1).header).OwnerName(), GetParam().owner);
        return;
    }
    EXPECT_EQ(r, CreateResult::CharacterNotStorable);
    ExpectShown(GetParam().message, "Character Cannot Be Stored", Icon::Exclamation);
    EXPECT_EQ(catalog.count, 0);
    EXPECT_TRUE(Files().Files().empty());
}

// The last two rows put the same character into the name and into the password, since the message
// must say which of the two to change. The second row ends its name with \xF4, code 244, the
// highest that fits everywhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameCharacters,
    ::testing::Values(
        CharacterCase{"WesternEuropeanName", "\xC9lodie Dupr\xE9", "", ""},
        CharacterCase{"EveryLetterUpToOCircumflex",
                      "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xE8\xE9\xEA\xF1\xF4", "\xE7\xE0", ""},
        CharacterCase{"YDiaeresisInAName", "Ann \xFF", "",
                      "The character \"\xFF\" cannot be stored at its place in a diary's name. "
                      "Please spell the name without it."},
        CharacterCase{"YDiaeresisInAPassword", "Ann", "p\xFF",
                      "The character \"\xFF\" cannot be stored at its place in a password. Please "
                      "choose another password."}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace core::testing
