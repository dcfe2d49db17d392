#pragma once

#include <string>
#include <string_view>

#include "core/common/message_text.h"
#include "platform/file_errors.h"
#include "platform/messages.h"

// Every message text and title of start-up, opening, closing and creating a
// diary, and of the backup copies. Kept verbatim, odd spellings included:
// users and their scripts know these words.
namespace core::shellmsg {

using core::Box;
using core::Text;
inline platform::Message Box(std::string_view text, std::string title, platform::Icon icon) {
    return platform::Message{std::string(text), std::move(title), icon, platform::Buttons::Ok};
}

// Start-up.
inline constexpr Text kFatalStartUp{
    "An expected error has occured while trying to initialize Quillmark.  Please correct this "
    "problem then restart Quillmark.",
    "Fatal Disk/File Access Error", platform::Icon::Critical};

// A command stopped by an error nobody foresaw (an exception out of a window).
inline constexpr Text kCommandStopped{
    "An unexpected error has occured. The command you chose was stopped before it was done.",
    "Unexpected Error", platform::Icon::Critical};

// Open dialog and password prompt.
inline constexpr Text kAlreadyOpen{"That diary is already open, please choose another.",
                                   "Already Open", platform::Icon::Information};
inline constexpr Text kIncorrectPassword{"Incorrect Password. Access Denied.", "Invalid Password",
                                         platform::Icon::Critical};
inline constexpr std::string_view kPasswordCaptionTail =
    "'s Diary is Password Protected. Please enter your password now:";
inline constexpr std::string_view kPasswordCaptionImport =
    "This Exported Entries file is password protected. Please enter password now.";

// Open flow.
inline constexpr Text kCannotOpen{
    "An unexpected error has occured while trying to open your diary file. File may be "
    "corrupted. (Make sure that you've not made it a 'Read Only' file.",
    "Cannot Open", platform::Icon::Critical};
inline constexpr std::string_view kClockTitle = "Computer's Clock Incorrect";
// The clock message, in pieces around the two dates.
inline constexpr std::string_view kClockPart1 = "Your computer's system date is ";
inline constexpr std::string_view kClockPart2 = ". The last date in your diary is ";
inline constexpr std::string_view kClockPart3 =
    ".\r\n\r\nBecause the last date in your diary is later than today's date, (according to "
    "your computer), Quillmark will not create a new entry date in your diary.";
inline std::string ClockIncorrectText(std::string_view today, std::string_view newest) {
    std::string s(kClockPart1);
    s.append(today).append(kClockPart2).append(newest).append(kClockPart3);
    return s;
}

// AppendTodayEntry.
inline constexpr Text kNewDateDiskFull{
    "You are out of disk space; cannot create new entry date. Make room on your disk.",
    "Cannot Create New Date", platform::Icon::Critical};
inline constexpr std::string_view kNewDateOther =
    "An unexpected error has occured while creating a new entry date in your diary. File may "
    "be corrupted.";

// Creating a diary.
inline constexpr Text kNameInvalid{"Please enter a valid name.", "Name Invalid",
                                   platform::Icon::Information};
inline constexpr Text kNameInUse{
    "That name is already in use. Please enter a different or slighly modified name.",
    "Already In Use", platform::Icon::Information};
inline constexpr Text kPasswordMismatch{
    "Your password is not entered correctly, please re-enter it now.", "Password Incorrect",
    platform::Icon::Information};
inline constexpr Text kCreateDiskFull{failure_text::kOutOfSpaceTryAgain, "Cannot Create New Diary",
                                      platform::Icon::Critical};
inline constexpr std::string_view kCreateOther =
    "A File Access Error has occured while trying to create your diary.";
// The number reported when a name or password character cannot be enciphered.
// A character the header cipher cannot store at its place in a name or a
// password: the start, the character, the end.
inline constexpr std::string_view kTitleCharacterNotStorable = "Character Cannot Be Stored";
inline constexpr std::string_view kNameCharacterStart = "The character \"";
inline constexpr std::string_view kNameCharacterEnd =
    "\" cannot be stored at its place in a diary's name. Please spell the name without it.";
inline constexpr std::string_view kPasswordCharacterEnd =
    "\" cannot be stored at its place in a password. Please choose another password.";
inline platform::Message CharacterNotStorable(char c, bool inPassword) {
    std::string text(kNameCharacterStart);
    text += c;
    text += inPassword ? kPasswordCharacterEnd : kNameCharacterEnd;
    return platform::Message{text, std::string(kTitleCharacterNotStorable),
                             platform::Icon::Exclamation, platform::Buttons::Ok};
}
inline constexpr platform::FileError kCipherError = platform::FileError::CannotCipher;

// Closing: the automatic backup copy.
inline constexpr Text kBackupOnClose{
    "Disk Access Error occured while trying to backup your diary file. Not backed-up.",
    "Error On Backup", platform::Icon::Critical};

}  // namespace core::shellmsg
