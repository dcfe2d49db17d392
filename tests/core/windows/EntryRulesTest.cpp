/*
 * Pins down the decisions behind the entry window: whether an entry may be edited and in which
 * colours it appears, which menu items and navigation controls are enabled, when a changed text is
 * saved or asked about, and where text and window go. The tables feed one row at a time to a rule
 * that depends on its arguments. The header tests go through DiaryHeader, which writes into the
 * string it was built on, so that string has to outlive it and keep its length.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/admin/name_password.h"
#include "core/common/text.h"
#include "core/windows/entry_rules.h"

namespace core {
namespace {

struct PermanenceCase {
    const char* name;
    // When true, even an entry of 1996 stays editable and in normal colours; when false, only the
    // newest day's entry is editable.
    bool changeable;
    const char* entryDate;
    const char* newest;
    bool editable;
    bool pastColoursShown;    // when the entry is shown
    // Differs from the flag above when the date is later than the newest one or is not a real
    // date: showing the entry then keeps normal colours, while applying the appearance uses past
    // colours wherever the entry is not editable.
    bool pastColoursApplied;  // when the appearance is applied
};

class Permanence : public ::testing::TestWithParam<PermanenceCase> {};

TEST_P(Permanence, DecidesEditingAndColours) {
    const PermanenceCase& c = GetParam();
    EXPECT_EQ(IsEditableEntry(c.changeable, c.entryDate, c.newest), c.editable);
    EXPECT_EQ(ShowsPastColours(c.changeable, c.entryDate, c.newest), c.pastColoursShown);
    EXPECT_EQ(AppearanceUsesPastColours(c.changeable, c.entryDate, c.newest), c.pastColoursApplied);
}

// Dates are compared as days, not as text: 12/16/2026 equals 12-16-2026, and 12-17-2025 is earlier
// than 12-16-2026 although it sorts after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Permanence,
    ::testing::Values(
        PermanenceCase{"NewestDayEditable", false, "12-16-2026", "12-16-2026", true, false, false},
        PermanenceCase{"SameDayOtherSpelling", false, "12/16/2026", "12-16-2026", true, false,
                       false},
        PermanenceCase{"EarlierDayPermanent", false, "12-15-2026", "12-16-2026", false, true, true},
        PermanenceCase{"EarlierYearPermanent", false, "12-17-2025", "12-16-2026", false, true,
                       true},
        PermanenceCase{"ChangeableAllowsPast", true, "01-01-1996", "12-16-2026", true, false,
                       false},
        PermanenceCase{"LaterDayPermanentButNormalWhenShown", false, "12-17-2026", "12-16-2026",
                       false, false, true},
        PermanenceCase{"BrokenDatePermanent", false, "13-45-2026", "12-16-2026", false, false,
                       true}),
    [](const auto& row) { return std::string(row.param.name); });

struct EditCase {
    const char* name;
    const char* selection;
    const char* clipboard;
    bool permanent;
    // The first flag needs a selection and a changeable entry, the second only a selection, the
    // third a filled clipboard and a changeable entry. Text made of blanks counts as none.
    EditMenuState expected;
};

class EditMenu : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditMenu, EnablesItemsFromSelectionClipboardAndPermanence) {
    const EditCase& c = GetParam();
    EXPECT_EQ(EditMenuEnabling(c.selection, c.clipboard, c.permanent), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditMenu,
    ::testing::Values(EditCase{"NothingAnywhere", "", "", false, {false, false, false}},
                      EditCase{
                          "BlankSelectionAndClipboard", "   ", "  ", false, {false, false, false}},
                      EditCase{"SelectionOnly", "word", "", false, {true, true, false}},
                      EditCase{"ClipboardOnly", "", " x ", false, {false, false, true}},
                      EditCase{"Both", "w", "x", false, {true, true, true}},
                      EditCase{"PermanentKeepsCopyOnly", "w", "x", true, {false, true, false}},
                      EditCase{"PermanentNoSelection", "", "x", true, {false, false, false}}),
    [](const auto& row) { return std::string(row.param.name); });

struct SaveCase {
    const char* name;
    const char* text;
    const char* loaded;
    bool permanent;
    bool prompt;
    // Both texts are compared without the blanks at their ends. If they differ, a permanent entry
    // is left alone. Otherwise an entry that was loaded empty is saved without asking, and for the
    // rest prompt chooses between Ask and Save. So typing into an empty entry gives Save even with
    // prompt on, while emptying one that held abc gives Ask.
    SaveCheck expected;
};

class SaveIfChangedRule : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveIfChangedRule, Decides) {
    const SaveCase& c = GetParam();
    EXPECT_EQ(CheckSaveIfChanged(c.text, c.loaded, c.permanent, c.prompt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveIfChangedRule,
    ::testing::Values(
        SaveCase{"SameText", "abc", "abc", false, true, SaveCheck::Unchanged},
        SaveCase{"OnlyBlanksAtEnds", "  abc   ", "abc", false, true, SaveCheck::Unchanged},
        SaveCase{"LoadedWithBlanks", "abc", " abc ", false, true, SaveCheck::Unchanged},
        SaveCase{"InnerBlankCounts", "a bc", "abc", false, false, SaveCheck::Save},
        SaveCase{"PermanentLeftAlone", "abcd", "abc", true, true, SaveCheck::Permanent},
        SaveCase{"PromptAsks", "abcd", "abc", false, true, SaveCheck::Ask},
        SaveCase{"NoPromptSaves", "abcd", "abc", false, false, SaveCheck::Save},
        SaveCase{"NewEmptyEntrySavedSilently", "first", "", false, true, SaveCheck::Save},
        SaveCase{"EmptiedEntryAsks", "", "abc", false, true, SaveCheck::Ask}),
    [](const auto& row) { return std::string(row.param.name); });

struct CloseCase {
    const char* name;
    const char* text;
    const char* loaded;
    // When set, closing neither asks nor saves, even though abcd differs from abc.
    bool saveAsked;
    bool prompt;
    CloseSave expected;
};

class CloseSaveRule : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseSaveRule, Decides) {
    const CloseCase& c = GetParam();
    EXPECT_EQ(CheckSaveAtClose(c.text, c.loaded, c.saveAsked, c.prompt), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseSaveRule,
    ::testing::Values(CloseCase{"Unchanged", " abc ", "abc", false, true, CloseSave::Skip},
                      CloseCase{"ChangedAsks", "abcd", "abc", false, true, CloseSave::Ask},
                      CloseCase{"ChangedNoPromptSaves", "abcd", "abc", false, false,
                                CloseSave::Save},
                      CloseCase{"AskedAlready", "abcd", "abc", true, true, CloseSave::Skip},
                      CloseCase{"NewEntryWithText", "x", "", false, true, CloseSave::Save},
                      CloseCase{"NewEntryStillEmpty", "   ", "", false, true, CloseSave::Skip}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EntryRules, SpellCheckGateAndClosingSpelling) {
    EXPECT_EQ(CheckSpellCheck(true, "long text"), SpellGate::Permanent);
    EXPECT_EQ(CheckSpellCheck(false, "  a  "), SpellGate::TooShort);
    EXPECT_EQ(CheckSpellCheck(false, ""), SpellGate::TooShort);
    EXPECT_EQ(CheckSpellCheck(false, " ab "), SpellGate::Go);

    // Three things must hold together: text that is not blank, two equal numbers and a set flag.
    // Each of the following lines breaks just one of them.
    EXPECT_TRUE(SpellCheckAtClose("text", 7, 7, true));
    EXPECT_FALSE(SpellCheckAtClose("text", 6, 7, true));
    EXPECT_FALSE(SpellCheckAtClose("   ", 7, 7, true));
    EXPECT_FALSE(SpellCheckAtClose("text", 7, 7, false));
}

TEST(EntryRules, NavigationFollowsTheEnds) {
    // Position 2 is the lower end and the second argument the upper one. The first flag needs a
    // position above 2, the second a position below the upper end, the third an upper end above 2.
    EXPECT_EQ(NavigationEnabling(2, 2), (NavigationState{false, false, false}));
    EXPECT_EQ(NavigationEnabling(2, 3), (NavigationState{false, true, true}));
    EXPECT_EQ(NavigationEnabling(3, 3), (NavigationState{true, false, true}));
    EXPECT_EQ(NavigationEnabling(5, 9), (NavigationState{true, true, true}));
}

TEST(EntryRules, LayoutPlacesTextBesideTheGraphic) {
    EXPECT_EQ(LayoutEntry(false, 900, 9000, 12000), (EntryLayout{25, 35, 6895, 11755, 0}));
    EXPECT_EQ(LayoutEntry(true, 900, 9000, 12000), (EntryLayout{25, 935, 6895, 10855, 900}));
    // A graphic takes up at most 1600: 2400 is cut to that, so the text starts at 35 + 1600 = 1635
    // and its height shrinks from 11755 to 10155.
    EXPECT_EQ(LayoutEntry(true, 2400, 9000, 12000), (EntryLayout{25, 1635, 6895, 10155, 1600}));
    EXPECT_EQ(LayoutEntry(true, 1600, 1000, 1000), (EntryLayout{25, 1635, 0, 0, 1600}));
}

TEST(EntryRules, GraphicNamesArePlainFileNames) {
    EXPECT_TRUE(IsPlainGraphicName("Swirl.bmp"));
    EXPECT_TRUE(IsPlainGraphicName("my vine.bmp"));
    EXPECT_FALSE(IsPlainGraphicName(""));
    EXPECT_FALSE(IsPlainGraphicName("../x.bmp"));
    // Two dots in a row are refused inside a name too, not only as a path step, whereas a single
    // blank, as in the second name above, is fine.
    EXPECT_FALSE(IsPlainGraphicName("a..bmp"));
    EXPECT_FALSE(IsPlainGraphicName("/etc/passwd"));
    EXPECT_FALSE(IsPlainGraphicName("sub/x.bmp"));
    EXPECT_FALSE(IsPlainGraphicName("sub\\x.bmp"));
    EXPECT_FALSE(IsPlainGraphicName("C:x.bmp"));
}

// A header long enough for every field, blanks everywhere.
std::string BlankHeader() { return std::string(708, ' '); }

TEST(EntryRules, ChangePasswordStoresNameAndPasswordFields) {
    std::string text = BlankHeader();
    DiaryHeader header(text);
    // The password loses its leading blanks before it is padded to 15 characters. The name is
    // padded to 55, so a shorter value overwrites all of a longer one.
    SetNameAndPassword(header, {"Mary Jones", "  secret"});
    EXPECT_EQ(header.Raw(field::OwnerName), PadRight("Mary Jones", 55));
    EXPECT_EQ(header.Raw(field::Password), PadRight("secret", 15));
    EXPECT_EQ(EntryWindowCaption(header), "Mary Jones's Diary");
    EXPECT_EQ(text.size(), 708u);

    // An empty password clears the old one.
    SetNameAndPassword(header, {"Al", ""});
    EXPECT_EQ(header.Raw(field::Password), std::string(15, ' '));
    EXPECT_EQ(header.OwnerName(), "Al");
}

TEST(EntryRules, PlacementFromHeaderReadsTheFourFields) {
    std::string text = BlankHeader();
    DiaryHeader header(text);
    header.Set(field::MainTop, " 120");
    header.Set(field::MainLeft, "  60");
    header.Set(field::MainHeight, "6000");
    header.Set(field::MainWidth, "9999");
    header.Set(field::MainWindowState, "0");
    Placement p = PlacementFromHeader(header);
    EXPECT_EQ(p.top, 120);
    EXPECT_EQ(p.left, 60);
    EXPECT_EQ(p.height, 6000);
    EXPECT_EQ(p.width, 9999);
    EXPECT_EQ(p.state, 0);
    header.Set(field::MainWindowState, "2");
    EXPECT_EQ(PlacementFromHeader(header).state, 2);
    header.Set(field::MainWindowState, "7");
    EXPECT_EQ(PlacementFromHeader(header).state, 0);
}

TEST(EntryRules, PlacementsThatDidNotFitKeepTheWindowWhereItIs) {
    const long screenW = 19200, screenH = 12000;
    // Taller than the screen, 15000 against 12000, yet expected back unchanged below: keeping the
    // current placement involves no fitting.
    const Placement current{300, 450, 15000, 18000, 0};
    Placement p{120, 60, 6000, 9000, 0};
    EXPECT_EQ(PlacementAtOpen(p, current, screenW, screenH).width, 9000);
    EXPECT_EQ(PlacementAtOpen(p, current, screenW, screenH).top, 120);

    // 9999 is the largest number a four-character field can hold, so it stands for a value that
    // did not fit. One such field, a size or a position, is enough to drop all four and keep the
    // current placement.
    for (Placement wide : {Placement{100, 200, 9999, 9999, 0}, Placement{100, 200, 6000, 9999, 0},
                           Placement{9999, 200, 6000, 8000, 0}}) {
        const Placement kept = PlacementAtOpen(wide, current, screenW, screenH);
        EXPECT_EQ(kept.width, current.width);
        EXPECT_EQ(kept.height, current.height);
        EXPECT_EQ(kept.left, current.left);
        EXPECT_EQ(kept.top, current.top);
    }
    // The state survives when the four numbers are dropped, so a maximised window still opens
    // maximised.
    const Placement maximised =
        PlacementAtOpen(Placement{100, 200, 9999, 9999, 2}, current, screenW, screenH);
    EXPECT_EQ(maximised.state, 2);
    EXPECT_EQ(maximised.width, current.width);

    // Larger than the screen, though it fitted the field: the screen's size.
    Placement fitted = FitPlacementToScreen(Placement{100, 200, 9000, 9500, 0}, 9000, 6000);
    EXPECT_EQ(fitted.width, 9000);
    EXPECT_EQ(fitted.height, 6000);
    EXPECT_EQ(fitted.left, 0);
    EXPECT_EQ(fitted.top, 0);

    // On a small screen a window is kept on it.
    Placement off{5000, 8000, 3000, 4000, 0};
    fitted = FitPlacementToScreen(off, 9000, 6000);
    // The window's far edges meet the screen's: left is 9000 - 4000 and top is 6000 - 3000.
    EXPECT_EQ(fitted.left, 5000);
    EXPECT_EQ(fitted.top, 3000);
}

}  // namespace
}  // namespace core
