#pragma once

#include <string>
#include <string_view>

#include "platform/messages.h"

// Texts and titles of the entry window and the calendar.
namespace core::windows_text {

inline constexpr std::string_view kPermanentEntryTitle = "Permanent Entry";
inline constexpr std::string_view kPastEntryTyped =
    "Quillmark will not allow you to change past entries.";
inline constexpr std::string_view kPermanentEntryChanged =
    "Quillmark will not allow you to change a permanent entry.";

inline constexpr std::string_view kSaveTitle = "Save?";
inline constexpr std::string_view kSaveQuestion =
    "You've made changes to your current entry. Save those changes?";

inline constexpr std::string_view kInvalidEntryTitle = "Invalid Entry";
inline constexpr std::string_view kSpellCheckTooShort =
    "You must be viewing a completed entry to spell check it.";

inline constexpr std::string_view kFindNeedsTwoTitle = "Must Have More Than One";
inline constexpr std::string_view kFindNeedsTwo =
    "You must have more than one entry in your diary to perform a find.";

inline constexpr std::string_view kGraphicMissingTitle = "Graphic Not In Directory";
inline constexpr std::string_view kGraphicMissingBefore =
    "The margin graphic that you've selected for your diary is not in this directory: '";
inline constexpr std::string_view kGraphicMissingAfter = "' or is corrupted. No graphic selected.";

inline constexpr std::string_view kAdjustCaption = "Adjusting Your Diary... Please Wait.";
inline constexpr std::string_view kCaptionSuffix = "'s Diary";
inline constexpr std::string_view kHelpFile = "QMarker2.hlp";
// The main window's title while a diary is open: the program's name and
// the entry window's caption in brackets.
inline constexpr const char* kAppCaptionText = "Quillmark";
inline constexpr const char* kMainCaptionWithDiary = "%1 - [%2]";
inline constexpr std::string_view kCancel = "Cancel";

inline platform::Message PastEntryTyped() {
    return {std::string(kPastEntryTyped), std::string(kPermanentEntryTitle),
            platform::Icon::Exclamation, platform::Buttons::Ok};
}
inline platform::Message PermanentEntryChanged() {
    return {std::string(kPermanentEntryChanged), std::string(kPermanentEntryTitle),
            platform::Icon::Exclamation, platform::Buttons::Ok};
}
inline platform::Message SaveQuestion() {
    return {std::string(kSaveQuestion), std::string(kSaveTitle), platform::Icon::Question,
            platform::Buttons::YesNo};
}
inline platform::Message SpellCheckTooShort() {
    return {std::string(kSpellCheckTooShort), std::string(kInvalidEntryTitle),
            platform::Icon::Information, platform::Buttons::Ok};
}
inline platform::Message FindNeedsTwo() {
    return {std::string(kFindNeedsTwo), std::string(kFindNeedsTwoTitle),
            platform::Icon::Information, platform::Buttons::Ok};
}
inline platform::Message GraphicMissing(const std::string& programDir) {
    return {std::string(kGraphicMissingBefore) + programDir + std::string(kGraphicMissingAfter),
            std::string(kGraphicMissingTitle), platform::Icon::Exclamation, platform::Buttons::Ok};
}

}  // namespace core::windows_text
