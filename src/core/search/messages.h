#pragma once

#include <string>
#include <string_view>

#include "core/common/message_text.h"
#include "platform/messages.h"

// Every text and title of the details dialog, the find dialog and the
// matches viewer, kept verbatim (odd spellings and double blanks included),
// so the windows, the command-line tool and the tests use the same words.
namespace core::search_messages {

using core::Box;
using core::Text;

// ---- Details dialog

inline constexpr std::string_view kDetailsTitle = "Details...";
inline constexpr std::string_view kBookmarkLabel = "Bookmark:";
inline constexpr std::string_view kKeywordsLabel = "Keywords:";
inline constexpr std::string_view kAddCaption = "&Add";
inline constexpr std::string_view kRemoveHint =
    "(Double-click on a keyword to remove it from the list.)";
inline constexpr std::string_view kEncryptedCheckCaption = "&Encrypted";
inline constexpr std::string_view kEncryptedLabel = "E&ncrypted";
// The Encrypted box of a sealed diary's entry, checked and not to be changed.
inline constexpr std::string_view kEncryptedSealedTip = "Every entry of a sealed diary is sealed.";
inline constexpr std::string_view kSaveCaption = "&Save";
inline constexpr std::string_view kCancelCaption = "&Cancel";

inline constexpr Text kTenKeywords{"Quillmark supported up to 10 key words per entry.",
                                   "Only 10 Key Words", platform::Icon::Exclamation};
inline constexpr Text kAlreadyKeyword{"That keyword is already in your list.", "Already A Keyword",
                                      platform::Icon::Information};
inline constexpr Text kEnterWordFirst{"You must enter a keyword first, then click 'Add'.",
                                      "Enter Word First", platform::Icon::Exclamation};

// Creating or rewriting the bookmark and keyword files.
inline constexpr Text kDetailsReadOnly{
    "A file needing to be updated has been marked as 'Read Only'. You must correct this problem. "
    "All files in Quillmark's directory MUST be updatable.",
    "File Attribute - 'Read Only' Error", platform::Icon::Critical};
inline constexpr Text kDetailsDiskFull{failure_text::kOutOfSpaceTryAgain,
                                       "Cannot Create Details Files", platform::Icon::Critical};
inline constexpr std::string_view kDetailsOther =
    "A File Access Error has occured while trying to create 'Details' files. Please correct "
    "situation";

// The entry's text holds characters that the diary's key cannot shift: the
// switch is not turned on, so that the entry is never lost to a failed save.
inline constexpr std::string_view kCannotEncipherTitle = "Cannot Encrypt Entry";
// `characters` each once, as SaveEntry's notice names them.
inline std::string CannotEncipherText(std::string_view characters) {
    std::string s = "This entry cannot be encrypted: this diary's key cannot encrypt the ";
    s.append(characters.size() == 1 ? "character " : "characters ");
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i > 0) s += ' ';
        s += characters[i];
    }
    s.append(". The entry stays stored as plain text; nothing was changed.");
    return s;
}

// A bookmark or keyword file that contradicts its own layout. The file is
// left exactly as it is; the entries themselves are not affected.
inline constexpr std::string_view kDamagedTitle = "Details File Damaged";
inline constexpr std::string_view kDamageCount =
    "its first record does not hold a count of items that fits the file";
inline constexpr std::string_view kDamageLength = "its length is not a whole number of records";
inline constexpr std::string_view kDamageNotADate = "an item does not begin with a valid date";
inline constexpr std::string_view kDamageOrder = "its items are not in ascending date order";
inline constexpr std::string_view kDamageUnreadable = "it cannot be read";
// A sealed item whose seal does not open is left out, never shown.
inline constexpr std::string_view kDamageUnopened =
    "an item's seal does not open: it was altered, moved from another date or copied from "
    "another diary";
inline constexpr std::string_view kDamageSealedUnopenable =
    "it is sealed, but the diary is not open with its password";
