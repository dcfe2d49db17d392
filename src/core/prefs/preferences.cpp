/*
 * Translates between the text fields of a diary header and the values of the preferences dialog,
 * and reads a header's colours and fonts for display. LoadPreferences fills a Preferences, putting
 * defaults in place of unusable colours and sizes; RestoreDefaults overwrites most of it;
 * SavePreferences writes it back into the header text. The field tables are indexed by the
 * ColourItem and FontItem values, so loading, saving and display agree on which field belongs to
 * which item. The parsers refuse a malformed text as a whole and return nothing, which is the
 * signal for their callers to use a default.
 */
#include "core/prefs/preferences.h"

#include <cmath>
#include <cstdio>

#include "core/common/text.h"
#include "core/prefs/messages.h"
#include "core/storage/seal.h"

namespace core {

namespace {

namespace f = field;
namespace t = prefs_text;

// The header positions of the two colours that make up one ColourItem.
struct ColourFields {
    FieldPos back;
    FieldPos text;
};
// Indexed by the value of ColourItem, so the rows must keep the order of that enum.
constexpr std::array<ColourFields, 4> kColourFields = {{
    {f::EntryBackColor, f::EntryTextColor},
    {f::PastEntryBackColor, f::PastEntryTextColor},
    {f::DateBackColor, f::DateTextColor},
    {f::BookmarkBackColor, f::BookmarkTextColor},
}};

struct FontFields {
    FieldPos name;
    FieldPos size;
    FieldPos bold;
    FieldPos italic;
};
// Indexed by the value of FontItem, under the same rule as the colour table.
constexpr std::array<FontFields, 3> kFontFields = {{
    {f::EntryFontName, f::EntryFontSize, f::EntryFontBold, f::EntryFontItalic},
    {f::DateFontName, f::DateFontSize, f::DateFontBold, f::DateFontItalic},
    {f::BookmarkFontName, f::BookmarkFontSize, f::BookmarkFontBold, f::BookmarkFontItalic},
}};

// Entry i belongs to Preferences::switches[i], both on loading and on saving.
constexpr std::array<FieldPos, 8> kSwitchFields = {
    f::AutoBackupOnExit,  f::AutoSpellCheckOnExit, f::SaveScreenOnExit, f::ShowNotesAtStart,
    f::ChangeableEntries, f::PromptBeforeSave,     f::EncryptEntries,   f::VerifyDateAtStart};

// In the order of kSwitchFields: backup, spell check, screen settings, the save prompt and
// encryption start on; notes at startup, changeable entries and the date check start off.
constexpr std::array<bool, 8> kDefaultSwitches = {true,  true, true, false,
                                                  false, true, true, false};

// Windows marks a system colour with the high byte 0x80 and keeps the colour's number in the low
// byte.
constexpr std::uint32_t kSystemColourFlag = 0x80000000u;

// Returns -1 for any other character, which ends the digit loop of ColourValue at a closing "&".
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// 0x80000005 passes as system colour 5. 0x80000019 is number 25 and is refused, as is 0x01000000,
// which is neither a plain colour nor a system one.
bool UsableColour(std::uint32_t value) {
    if (value <= 0x00FFFFFFu) return true;
    // The system colours are numbered from 0 to 24.
    return (value & 0xFFFFFF00u) == kSystemColourFlag && (value & 0xFFu) <= 24;
}

// Brings a style to one exact spelling for the header: " true " becomes "True" and anything else
// "False". StyleText, used on loading, keeps the case as written.
std::string TrueFalse(std::string_view text) {
    return StyleOn(text) ? std::string("True") : std::string("False");
}

// A style text as the header holds it: "True" or "False" in any case is
// kept as written (trimmed); anything else is "False".
std::string StyleText(std::string_view text) {
    std::string s = Trim(text);
    if (EqualsNoCase(s, "True") || EqualsNoCase(s, "False")) return s;
    return "False";
}

}  // namespace

// Both notations gather their digits in 64 bits and share the range test at the end. "&HFF&" gives
// 255, and "-2147483643" gives 0x80000005, the same system colour as "&H80000005&".
std::optional<std::uint32_t> ColourValue(std::string_view text) {
    std::string s = Trim(text);
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        std::size_t i = 2;
        for (; i < s.size() && HexDigit(s[i]) >= 0; ++i) {
            // Counts digits, not size, so a ninth digit is refused even after leading zeros. Eight
            // digits cannot exceed 32 bits.
            if (i - 2 >= 8) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(HexDigit(s[i]));
        }
        // "&H" and "&H&" have no digits and are not taken for 0.
        if (i == 2) return std::nullopt;
        // One closing "&" is allowed and must be the last character, so "&HFF&&" fails the next
        // test.
        if (i < s.size() && s[i] == '&') ++i;
        if (i != s.size()) return std::nullopt;
    } else {
        std::size_t i = 0;
        const bool negative = s[0] == '-';
        if (negative) ++i;
        // A lone minus sign is not a number.
        if (i == s.size()) return std::nullopt;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
            // Tested after each digit, so a long row of digits stops here before it could overflow
            // the 64-bit value.
            if (value > 0xFFFFFFFFull) return std::nullopt;
        }
        if (negative) {
            // The lowest signed 32-bit number is -2147483648; nothing below it has a 32-bit form.
            if (value > 0x80000000ull) return std::nullopt;
            // The two's complement of the number. The mask matters for "-0", where the subtraction
            // leaves 0x100000000 and the result has to be 0.
            value = (0x100000000ull - value) & 0xFFFFFFFFull;
        }
    }
    const auto colour = static_cast<std::uint32_t>(value);
    if (!UsableColour(colour)) return std::nullopt;
    return colour;
}

