#pragma once

#include <string>
#include <string_view>

#include "core/common/message_text.h"
#include "platform/file_errors.h"
#include "platform/messages.h"

// Every text of the administration of diaries: changing name and password,
// removing a diary, moving the storage directory and the backup to a floppy
// disk. Captions and messages are kept verbatim, odd spellings and double
// blanks included: users and their scripts know these words.
namespace core::adminmsg {

using core::Box;
using core::Text;

// ---- Name and password

inline constexpr std::string_view kNamePasswordTitle = "Change Name/Password";
inline constexpr std::string_view kNamePasswordLabel =
    "Make any changes to your name and/or password below.";
inline constexpr std::string_view kYourName = "Your Name:";
inline constexpr std::string_view kNewPassword = "New Password:";
inline constexpr std::string_view kNewPasswordAgain = "New Password Again:";
inline constexpr std::string_view kSaveButton = "Save";
inline constexpr std::string_view kCancelButton = "Cancel";
// From the preferences, which store their values only when saved, a sealed
// diary's password is not changed: the File menu's Change Password does it.
inline constexpr Text kSealedPasswordKept{
    "This diary is sealed: its password is changed with Change Password on the File menu. "
    "Leave both password boxes empty to keep it.",
    "Sealed Diary", platform::Icon::Exclamation};

// The seal box of Change Password, and what sealing asks and shows.
inline constexpr std::string_view kSealThisDiary = "Seal this diary";
inline constexpr std::string_view kSealWarning =
    "A sealed diary opens only with its password: if you forget it, nobody can recover it. "
    "Earlier versions of the program cannot open a sealed diary. Capitals in the password do "
    "not matter.";
inline constexpr std::string_view kCurrentPassword = "Current Password:";
inline constexpr Text kCurrentPasswordNeeded{
    "Please type the diary's current password in Current Password: unsealing the diary or "
    "giving it a new password needs it.",
    "Current Password Needed", platform::Icon::Exclamation};
inline constexpr Text kSealNeedsPassword{
    "A sealed diary needs a password. Please type one in New Password and New Password Again.",
    "Password Needed", platform::Icon::Exclamation};
inline constexpr Text kSealQuestion{
    "Seal this diary now?\n\nIf you forget the password, nobody can open the diary again: a "
    "forgotten password cannot be recovered.\n\nEarlier versions of the program cannot open a "
    "sealed diary.",
    "Seal Diary?", platform::Icon::Question, platform::Buttons::YesNo};
inline constexpr std::string_view kSealingCaption = "Sealing your diary... Please wait.";
inline constexpr std::string_view kUnsealingCaption = "Unsealing your diary... Please wait.";
inline constexpr std::string_view kNewSealPasswordCaption =
    "Changing the password of your sealed diary... Please wait.";

inline constexpr Text kInvalidName{"Please enter a valid name.", "Invalid Name",
                                   platform::Icon::Exclamation};
// A name in use is refused with creation's own words (shellmsg::kNameInUse).
inline constexpr Text kPasswordEnteredIncorrectly{
    "Your new password is entered incorrectly. Please re-enter it now.", "Incorrectly Entered",
    platform::Icon::Exclamation};
// A character that the header cipher cannot shift at its place in the header
// is named rather than lost when the header is written.
inline constexpr std::string_view kCannotStoreCharacterTitle = "Invalid Character";
inline std::string CannotStoreCharacterText(char c) {
    return std::string("Quillmark cannot store the character \"") + c +
           "\" in your name or password. Please type it differently.";
}

// ---- Removing a diary

inline constexpr std::string_view kRemoveTitle = "Permanently Remove Diary";
inline constexpr std::string_view kRemoveWarning =
    "You are about to permanently remove your diary file from your hard drive.";
inline constexpr std::string_view kRemoveLabel =
    "Please verify your password below, then click 'Remove'.";
inline constexpr std::string_view kRemoveLabelNoPassword =
    "Click 'Remove' to permanently remove your diary file from your hard drive.";
inline constexpr std::string_view kRemoveButton = "Remove";

inline constexpr Text kInvalidRemovePassword{"Invalid Password. Cannot Remove Diary.",
                                             "Invalid Password", platform::Icon::Critical};
inline platform::Message RemoveQuestion(std::string_view ownerName) {
    return platform::Message{"Are you sure you want to PERMANENTLY remove " +
                                 std::string(ownerName) +
                                 "'s diary from your computer's hard drive?",
                             "Are You Sure?", platform::Icon::Question, platform::Buttons::YesNo};
}
inline constexpr std::string_view kRemoveFailed =
    "A Disk/File Access Error has occured while trying to remove your diary. Diary may not be "
    "removed.";
// "Disk Error " and the number with its leading blank: "Disk Error  75".
inline platform::Message RemoveFailedMessage(platform::FileError e) {
    return platform::Message{std::string(kRemoveFailed),
                             "Disk Error  " + std::to_string(platform::ErrorNumber(e)),
                             platform::Icon::Critical, platform::Buttons::Ok};
}

// ---- Storage directory

inline constexpr std::string_view kDirectoryTitle = "Current File Storage Directory";
inline constexpr std::string_view kDirectoryLabel =
    "This directory is where diary files are stored.";
inline constexpr std::string_view kDirectoryNote =
    "NOTE: Changing this directory will require restarting Quillmark.      ";
inline constexpr std::string_view kDirectoryBrowseButton = "...";
inline constexpr std::string_view kDirectorySaveButton = "Change/&Save";
inline constexpr std::string_view kDirectoryCancelButton = "&Cancel";

inline constexpr std::string_view kNewDirTitle = "Select New Directory";
inline constexpr std::string_view kNewDirLabel =
    "Select a new directory, then click 'Change' when ready.";
// The classic caption "&Change" shared Alt+C with "&Cancel"; the key moves to the h.
inline constexpr std::string_view kNewDirChangeButton = "C&hange";
inline constexpr std::string_view kNewDirCancelButton = "&Cancel";

inline constexpr Text kProceed{
    "Saving this change requires that you restart Quillmark and reopen your diary. Proceed?",
    "Proceed?", platform::Icon::Question, platform::Buttons::YesNo};
inline constexpr Text kMoveFilesNow{
    "Would you like Quillmark to move all diary files to the new directory?", "Move Files Now?",
    platform::Icon::Question, platform::Buttons::YesNo};
inline constexpr Text kMoveManually{
    "You will have to manually move all diary files to the new directory for Quillmark to "
    "recognize them.",
    "NOTE:", platform::Icon::Information, platform::Buttons::OkCancel};
inline constexpr Text kMoveDiskFull{"Your hard drive is full. Cannot copy files to new directory.",
                                    "Disk Full", platform::Icon::Critical};
inline constexpr Text kMoveFatal{
    "An unexpected error has occured while trying to change Quillmark's operating "
    "directory(s). You must restart Quillmark.",
    "Fatal Disk/File Access Error", platform::Icon::Critical};
inline constexpr Text kBrowserNotReady{"Disk not ready.", "Error", platform::Icon::Critical};
// Moving would replace another diary's files: refused before anything is
// copied.
inline constexpr std::string_view kNamesTakenTitle = "Files Already There";
inline std::string NamesTakenText(std::string_view names) {
    return "The new directory already holds diary files of the same names (" + std::string(names) +
           "). Nothing was moved. Move or rename those files first, or choose another directory.";
}
// The settings name a storage directory that is not there (a removed
// directory, a drive not mounted): this run uses another one.
inline constexpr std::string_view kStorageMissingTitle = "Storage Directory Not Found";
inline std::string StorageMissingText(std::string_view missing, std::string_view used) {
    return "The storage directory " + std::string(missing) + " cannot be found. Quillmark uses " +
           std::string(used) +
           " for now. Choose Directory... in the File menu to select another one.";
}

// ---- Backup to floppy

inline constexpr std::string_view kBackupTitle = "Backup To Floppy";
inline constexpr std::string_view kBackupLabel = "Insert disk into drive:";
inline constexpr std::string_view kBackupButton = "&Backup";
inline constexpr std::string_view kBackupCancelButton = "&Cancel";
// Beyond the floppy drives: any folder, through the directory chooser.
inline constexpr std::string_view kBackupFolderButton = "&Folder...";
inline constexpr std::string_view kBackupFolderTitle = "Backup To Folder";

inline constexpr Text kBackedUp{"Diary backed-up successfully.", "Backed-Up",
                                platform::Icon::Information};
inline constexpr Text kBackupDiskFull{"You are out of disk space. Cannot backup.",
                                      failure_text::kTitleDiskFull, platform::Icon::Exclamation};
inline constexpr std::string_view kBackupOther =
    "An unexpected error has occured while trying to backup your diary entries. Cannot backup.";

}  // namespace core::adminmsg
