#pragma once

#include <string>
#include <string_view>

#include "platform/file_errors.h"
#include "platform/messages.h"

// Every text, title and caption of the spelling checker: the word lists, the
// check dialog and the look-up list. Kept verbatim, odd spellings included.
namespace core::spelling_text {

inline constexpr std::string_view kMainListName = "words.qms";
inline constexpr std::string_view kLearnedListName = "wlearn.qms";

// Word lists.
inline constexpr std::string_view kMainListMissingTitle = "Can't Find Database";
inline constexpr std::string_view kMainListMissing =
    "Can't find database 'words.qms'. This file must be in the same directory as 'Quillmark'.  "
    "Please correct this problem.";
inline constexpr std::string_view kOpenFailed =
    "An unexpected error has occured while trying to initialize spelling checker. Make sure the "
    "file 'words.qms' is in the same directory as Quillmark.";
inline constexpr std::string_view kIndexFailed =
    "An unexpected error has occured while reindexing databases.";
inline constexpr std::string_view kCreateFailed =
    "An unexpected error has occured while trying to create wlearn.qms file.";
inline constexpr std::string_view kSearchFailed =
    "An unexpected error has occured while accessing the word list database.";
inline constexpr std::string_view kLearnFailed =
    "An unexpected error has occured while accessing 'wlearn.qms' learned words database.";

// Check dialog.
inline constexpr std::string_view kCheckTitle = "Check Spelling";
inline constexpr std::string_view kChecking = "Checking...";
inline constexpr std::string_view kFinished = "Finished checking.";
inline constexpr std::string_view kScanFailed =
    "An unexpected error has occured while analyzing text.";
inline constexpr std::string_view kNothingChangedTitle = "Nothing Changed";
inline constexpr std::string_view kNothingChanged = "You didn't change anything.";
inline constexpr std::string_view kTooLongTitle = "Too Long";
inline constexpr std::string_view kTooLong =
    "Quillmark will only memorize words 33 characters or less in length. Sorry.";
inline constexpr std::string_view kUseButtonsTitle = "Use Buttons on right";
inline constexpr std::string_view kUseButtonsKey =
    "You cannot modify text directly or use the keyboard while a misspelling is highlighted.  To "
    "use keyboard, press 'TAB' to move cursor, then use keyboard.  Please use the buttons to the "
    "right to modify your text.  (See 'Help' for assistance if necessary.)";
inline constexpr std::string_view kUseButtonsMouse =
    "You cannot modify text directly. Please use the buttons to the right. (See 'Help' for "
    "assistance if necessary.)";

// Look-up list.
inline constexpr std::string_view kSelectTitle = "Select from list";
inline constexpr std::string_view kCantFind = "Can't find:";
inline constexpr std::string_view kNoWordInQuestion = "No word in question.";
inline constexpr std::string_view kSelectHint =
    "Change word above and press 'Enter' or double-click a word on the list to refresh list.";

// The command-line tool's own refusal of a word the scan could never
// produce: the learned list holds only runs of the letters a to z.
inline constexpr std::string_view kNotAWordTitle = "Not A Word";
inline constexpr std::string_view kNotAWord = "Only a word of the letters a to z can be learned.";

inline platform::Message Note(std::string_view text, std::string_view title) {
    return {std::string(text), std::string(title), platform::Icon::Information,
            platform::Buttons::Ok};
}
inline platform::Message Warning(std::string_view text, std::string_view title) {
    return {std::string(text), std::string(title), platform::Icon::Exclamation,
            platform::Buttons::Ok};
}
// "Error" and the number with its leading blank ("Error 53"): the title of
// the failure to open the lists, one blank shorter than the others.
inline platform::Message OpenFailedMessage(platform::FileError error) {
    return {std::string(kOpenFailed), "Error " + std::to_string(platform::ErrorNumber(error)),
            platform::Icon::Critical, platform::Buttons::Ok};
}

}  // namespace core::spelling_text