// Black is the last resort, when `fallback` cannot be read either.
std::uint32_t ColourOr(std::string_view text, std::string_view fallback) {
    if (auto value = ColourValue(text)) return *value;
    return ColourValue(fallback).value_or(0);
}

std::string DecimalColour(std::uint32_t value) { return std::to_string(value); }

// Reads the digits by hand, with a point as the decimal sign whatever the locale. "10.5" is 10
// plus 5 times 0.1; "10." is accepted because a digit was seen, "." is not, and "0.5" falls below
// the minimum of 1.
std::optional<double> FontSizeValue(std::string_view text) {
    std::string s = Trim(text);
    if (s.empty()) return std::nullopt;
    double size = 0;
    std::size_t i = 0;
    bool digits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        size = size * 10 + (s[i] - '0');
        digits = true;
        // Leaving the loop early also keeps a very long number from growing without bound.
        if (size > 999) return std::nullopt;
    }
    if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            size += (s[i] - '0') * scale;
            scale /= 10;
            digits = true;
        }
    }
    if (!digits || i != s.size() || size < 1) return std::nullopt;
    return size;
}

// Rounds to two decimals and then strips what carries nothing: 10 goes from "10.00" to "10", and
// 10.5 from "10.50" to "10.5".
std::string SizeText(double points) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", points);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point has stopped the loop above, so the zeros of a whole number such as 10 survive. It
    // is removed only now.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

bool StyleOn(std::string_view text) { return EqualsNoCase(Trim(text), "True"); }

ColourPair DefaultColours(ColourItem item) {
    switch (item) {
        case ColourItem::EntryPaper:
            return {std::string(t::kWhite), std::string(t::kBlack)};
        case ColourItem::PastEntryPaper:
        case ColourItem::Date:
            return {std::string(t::kLightGrey), std::string(t::kBlack)};
        case ColourItem::Bookmark:
            return {std::string(t::kPurple), std::string(t::kWhite)};
    }
    // Reached only by a value outside the enum.
    return {std::string(t::kWhite), std::string(t::kBlack)};
}

