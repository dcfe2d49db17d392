/*
 * Holds the wording of the entry window, the calendar, the scratchpad and the date change, and
 * builds platform::Message values from part of it. The constants are views of literals; the
 * functions copy them into owned strings and add title, icon and buttons, so a caller can show the
 * result as it is. Texts that surround a directory, a character, a file name or a date are cut
 * into Before, Middle and After pieces. GraphicMissing and DateQuestion join theirs here, while
 * the scratchpad's are joined in scratchpad.cpp, so the quotes, brackets and blanks at the edges
 * of a piece have to match its neighbours.
 */
#pragma once

#include <string>
#include <string_view>

#include "core/common/message_text.h"
#include "platform/messages.h"

// Texts and titles of the entry window and the calendar.
namespace core::windows_text {

// One title for two refusals: typing into a past entry and changing a permanent one. A new wording
// shows in both boxes.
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
// The opening quote ends this piece and the closing quote starts the next, so the directory is put
// between them without quotes of its own.
inline constexpr std::string_view kGraphicMissingBefore =
    "The margin graphic that you've selected for your diary is not in this directory: '";
inline constexpr std::string_view kGraphicMissingAfter = "' or is corrupted. No graphic selected.";

inline constexpr std::string_view kAdjustCaption = "Adjusting Your Diary... Please Wait.";
// Starts with the apostrophe and no blank, so it has to be joined straight onto the name before
// it.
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
// Offers Yes and No without Cancel, so the answer decides between saving and not saving; there is
// no third way out for a caller to handle.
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
// The directory goes in exactly as given: "C:/Q" reads "... is not in this directory: 'C:/Q' or is
// corrupted. No graphic selected."
inline platform::Message GraphicMissing(const std::string& programDir) {
    return {std::string(kGraphicMissingBefore) + programDir + std::string(kGraphicMissingAfter),
            std::string(kGraphicMissingTitle), platform::Icon::Exclamation, platform::Buttons::Ok};
}

}  // namespace core::windows_text

// Texts of the scratchpad and of changing the computer's date.
namespace core::windows_text {

inline constexpr std::string_view kScratchpadTitle = "Scratchpad";

inline constexpr std::string_view kPadCharacterTitle = "Invalid Character";
// The character, then its Unicode number, go between these.
inline constexpr std::string_view kPadCharacterBefore =
    "Your scratchpad cannot store the character \"";
// Closes the quote around the character and opens the bracket that kPadCharacterAfter closes. For
// an e with an acute accent the middle of the message shows the letter in quotes and then
// (U+00E9).
inline constexpr std::string_view kPadCharacterMiddle = "\" (";
inline constexpr std::string_view kPadCharacterAfter =
    ") at this place: your diary's key cannot encipher it there, and the scratchpad is always "
    "enciphered. Please type it differently.";
inline constexpr std::string_view kPadTooLongTitle = "Note Too Long";
// The 2000 is written out in the text, so it has to change together with kScratchpadChars, the
// limit CheckPadNote compares with.
inline constexpr std::string_view kPadTooLong =
    "The note is too long: the scratchpad holds at most 2000 characters.";
// A static_assert in scratchpad.cpp stops the build when kMaxSealedPadNote is no longer the 1407
// named here.
inline constexpr std::string_view kSealedPadTooLong =
    "The note is too long: the scratchpad of a sealed diary holds at most 1407 characters.";
inline constexpr std::string_view kPadTitle = "Scratchpad";
// Used for a failed read and also when a damaged file cannot be renamed out of the way.
inline constexpr std::string_view kPadReadFailed = "Your scratchpad could not be read.";
inline constexpr std::string_view kPadWriteFailed =
    "Your scratchpad could not be saved. The file keeps the note of the last closing.";
// A Text with its own title and icon, unlike the plain views around it, because it fills the
// disk-full place of a FailureTexts.
inline constexpr Text kPadDiskFull{"You are out of disk space. Your scratchpad could not be saved.",
                                   failure_text::kTitleDiskFull, platform::Icon::Critical};
inline constexpr std::string_view kPadDamagedTitle = "Scratchpad Damaged";
// The scratchpad file's name, then the name it was kept under, go between these.
inline constexpr std::string_view kPadDamagedBefore = "Your scratchpad file \"";
inline constexpr std::string_view kPadDamagedMiddle =
    "\" is damaged and cannot be read. It has been kept as \"";
inline constexpr std::string_view kPadDamagedAfter = "\", and your scratchpad starts empty.";
// The other ending for kPadDamagedBefore: it closes the sentence after the file name, for a file
// that stays where it is. Middle and After serve the file that was renamed.
inline constexpr std::string_view kPadDamagedCli = "\" is damaged and cannot be read.";
// Added behind the whole file name, extension included: "x.qmp" is kept as "x.qmp.damaged".
inline constexpr std::string_view kPadKeptSuffix = ".damaged";

inline constexpr std::string_view kSureTitle = "Are You Sure?";
inline constexpr std::string_view kSureBefore =
    "You are about to change your computer's date from ";
inline constexpr std::string_view kSureMiddle = " to ";
// Two CR LF pairs put an empty line between the statement and the question.
inline constexpr std::string_view kSureAfter = ".\r\n\r\nAre you sure?";
inline constexpr std::string_view kNothingChanged = "Nothing changed.";
inline constexpr std::string_view kDateNotSetTitle = "Date Not Set";
// Why the system did not set the date (ours: the classic program had none).
inline constexpr std::string_view kDateRefused =
    "Your computer's date was not changed: the system did not allow it. Changing the date needs "
    "an administrator's permission.";
inline constexpr std::string_view kDateAutomatic =
    "Your computer's date was not changed: it is set automatically from the network (automatic "
    "time synchronisation is on). Turn that off in your system's date and time settings to set "
    "the date yourself.";
inline constexpr std::string_view kDateNoService =
    "Your computer's date was not changed: this system offers no date service that Quillmark can "
    "ask (systemd's time service, timedatectl, was not found).";
// Also the text DateRefusalMessage starts from, so it is what a result without a wording of its
// own shows.
inline constexpr std::string_view kDateFailed =
    "Your computer's date was not changed: the system's date service reported a failure.";

// Both dates are plain strings, so swapping them would compile and ask the reverse question:
// today's date comes first, the picked one second. They appear as given; the caller chooses the
// format.
inline platform::Message DateQuestion(const std::string& today, const std::string& picked) {
    return {std::string(kSureBefore) + today + std::string(kSureMiddle) + picked +
                std::string(kSureAfter),
            std::string(kSureTitle), platform::Icon::Information, platform::Buttons::YesNo};
}
inline platform::Message NothingChanged() {
    return {std::string(kNothingChanged), std::string(kDateNotSetTitle),
            platform::Icon::Information, platform::Buttons::Ok};
}

}  // namespace core::windows_text
