#pragma once

// Captions, titles and messages of the start-up window, the main window and
// its dialogs, kept together so tests compare them literally. The core's own
// messages (start-up, creation, the open dialog, the password prompt,
// opening, closing) live in core/shell/messages.h.

namespace ui::texts {

inline constexpr const char* kAppCaption = "Quillmark";
inline constexpr const char* kNoDiaryInUse = "No Diary In Use";

// The open dialog.
inline constexpr const char* kOpenTitle = "Open A Diary";
inline constexpr const char* kOpenLabel = "Choose your name from the list:";
inline constexpr const char* kOpenButton = "Open";

// The password prompt.
inline constexpr const char* kPasswordTitle = "Password Protected";
inline constexpr const char* kPasswordOkButton = "OK";

// The new-diary dialog.
inline constexpr const char* kCreateTitle = "Create A New Diary";
inline constexpr const char* kCreateNameLabel = "Please enter your name:";
inline constexpr const char* kCreatePasswordLabel = "Enter a password:";
inline constexpr const char* kCreatePasswordAgainLabel = "Enter password again:";
inline constexpr const char* kCreateButton = "Ma&ke Diary";
inline constexpr const char* kCancelButton = "Cancel";
// A character the diary's code page cannot hold is never dropped silently.
inline constexpr const char* kBadCharacterText =
    "Quillmark cannot store the character %1. Please type it differently.";
inline constexpr const char* kBadCharacterTitle = "Invalid Character";

// The welcome dialog.
inline constexpr const char* kWelcomeTitle = "Welcome to Quillmark!";
inline constexpr const char* kWelcomeHeading = "Welcome to Quillmark 2.0";
inline constexpr const char* kWelcomeFor = "for Windows95";
inline constexpr const char* kWelcomeBody =
    "Because this is your first time using Quillmark, or because you haven't yet created a "
    "diary, you will automatically be prompted to enter the required information to setup your "
    "first diary.";
inline constexpr const char* kWelcomeHelp =
    "Detailed on-line help is provided if you need assistance, simply press the F1 key on your "
    "keyboard.";
inline constexpr const char* kWelcomeEnjoy = "Enjoy!";
inline constexpr const char* kWelcomeClickOne = "Click one -->";
inline constexpr const char* kWelcomeCreate = "&Create New Diary";
inline constexpr const char* kWelcomeConvert = "Con&vert QM1.0 Diary";
inline constexpr const char* kWelcomeCancel = "Cance&l";

// About box and diary list.
inline constexpr const char* kAboutTitle = "About Quillmark";
inline constexpr const char* kAboutPanel = "Quillmark 2.0 for Windows95";
inline constexpr const char* kAboutCredits =
    "A personal diary for everyone who shares the computer.";
inline constexpr const char* kInfoButton = "&Info";
// The OK button of the About box and of the diary list.
inline constexpr const char* kOkButton = "&OK";
inline constexpr const char* kInfoTitle = "Information";
inline constexpr const char* kInfoLabel =
    "The following is a list of all diary files and who they belong to:";
inline constexpr const char* kInfoHeading = "File                   Entries   User";
inline constexpr const char* kInfoDirectoryLabel = "These files are in the following directiory:";

}  // namespace ui::texts