// The sizes carry leading blanks. LoadPreferences and SavePreferences trim them, but after
// RestoreDefaults a Preferences holds " 10", which does not compare equal to a loaded "10".
FontChoice DefaultFont(FontItem item) {
    const std::string name(t::kDefaultFontName);
    switch (item) {
        case FontItem::Entry:
            return {name, " 10", "False", "False"};
        case FontItem::Date:
            return {name, " 10", "True", "False"};
        case FontItem::Bookmark:
            return {name, "  8", "False", "False"};
    }
    return {name, " 10", "False", "False"};
}

// Only the blanks around the pattern are ignored; the case of its letters must match the table.
int DateFormatIndex(std::string_view pattern) {
    const std::string p = Trim(pattern);
    for (std::size_t i = 0; i < t::kDateFormats.size(); ++i) {
        if (t::kDateFormats[i].pattern == p) return static_cast<int>(i);
    }
    return -1;
}

FontLook FontLookOf(const FontChoice& font, FontItem item) {
    const FontChoice fallback = DefaultFont(item);
    FontLook look;
    look.name = Trim(font.name).empty() ? fallback.name : Trim(font.name);
    // The default size is parsed and dereferenced even when the font's own size is good, so every
    // size in DefaultFont must be one that FontSizeValue accepts.
    look.size = FontSizeValue(font.size).value_or(*FontSizeValue(fallback.size));
    look.bold = StyleOn(font.bold);
    look.italic = StyleOn(font.italic);
    return look;
}

FontLook HeaderFontLook(const DiaryHeader& header, FontItem item) {
    // at() throws std::out_of_range for an item outside the enum instead of reading past the
    // table.
    const FontFields& ff = kFontFields.at(static_cast<std::size_t>(item));
    return FontLookOf(FontChoice{header.Trimmed(ff.name), header.Trimmed(ff.size),
                                 header.Trimmed(ff.bold), header.Trimmed(ff.italic)},
                      item);
}

std::array<std::uint32_t, 2> HeaderColours(const DiaryHeader& header, ColourItem item) {
    const ColourFields& cf = kColourFields.at(static_cast<std::size_t>(item));
    const ColourPair fallback = DefaultColours(item);
    return {ColourOr(header.Raw(cf.back), fallback.back),
            ColourOr(header.Raw(cf.text), fallback.text)};
}

// Finds the item that owns the field, to learn whether its background or its text default applies.
// A field that is not in the table falls back to black.
std::uint32_t HeaderColour(const DiaryHeader& header, FieldPos colourField) {
    for (std::size_t i = 0; i < kColourFields.size(); ++i) {
        const ColourPair fallback = DefaultColours(static_cast<ColourItem>(i));
        // Fields are told apart by their start position alone, so no two rows of the table may
        // share one.
        if (kColourFields[i].back.start == colourField.start)
            return ColourOr(header.Raw(colourField), fallback.back);
        if (kColourFields[i].text.start == colourField.start)
            return ColourOr(header.Raw(colourField), fallback.text);
    }
    return ColourOr(header.Raw(colourField), t::kBlack);
}

