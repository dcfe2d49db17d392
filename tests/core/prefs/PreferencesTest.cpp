/*
 * Checks how the diary header's fixed-width text turns into preferences and back. The first tests
 * cover the parsers for colours, font sizes, styles and date patterns; the next follow a header
 * through LoadPreferences, changes to the Preferences value, and SavePreferences, which writes
 * into the string that DiaryHeader was built on. The rest cover restored defaults, the colours and
 * fonts derived from a header, and the list of entry graphics. Character positions given to Mid
 * count from 1, whereas substr and indexing count from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "../storage/storage_fixture.h"
#include "core/common/text.h"
#include "core/prefs/graphics.h"
#include "core/prefs/messages.h"
#include "core/prefs/preferences.h"

namespace {

using core::ColourItem;
using core::DiaryHeader;
using core::FontItem;
namespace field = core::field;

// Hands out a string by value, so each test can alter its own header without touching another's.
std::string Header() { return storage_test::NewHeaderText(); }

// ---- colour and font texts

TEST(ColourText, FormsTheHeaderHolds) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // Hexadecimal needs &H and may lack the closing &; blanks around a number are ignored, blanks
    // inside it are not. The signed form wraps at 2^32: 4294967296 - 2147483643 = 2147483653,
    // which is 0x80000005. The high bit alone does not make a system colour, as &H80000099& is
    // refused.
    const Case cases[] = {
        {"&H00C0C0C0&", 0xC0C0C0u},
        {"&H00c0c0c0", 0xC0C0C0u},
        {"  &H800080&  ", 0x800080u},
        {"12632256", 12632256u},
        {" 0 ", 0u},
        {"16777215", 0xFFFFFFu},
        {"&H80000005&", 0x80000005u},  // a system colour
        {"-2147483643", 0x80000005u},  // the same, as a signed number
        {"", std::nullopt},
        {"banana", std::nullopt},
        {"&H", std::nullopt},
        {"&HGG&", std::nullopt},
        {"&H00C0C0C0&x", std::nullopt},
        {"&H1234567890&", std::nullopt},
        {"16777216", std::nullopt},  // beyond 0x00FFFFFF and not a system colour
        {"99999999999", std::nullopt},
        {"12 34", std::nullopt},
        {"-", std::nullopt},
        {"&H80000099&", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::ColourValue(c.text), c.value) << '"' << c.text << '"';
    }
    // The second text counts only when the first is no colour: banana gives way to it, 255 does
    // not.
    EXPECT_EQ(core::ColourOr("banana", "&H00800080&"), 0x800080u);
    EXPECT_EQ(core::ColourOr("255", "&H00800080&"), 255u);
}

TEST(FontText, SizesAndStyles) {
    struct Case {
        const char* text;
        std::optional<double> size;
    };
    // Leading zeros, a leading blank and a bare trailing point are accepted; zero and 1000 are
    // refused like text that is no number.
    const Case cases[] = {
        {"010", 10.0},        {" 10", 10.0},          {"10.", 10.0},       {"10.5", 10.5},
        {"8", 8.0},           {"", std::nullopt},     {"0", std::nullopt}, {"abc", std::nullopt},
        {"1x", std::nullopt}, {"1000", std::nullopt}, {".", std::nullopt}};
    // Exact comparison works here because 10.5 and the whole numbers have exact binary forms.
    for (const Case& c : cases) EXPECT_EQ(core::FontSizeValue(c.text), c.size) << c.text;
    EXPECT_EQ(core::SizeText(10), "10");
    EXPECT_EQ(core::SizeText(10.5), "10.5");
    EXPECT_EQ(core::SizeText(7.25), "7.25");
    // Case and a trailing blank do not matter, but another word such as yes counts as off.
    EXPECT_TRUE(core::StyleOn("True "));
    EXPECT_TRUE(core::StyleOn("TRUE"));
    EXPECT_FALSE(core::StyleOn("False"));
    EXPECT_FALSE(core::StyleOn("yes"));
}

TEST(DateFormats, NineInListOrderAndFoundByPattern) {
    const char* patterns[] = {"mmmm d, yyyy",       "dddd, mmmm d, yyyy", "ddd, mmmm d, yyyy",
                              "ddd, mmm d, yyyy",   "ddd, m-d-yyyy",      "m-d-yyyy",
                              "mmmm, dddd d, yyyy", "mmm, ddd d, yyyy",   "d-m-yyyy"};
    // With day and month both 1, the m-d-yyyy and d-m-yyyy samples would look alike; the last one
    // carries its pattern, which tells them apart.
    const char* shown[] = {
        "January 1, 2000",         "Monday, January 1, 2000", "Mon, January 1, 2000",
        "Mon, Jan 1, 2000",        "Mon, 1-1-2000",           "1-1-2000",
        "January, Monday 1, 2000", "Jan, Mon 1, 2000",        "1-1-2000 (d-m-yyyy)"};
    // Must hold before the loop, which indexes the table up to 8.
    ASSERT_EQ(core::prefs_text::kDateFormats.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(core::prefs_text::kDateFormats[static_cast<std::size_t>(i)].pattern, patterns[i]);
        EXPECT_EQ(core::prefs_text::kDateFormats[static_cast<std::size_t>(i)].display, shown[i]);
        // Blanks around the pattern are ignored. The index found is also what Preferences holds in
        // dateFormat.
        EXPECT_EQ(core::DateFormatIndex(std::string("  ") + patterns[i] + " "), i);
    }
    // A pattern outside the list and an empty one both give -1, the value for no choice.
    EXPECT_EQ(core::DateFormatIndex("yyyy-mm-dd"), -1);
    EXPECT_EQ(core::DateFormatIndex(""), -1);
}

// ---- loading

TEST(LoadPreferences, ReadsEveryFieldOfANewHeader) {
    std::string text = Header();
    // The header works on text itself, so text has to outlive h.
    DiaryHeader h(text);
    h.Set(field::ChangeableEntries, "1");
    const core::Preferences p = core::LoadPreferences(h);
    const std::array<bool, 8> switches = {true, false, true, false, true, true, true, false};
    EXPECT_EQ(p.switches, switches);
    // The entry paper pair as numbers, the others as written.
    EXPECT_EQ(p.colours[0], (core::ColourPair{"16777215", "0"}));
    EXPECT_EQ(p.colours[1], (core::ColourPair{"&H00C0C0C0&", "&H00000000&"}));
    EXPECT_EQ(p.colours[2], (core::ColourPair{"&H00C0C0C0&", "&H00000000&"}));
    EXPECT_EQ(p.colours[3], (core::ColourPair{"&H00800080&", "&H00FFFFFF&"}));
    EXPECT_EQ(p.fonts[0], (core::FontChoice{"Arial", "10", "False", "False"}));
    EXPECT_EQ(p.fonts[1], (core::FontChoice{"Arial", "10", "True", "False"}));
    EXPECT_EQ(p.fonts[2], (core::FontChoice{"Arial", "8", "False", "False"}));
    EXPECT_EQ(p.ownerName, "Ann Example");
    EXPECT_EQ(p.password, "secret");
    EXPECT_EQ(p.graphic, "Swirl.bmp");
    // Index 1 is "dddd, mmmm d, yyyy", the second pattern of the list.
    EXPECT_EQ(p.dateFormat, 1);
}

TEST(LoadPreferences, NonsenseColoursAndFontsGiveTheDefaults) {
    std::string text = Header();
    DiaryHeader h(text);
    h.Set(field::EntryBackColor, "banana");
    h.Set(field::EntryTextColor, "");
    h.Set(field::DateTextColor, "&HZZ");
    h.Set(field::BookmarkBackColor, "99999999999");
    h.Set(field::EntryFontName, "");
    h.Set(field::EntryFontSize, "x1");
    h.Set(field::DateFontSize, "000");
    h.Set(field::BookmarkFontBold, "Maybe");
    h.SetDateFormat("yy-mm-dd ??");  // a pattern the list does not offer
    const core::Preferences p = core::LoadPreferences(h);
    // Each default keeps its own notation: the entry pair comes back as decimal numbers, the other
    // pairs as &H texts.
    EXPECT_EQ(p.colours[0], (core::ColourPair{"16777215", "0"}));
    EXPECT_EQ(p.colours[2], (core::ColourPair{"&H00C0C0C0&", "&H00000000&"}));
    EXPECT_EQ(p.colours[3].back, "&H00800080&");
    EXPECT_EQ(p.fonts[0], (core::FontChoice{"Arial", "10", "False", "False"}));
    // The stored 000 is a size of zero, which is refused, so the default 10 takes its place.
    EXPECT_EQ(p.fonts[1].size, "10");
    EXPECT_EQ(p.fonts[2].bold, "False");
    EXPECT_EQ(p.dateFormat, -1);
}

// ---- saving

// The header text after a Save of `p` over a new header.
std::string Saved(const core::Preferences& p, std::string text = Header()) {
    // The parameter is this function's own copy; saving through h changes it, and the caller's
    // header stays as it was.
    DiaryHeader h(text);
    core::SavePreferences(p, h);
    return text;
}

TEST(SavePreferences, UntouchedWritesTheSameValuesButMainWindowStateAndSizes) {
    // The catalogue holds headers trimmed.
    const std::string before = core::TrimRight(Header());
    std::string text = before;
    DiaryHeader h(text);
    core::SavePreferences(core::LoadPreferences(h), h);
    // Saving must not change the length; the loop below also indexes both strings by the same i.
    ASSERT_EQ(text.size(), before.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t pos = i + 1;
        // Position 262 comes right after the eight switches at 254 to 261. Saving puts 0 there
        // whatever it held, here over a 2. The ranges skipped below are three sizes of 3
        // characters each and two colours of 20 characters each, 517 to 536 and 537 to 556.
        if (pos == 262) {
            EXPECT_EQ(text[i], '0');
            EXPECT_EQ(before[i], '2');
        } else if ((pos >= 338 && pos <= 340) || (pos >= 416 && pos <= 418) ||
                   (pos >= 494 && pos <= 496) || (pos >= 517 && pos <= 556)) {
            continue;  // sizes and the entry paper colours: below
        } else {
            EXPECT_EQ(text[i], before[i]) << "position " << pos;
        }
    }
    DiaryHeader saved(text);
    // Sizes stand at the left of a field of three characters, so 10 is followed by one blank and 8
    // by two.
    EXPECT_EQ(saved.Raw(field::EntryFontSize), "10 ");
    EXPECT_EQ(saved.Raw(field::DateFontSize), "10 ");
    EXPECT_EQ(saved.Raw(field::BookmarkFontSize), "8  ");
    EXPECT_EQ(saved.Raw(field::EntryBackColor), core::FitRight("16777215", 20));
    EXPECT_EQ(saved.Raw(field::EntryTextColor), core::FitRight("0", 20));
}

TEST(SavePreferences, EachDialogValueLandsInItsField) {
    core::Preferences p;
    p.switches = {false, true, false, true, true, false, false, true};
    // Eight different numbers, so a back colour swapped with its text colour, or one item with
    // another, shows up in the table below.
    p.colours = {core::ColourPair{"1", "2"}, core::ColourPair{"3", "4"}, core::ColourPair{"5", "6"},
                 core::ColourPair{"7", "8"}};
    // The blanks around Liberation Sans must be gone once stored, and 10.5 is too long for its
    // field.
    p.fonts = {core::FontChoice{"Times New Roman", "12", "True", "True"},
               core::FontChoice{"Courier", "10.5", "False", "True"},
               core::FontChoice{" Liberation Sans ", "9", "True", "False"}};
    p.ownerName = "  Bea Other ";
    p.password = "pw";
    p.graphic = "Leaves-and-more.bmp";
    p.dateFormat = 8;
    const std::string text = Saved(p);
    // text stays const for the position checks further down, so the header gets a string of its
    // own.
    std::string copy = text;
    DiaryHeader h(copy);
    struct Case {
        core::FieldPos field;
        const char* raw;
    };
    // The raw texts are given without padding; FitRight fills them to the field's width. Longer
    // values are cut to fit: 10.5 is stored as "10.", which FontSizeValue reads as 10, and the
    // graphic name keeps its first 12 characters.
    const Case cases[] = {
        {field::OwnerName, "Bea Other"},
        {field::Password, "pw"},
        {field::EntryFontName, "Times New Roman"},
        {field::EntryFontBold, "True "},
        {field::EntryFontItalic, "True "},
        {field::EntryFontSize, "12 "},
        {field::DateFontName, "Courier"},
        {field::DateFontBold, "False"},
        {field::DateFontItalic, "True "},
        {field::DateFontSize, "10."},
        {field::BookmarkFontName, "Liberation Sans"},
        {field::BookmarkFontSize, "9  "},
        {field::EntryBackColor, "1"},
        {field::EntryTextColor, "2"},
        {field::PastEntryBackColor, "3"},
        {field::PastEntryTextColor, "4"},
        {field::DateBackColor, "5"},
        {field::DateTextColor, "6"},
        {field::BookmarkBackColor, "7"},
        {field::BookmarkTextColor, "8"},
        {field::EntryGraphic, "Leaves-and-m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.Raw(c.field), core::FitRight(c.raw, static_cast<std::size_t>(c.field.width)))
            << "field at " << c.field.start;
    }
    // The first eight digits are p.switches in array order, 1 for true; the ninth is the 0 that
    // saving writes at position 262.
    EXPECT_EQ(core::Mid(text, 254, 9), "010110010");
    // The date pattern is the last item of the header and has no fixed width: it runs from offset
    // 688 to the end without padding.
    EXPECT_EQ(text.substr(688), "d-m-yyyy");
    // Fields the dialog does not hold stay.
    EXPECT_EQ(core::Mid(text, 1, 253), core::Mid(Header(), 1, 171) + core::Mid(text, 172, 70) +
                                           core::Mid(Header(), 242, 12));
    EXPECT_EQ(core::Mid(text, 497, 20), core::Mid(Header(), 497, 20));
}

// A dateFormat of -1 leaves the stored pattern alone, even one the list does not offer, unless the
// header would then be invalid; in that case the pattern at index 1 is written.
TEST(SavePreferences, NoFormatChosenKeepsAValidHeader) {
    std::string base = Header();
    core::Preferences p = core::LoadPreferences(DiaryHeader(base));
    p.dateFormat = -1;
    std::string unusual = Header();
    // The temporary header writes into unusual, so the new pattern remains after the temporary is
    // gone.
    DiaryHeader(unusual).SetDateFormat("yyyy/mm/dd");
    EXPECT_EQ(Saved(p, unusual).substr(688), "yyyy/mm/dd");
    std::string tooShort = Header();
    DiaryHeader(tooShort).SetDateFormat("d");
    const std::string saved = Saved(p, tooShort);
    EXPECT_EQ(saved.substr(688), "dddd, mmmm d, yyyy");
    EXPECT_TRUE(core::IsValidHeader(saved));
}

TEST(RestoreDefaults, EverythingButNameAndPassword) {
    std::string text = Header();
    core::Preferences p = core::LoadPreferences(DiaryHeader(text));
    // Every group of settings is first moved away from its default, so a value that
    // RestoreDefaults leaves untouched would show.
    p.ownerName = "Kept Name";
    p.password = "kept";
    p.switches.fill(false);
    p.switches[3] = true;
    p.graphic.clear();
    p.dateFormat = 5;
    p.colours[3] = {"1", "2"};
    p.fonts[0] = {"Courier", "20", "True", "True"};
    core::RestoreDefaults(p);
    const std::array<bool, 8> switches = {true, true, true, false, false, true, true, false};
    EXPECT_EQ(p.switches, switches);
    // The same white and black that loading gives as 16777215 and 0, here in &H notation.
    EXPECT_EQ(p.colours[0], (core::ColourPair{"&H00FFFFFF&", "&H00000000&"}));
    EXPECT_EQ(p.colours[1], (core::ColourPair{"&H00C0C0C0&", "&H00000000&"}));
    EXPECT_EQ(p.colours[2], (core::ColourPair{"&H00C0C0C0&", "&H00000000&"}));
    EXPECT_EQ(p.colours[3], (core::ColourPair{"&H00800080&", "&H00FFFFFF&"}));
    // Restored sizes carry their blanks in front, filling three characters; saving trims them and
    // puts the blanks behind, as checked at the end of this test.
    EXPECT_EQ(p.fonts[0], (core::FontChoice{"Arial", " 10", "False", "False"}));
    EXPECT_EQ(p.fonts[1], (core::FontChoice{"Arial", " 10", "True", "False"}));
    EXPECT_EQ(p.fonts[2], (core::FontChoice{"Arial", "  8", "False", "False"}));
    EXPECT_EQ(p.dateFormat, 1);
    EXPECT_EQ(p.graphic, "Swirl.bmp");
    EXPECT_EQ(p.ownerName, "Kept Name");
    EXPECT_EQ(p.password, "kept");
    // Stored as Restore Defaults wrote them.
    std::string saved = Saved(p);
    DiaryHeader h(saved);
    EXPECT_EQ(h.Raw(field::PastEntryBackColor), core::FitRight("&H00C0C0C0&", 20));
    EXPECT_EQ(h.Raw(field::EntryFontSize), "10 ");
    EXPECT_EQ(h.Raw(field::BookmarkFontSize), "8  ");
}

TEST(HeaderAppearance, NonsenseFieldsFallBackToEachItemsDefault) {
    std::string text = Header();
    DiaryHeader h(text);
    h.Set(field::BookmarkBackColor, "purple");
    h.Set(field::DateTextColor, "12632256");
    h.Set(field::DateFontName, "");
    h.Set(field::DateFontSize, "-4");
    h.Set(field::EntryFontItalic, "True ");
    // Each half of a pair falls back by itself: the unreadable back colour becomes 0x800080, while
    // the text colour still comes from the header.
    EXPECT_EQ(core::HeaderColours(h, ColourItem::Bookmark),
              (std::array<std::uint32_t, 2>{0x800080u, 0xFFFFFFu}));
    // The decimal 12632256 is a valid colour equal to 0xC0C0C0, so the text colour here is read
    // from the field; the default would be black.
    EXPECT_EQ(core::HeaderColours(h, ColourItem::Date),
              (std::array<std::uint32_t, 2>{0xC0C0C0u, 0xC0C0C0u}));
    // Looking up a single field has to give the same answers as the pairs above.
    EXPECT_EQ(core::HeaderColour(h, field::BookmarkBackColor), 0x800080u);
    EXPECT_EQ(core::HeaderColour(h, field::DateTextColor), 0xC0C0C0u);
    EXPECT_EQ(core::HeaderColour(h, field::EntryBackColor), 0xFFFFFFu);
    // The empty name and the size -4 are replaced by Arial and 10, while bold still comes from the
    // header.
    EXPECT_EQ(core::HeaderFontLook(h, FontItem::Date), (core::FontLook{"Arial", 10, true, false}));
    EXPECT_EQ(core::HeaderFontLook(h, FontItem::Entry), (core::FontLook{"Arial", 10, false, true}));
    EXPECT_EQ(core::HeaderFontLook(h, FontItem::Bookmark),
              (core::FontLook{"Arial", 8, false, false}));
}

// ---- the entry graphic list

TEST(GraphicChoices, NoneFirstThenPlainShortNames) {
    // Blanks around a name are trimmed and its case is kept. The empty name, the one with a path
    // and AVeryLongName.bmp are dropped; the last has 17 characters, and the header field holds
    // 12.
    const auto choices = core::GraphicChoices(
        {"Swirl.bmp", " Leaf.bmp ", "AVeryLongName.bmp", "../up.bmp", "", "Dots.BMP"});
    EXPECT_EQ(choices, (std::vector<std::string>{"None", "Swirl.bmp", "Leaf.bmp", "Dots.BMP"}));
    struct Case {
        const char* stored;
        int index;
    };
    // A stored name is matched without regard to case or outer blanks; one that is empty or not in
    // the list selects index 0, None.
    const Case cases[] = {{"swirl.BMP", 1}, {" Leaf.bmp  ", 2}, {"", 0},
                          {"Gone.bmp", 0},  {"dots.bmp", 3},    {"None", 0}};
    for (const Case& c : cases) EXPECT_EQ(core::GraphicChoiceIndex(choices, c.stored), c.index);
    // Index 0 gives an empty name to store, not the word None. The list ends at index 3, so 4 and
    // -1 give no value at all, which keeps a bad index distinct from choosing no graphic.
    EXPECT_EQ(core::ChosenGraphic(choices, 0), std::optional<std::string>(""));
    EXPECT_EQ(core::ChosenGraphic(choices, 2), std::optional<std::string>("Leaf.bmp"));
    EXPECT_EQ(core::ChosenGraphic(choices, 4), std::nullopt);
    EXPECT_EQ(core::ChosenGraphic(choices, -1), std::nullopt);
}

}  // namespace