inline std::string DamagedText(std::string_view fileName, std::string_view what) {
    std::string s = "The file ";
    s.append(fileName);
    s.append(" is damaged: ");
    s.append(what);
    s.append(
        ". Your entries are not affected. Quillmark leaves this file as it is, so bookmarks and "
        "keywords cannot be changed until it is repaired, restored from a backup or removed.");
    return s;
}

// ---- Find dialog

inline constexpr std::string_view kFindTitle = "Find Entries";
inline constexpr std::string_view kFindTab = "Fi&nd";
inline constexpr std::string_view kGotoTab = "G&oto";
inline constexpr std::string_view kFindLabel = "Find:";
inline constexpr std::string_view kSearchDiaryCaption = "Search Entire Diary";
inline constexpr std::string_view kSearchDatesCaption = "Search Dates:";
inline constexpr std::string_view kFromLabel = "From:";
inline constexpr std::string_view kToLabel = "To:";
inline constexpr std::string_view kMatchCaseCaption = "Match Case";
inline constexpr std::string_view kKeywordSearchCaption = "Keyword search";
inline constexpr std::string_view kFindCaption = "&Find";
inline constexpr std::string_view kDateLabel = "Date:";
inline constexpr std::string_view kBookmarksLabel = "Bookmarks:";
inline constexpr std::string_view kGotoCaption = "&Goto";
inline constexpr std::string_view kSearchingCaption =
    "Quillmark is searching your diary, Please Wait...";
inline constexpr std::string_view kSearchingCancelCaption = "Cance&l";

// The refusal of a find in a diary of fewer than two entries is the entry
// window's (core/windows/messages.h: FindNeedsTwo), which its callers show.
inline constexpr Text kEnterSomethingToFind{
    "You must enter something to find first. Then press 'Enter'", "Enter Something To Find",
    platform::Icon::Information};
inline constexpr Text kEnterSomethingFirst{"Please enter a string to find, then click 'Find'.",
                                           "Enter Something First", platform::Icon::Information};
inline constexpr Text kInvalidDate{"Please enter a valid date.", "Invalid Date",
                                   platform::Icon::Exclamation};
inline constexpr std::string_view kInvalidDatesTitle = "Invalid Dates";
inline std::string InvalidRangeText(std::string_view first, std::string_view last) {
    std::string s = "Invalid date range. Please enter a range within this date range: ";
    s.append(first).append(" - ").append(last).append(".");
    return s;
}
inline constexpr Text kFindCanceled{"Find canceled at your request.", "Find Canceled",
                                    platform::Icon::Information};
inline constexpr Text kNoMatches{"No matches found.", "No Matches", platform::Icon::Information};
inline constexpr Text kGotoInvalid{
    "Please enter a valid date or select a bookmark, then click 'Goto'.", "Invalid Date",
    platform::Icon::Information};

// ---- Matches viewer

inline constexpr std::string_view kMatchesTitle = "Matches Found";
inline constexpr std::string_view kPrintCaption = "&Print";
inline constexpr std::string_view kDoneCaption = "&Done";
inline std::string MatchesTitle(std::size_t hits, bool keywordSearch, std::string_view typed) {
    std::string s(kMatchesTitle);
    s.append(" - ").append(std::to_string(hits));
    if (keywordSearch) s.append("  Keyword: ").append(typed);
    return s;
}
inline constexpr Text kCannotChange{"You can't modify entries here.", "Cannot Change",
                                    platform::Icon::Exclamation};

// ---- The figures of a diary (quillmark-cli stats)

inline constexpr std::string_view kStatsEntries = "Entries:";
inline constexpr std::string_view kStatsWords = "Words:";
inline constexpr std::string_view kStatsWritingDays = "Writing days per month:";
inline constexpr std::string_view kStatsLongestRun = "Longest run:";
inline std::string StatsRun(long days, std::string_view from, std::string_view to) {
    if (days == 0) return "none";
    return std::to_string(days) + (days == 1 ? " day" : " days") + " (" + std::string(from) +
           " to " + std::string(to) + ")";
}

}  // namespace core::search_messages