// Reads the header without changing it; a default put in here reaches the header only through
// SavePreferences.
Preferences LoadPreferences(const DiaryHeader& header) {
    Preferences p;
    for (std::size_t i = 0; i < kSwitchFields.size(); ++i)
        p.switches[i] = header.Flag(kSwitchFields[i]);

    for (std::size_t i = 0; i < kColourFields.size(); ++i) {
        const auto item = static_cast<ColourItem>(i);
        const ColourPair fallback = DefaultColours(item);
        const std::string back = header.Trimmed(kColourFields[i].back);
        const std::string text = header.Trimmed(kColourFields[i].text);
        if (item == ColourItem::EntryPaper) {
            // The entry paper pair is read as numbers; the others are kept
            // as written.
            p.colours[i] = {DecimalColour(ColourOr(back, fallback.back)),
                            DecimalColour(ColourOr(text, fallback.text))};
        } else {
            // A readable text keeps its notation, so "&HFF&" stays as it is, while the entry paper
            // pair above is rewritten in decimal: "&H00FFFFFF&" becomes "16777215".
            p.colours[i] = {ColourValue(back) ? back : fallback.back,
                            ColourValue(text) ? text : fallback.text};
        }
    }

    for (std::size_t i = 0; i < kFontFields.size(); ++i) {
        const auto item = static_cast<FontItem>(i);
        const FontFields& ff = kFontFields[i];
        const FontChoice fallback = DefaultFont(item);
        FontChoice& font = p.fonts[i];
        font.name = header.Trimmed(ff.name);
        if (font.name.empty()) font.name = fallback.name;
        const std::optional<double> size = FontSizeValue(header.Trimmed(ff.size));
        // The size is written anew from its value, so "10.50" is held as "10.5"; the bookmark
        // default "  8" is held as "8".
        font.size = size ? SizeText(*size) : Trim(fallback.size);
        font.bold = StyleText(header.Raw(ff.bold));
        font.italic = StyleText(header.Raw(ff.italic));
    }

    p.ownerName = header.OwnerName();
    p.password = header.Password();
    p.graphic = header.Trimmed(f::EntryGraphic);
    // A pattern outside the table gives -1, which makes SavePreferences keep the stored pattern
    // instead of replacing it.
    p.dateFormat = DateFormatIndex(header.Trimmed(f::DateFormat));
    return p;
}

void RestoreDefaults(Preferences& prefs) {
    for (std::size_t i = 0; i < prefs.colours.size(); ++i)
        prefs.colours[i] = DefaultColours(static_cast<ColourItem>(i));
    for (std::size_t i = 0; i < prefs.fonts.size(); ++i)
        prefs.fonts[i] = DefaultFont(static_cast<FontItem>(i));
    prefs.dateFormat = t::kDefaultDateFormat;
    prefs.switches = kDefaultSwitches;
    prefs.graphic = std::string(t::kDefaultGraphic);
}

// Changes the header object only; texts are trimmed on the way and styles brought to "True" or
// "False".
void SavePreferences(const Preferences& prefs, DiaryHeader& header) {
    header.Set(f::OwnerName, Trim(prefs.ownerName));
    // A sealed diary's password field holds the seal's marker, which only
    // sealing and unsealing change.
    if (header.Raw(f::Password) != seal::kPasswordMarker)
        header.Set(f::Password, Trim(prefs.password));
    for (std::size_t i = 0; i < kSwitchFields.size(); ++i)
        header.Set(kSwitchFields[i], prefs.switches[i] ? "1" : "0");
    header.Set(f::MainWindowState, "0");
    for (std::size_t i = 0; i < kFontFields.size(); ++i) {
        const FontFields& ff = kFontFields[i];
        const FontChoice& font = prefs.fonts[i];
        header.Set(ff.name, Trim(font.name));
        header.Set(ff.bold, TrueFalse(font.bold));
        header.Set(ff.italic, TrueFalse(font.italic));
        header.Set(ff.size, Trim(font.size));
    }
    for (std::size_t i = 0; i < kColourFields.size(); ++i) {
        header.Set(kColourFields[i].back, Trim(prefs.colours[i].back));
        header.Set(kColourFields[i].text, Trim(prefs.colours[i].text));
    }
    header.Set(f::EntryGraphic, Trim(prefs.graphic));
    std::string pattern;
    if (prefs.dateFormat >= 0 && prefs.dateFormat < static_cast<int>(t::kDateFormats.size())) {
        pattern = std::string(t::kDateFormats[static_cast<std::size_t>(prefs.dateFormat)].pattern);
    } else {
        // No format chosen: the stored pattern stays, unless it is too short
        // to leave a valid header.
        pattern = header.Trimmed(f::DateFormat);
        // A pattern of n characters ends at kDateFormatStart + n - 1, and that position must not
        // lie before kMinValidHeader. A shorter one is replaced by the default format.
        if (static_cast<int>(pattern.size()) < kMinValidHeader - kDateFormatStart + 1) {
            pattern = std::string(t::kDateFormats[t::kDefaultDateFormat].pattern);
        }
    }
    header.SetDateFormat(pattern);
}

}  // namespace core
