#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/storage/diary_file.h"

namespace core {

// The items of the colour choices and of the font choices, in the order of
// the dialog's option buttons.
enum class ColourItem { EntryPaper = 0, PastEntryPaper = 1, Date = 2, Bookmark = 3 };
enum class FontItem { Entry = 0, Date = 1, Bookmark = 2 };

struct ColourPair {
    std::string back;
    std::string text;
    bool operator==(const ColourPair&) const = default;
};

// A font as the dialog keeps it: texts, bold and italic "True" or "False".
struct FontChoice {
    std::string name;
    std::string size;
    std::string bold;
    std::string italic;
    bool operator==(const FontChoice&) const = default;
};

// What the preferences dialog holds while it is open. Nothing of it reaches
// the header before SavePreferences.
struct Preferences {
    std::array<bool, 8> switches{};
    std::array<ColourPair, 4> colours;
    std::array<FontChoice, 3> fonts;
    std::string ownerName;  // trimmed
    std::string password;   // trimmed
    std::string graphic;    // trimmed; empty for none
    int dateFormat = -1;    // index into prefs_text::kDateFormats; -1 for none

    ColourPair& Colour(ColourItem item) { return colours.at(static_cast<std::size_t>(item)); }
    FontChoice& Font(FontItem item) { return fonts.at(static_cast<std::size_t>(item)); }
    bool operator==(const Preferences&) const = default;
};

// The dialog's values from a header. A colour or font field that makes no
// sense gives that item's default, so the dialog never offers black on
// black or a font of size 0, and Save repairs the field.
Preferences LoadPreferences(const DiaryHeader& header);
// Restore Defaults: everything but the name and the password.
void RestoreDefaults(Preferences& prefs);
// Save: writes exactly the dialog's fields into the header text (the
// caller writes the header record). MainWindowState becomes "0".
void SavePreferences(const Preferences& prefs, DiaryHeader& header);

// The defaults, as Restore Defaults writes them.
ColourPair DefaultColours(ColourItem item);
FontChoice DefaultFont(FontItem item);

// The first of the offered date formats with this pattern (trimmed); -1
// when none has it.
int DateFormatIndex(std::string_view pattern);

// A colour text of a header: "&H" and one to eight hexadecimal digits,
// optionally closed by "&", or a decimal number (a negative one is a
// system colour written as a signed number); blanks around ignored. The
// value must be a plain 0x00BBGGRR colour or a system colour (0x800000nn).
std::optional<std::uint32_t> ColourValue(std::string_view text);
// The colour of `text`, or that of `fallback` when `text` makes no sense.
std::uint32_t ColourOr(std::string_view text, std::string_view fallback);
std::string DecimalColour(std::uint32_t value);

// A font size text: a decimal number from 1 to 999 (fractions allowed);
// nothing when it makes no sense.
std::optional<double> FontSizeValue(std::string_view text);
// "10", "10.5": the decimal text of a size.
std::string SizeText(double points);
bool StyleOn(std::string_view text);  // "True", whatever the case, blanks around ignored

// The look of one font, read from a header with the defaults standing in
// for what makes no sense.
struct FontLook {
    std::string name;
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontLook&) const = default;
};
FontLook FontLookOf(const FontChoice& font, FontItem item);
FontLook HeaderFontLook(const DiaryHeader& header, FontItem item);
// The pair of colours of an item read from a header, with the item's
// defaults for fields that make no sense: {background, text}.
std::array<std::uint32_t, 2> HeaderColours(const DiaryHeader& header, ColourItem item);
// One colour field of a header, its default standing in when it makes no
// sense (so that a damaged field never gives black text on black paper).
std::uint32_t HeaderColour(const DiaryHeader& header, FieldPos colourField);

}  // namespace core
