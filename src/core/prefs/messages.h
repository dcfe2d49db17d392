/*
 * Holds the fixed wording of the two dialogs as compile-time constants, with the table that ties
 * each date format shown to the pattern a header stores. Several arrays are matched by position
 * with the enums and field tables of the preferences code, so their order matters as much as their
 * words. InvalidFile joins text, title, icon and button into one message.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/messages.h"

// Texts of the preferences dialog and of the entry graphic dialog: titles,
// captions, the date formats offered and the defaults that Restore Defaults
// puts back. Kept verbatim, odd spellings included.
namespace core::prefs_text {

inline constexpr std::string_view kPreferencesTitle = "Preferences";
inline constexpr std::string_view kSave = "        &Save";
inline constexpr std::string_view kCancel = "       &Cancel";
inline constexpr std::string_view kDefaults = "&Restore Defaults";

inline constexpr std::array<std::string_view, 4> kTabs = {"C&olors", "&Fonts", "Se&ttings",
                                                          "Diar&y"};
// Counted from zero in kTabs, 2 is the Settings tab.
inline constexpr int kOpeningTab = 2;

// These stand in the order of kSwitchFields in preferences.cpp, which is also the order of
// Preferences::switches. Moving a caption without its field would put the wrong label on a switch.
inline constexpr std::array<std::string_view, 8> kSwitchCaptions = {
    "Auto-Backup On E&xit",
    "Auto-Spel&l Check Entry On Exit",
    "Sa&ve Screen Settings On Exit",
    "Auto-Show Notes At Startu&p",
    "Allo&w Changable Entries",
    "Pro&mpt Before Saving Changes",
    "Encrypt& Entries",
    "Verify System Date At Startup"};

inline constexpr std::string_view kChangableItems = "Changable Items:";
// Same order as the ColourItem enum.
inline constexpr std::array<std::string_view, 4> kColourChoices = {
    "&Entry Paper Colors", "&Unchangable Entry Paper Colors", "&Date Colors", "&Bookmark Colors"};
inline constexpr std::string_view kBackgroundColor = "Background Color:";
inline constexpr std::string_view kTextColor = "Text Color:";
inline constexpr std::string_view kSample = "Sample";
inline constexpr std::string_view kEllipsis = "...";

// Same order as the FontItem enum.
inline constexpr std::array<std::string_view, 3> kFontChoices = {"E&ntry Font", "D&ate Font",
                                                                 "Bookmar&k Font"};
inline constexpr std::string_view kFontLabel = "Font:";
inline constexpr std::string_view kSizeLabel = "Size";
inline constexpr std::string_view kBoldLabel = "Bold";
inline constexpr std::string_view kItalicLabel = "Italic";
// A mark to show, not a value to store: StyleOn accepts only "True", so "X" kept in a FontChoice
// would read as off.
inline constexpr std::string_view kStyleOn = "X";
inline constexpr std::string_view kStyleOff = " ";

inline constexpr std::string_view kPersonalInformation = "Your Diary's Personal Information:";
inline constexpr std::string_view kNameLabel = "Name:";
inline constexpr std::string_view kPasswordLabel = "Password:";
inline constexpr std::string_view kDateFormatLabel = "Date Format:";
inline constexpr std::string_view kEntryGraphicLabel = "Entry graphic:";

// `display` is the sample the user sees; `pattern` is what the header stores and what
// DateFormatIndex compares.
struct DateFormatChoice {
    std::string_view display;
    std::string_view pattern;
};
// Preferences::dateFormat is an index into this table, so a new row shifts the meaning of the
// indexes after it. The last row shows its pattern in brackets because its sample alone would look
// the same as that of "m-d-yyyy".
inline constexpr std::array<DateFormatChoice, 9> kDateFormats = {{
    {"January 1, 2000", "mmmm d, yyyy"},
    {"Monday, January 1, 2000", "dddd, mmmm d, yyyy"},
    {"Mon, January 1, 2000", "ddd, mmmm d, yyyy"},
    {"Mon, Jan 1, 2000", "ddd, mmm d, yyyy"},
    {"Mon, 1-1-2000", "ddd, m-d-yyyy"},
    {"1-1-2000", "m-d-yyyy"},
    {"January, Monday 1, 2000", "mmmm, dddd d, yyyy"},
    {"Jan, Mon 1, 2000", "mmm, ddd d, yyyy"},
    {"1-1-2000 (d-m-yyyy)", "d-m-yyyy"},
}};
// The row "dddd, mmmm d, yyyy". SavePreferences also falls back on it when the stored pattern is
// too short, so its pattern has to be long enough for that test.
inline constexpr int kDefaultDateFormat = 1;

// Restore Defaults.
inline constexpr std::string_view kWhite = "&H00FFFFFF&";
inline constexpr std::string_view kBlack = "&H00000000&";
inline constexpr std::string_view kLightGrey = "&H00C0C0C0&";
// The digits after the first two are blue, green and red: 80, 00, 80 here. ColourValue must be
// able to read each of these defaults.
inline constexpr std::string_view kPurple = "&H00800080&";
inline constexpr std::string_view kDefaultFontName = "Arial";
inline constexpr std::string_view kDefaultGraphic = "Swirl.bmp";

// The entry graphic dialog.
inline constexpr std::string_view kSelectGraphicTitle = "Select Entry Graphic";
inline constexpr std::string_view kSelectGraphicText =
    "Select a graphic from the list to appear on your entry screen.  Click 'OK' to keep the one "
    "you like.";
inline constexpr std::string_view kGraphicOK = "           &OK";
// Shown as item 0 of GraphicChoices but not stored: ChosenGraphic returns an empty name for it.
inline constexpr std::string_view kNone = "None";
inline constexpr std::string_view kInvalidFileTitle = "Invalid File";
inline constexpr std::string_view kInvalidFile =
    "The file you've selected to view is not a valid '.bmp' file or is corrupted. This file will "
    "be removed from your 'preview' list.";

inline platform::Message InvalidFile() {
    return {std::string(kInvalidFile), std::string(kInvalidFileTitle), platform::Icon::Critical,
            platform::Buttons::Ok};
}

}  // namespace core::prefs_text
