/*
 * Holds the wording of the exchange dialogs as compile-time constants and helps turn it into
 * platform messages. A message without variable parts is a Text of wording, title and icon;
 * wording that needs a file name, a date or a count is built by a function instead. Plain strings
 * serve as labels, captions, titles, file names and the failure texts passed on to shared message
 * code. Everything is inline, so several source files can include the header without duplicate
 * definitions.
 */
#pragma once

#include <string>
#include <string_view>

#include "core/common/message_text.h"
#include "core/storage/messages.h"
#include "platform/messages.h"

// Every text, title and caption of exporting, importing and converting, in
// one place so that the dialogs, the command-line tool and the tests use the
// same words. Kept verbatim, odd spellings included.
namespace core::exchange_text {

using core::Box;
using core::Text;
// An overload beside core::Box for a message that needs its own choice of buttons. Wording and
// title are copied into strings, so the message does not depend on the constant.
inline platform::Message Box(const Text& t, platform::Buttons buttons) {
    return platform::Message{std::string(t.text), std::string(t.title), t.icon, buttons};
}

// File names of the exchange; those it may leave in the storage directory
// are named where the scan puts them right.
inline constexpr std::string_view kDefaultExportName = "Exported.qmx";
// This name and the next two are taken from the storage code and not spelled again, so that a file
// left behind is looked for under the name it was written with.
inline constexpr std::string_view kScratchName = storage_messages::kExportScratchName;
// Rebuild in import_entries.cpp appends this directly to the storage directory and renames the
// finished file over the diary.
inline constexpr std::string_view kImportTempName = storage_messages::kImportTempName;
inline constexpr std::string_view kSwapName = storage_messages::kSwapName;
// Also written out inside kGenInfoMissing and NotListedText, which do not follow a change made
// here.
inline constexpr std::string_view kGenInfoName = "GenInfo.qmr";
inline constexpr std::string_view kFloppyDrive = "A:";

// ---- The export dialog.
inline constexpr std::string_view kExportTitle = "Export Entries";
inline constexpr std::string_view kExportToLabel = "Export To:";
inline constexpr std::string_view kEntriesLabel = "Entries:";
inline constexpr std::string_view kFromLabel = "From:";
inline constexpr std::string_view kToLabel = "To:";
inline constexpr std::string_view kBrowseButton = "...";
inline constexpr std::string_view kExportEncrypted = "Export Encrypted";
inline constexpr std::string_view kPasswordProtect = "Password Protect";
inline constexpr std::string_view kExportAsText = "Export As ASCII Text";
// In a Windows caption an ampersand makes the next letter the access key: x here, which leaves C
// to "&Cancel".
inline constexpr std::string_view kExportButton = "E&xport";
inline constexpr std::string_view kCancelButton = "&Cancel";
inline constexpr std::string_view kExportingLabel =
    "Quillmark is Exporting Your Entries, Please Wait...";
// The access key is l, where kCancelButton has C.
inline constexpr std::string_view kExportingCancel = "Cance&l";
// Pairs of description and pattern separated by bars, a form used for Windows file dialogs; there
// are two pairs here. The order counts, as each pattern must follow its own description.
inline constexpr std::string_view kExportFilter =
    "All Files (*.*)|*.*|Exported Entries File (*.qmx)|*.qmx";

// The braces hold wording, title and icon in that order. Wording and title are both strings, so
// swapping them would still compile.
inline constexpr Text kAlreadyExported{
    "You've already exported entries up to the last entry date in your diary. You may be "
    "exporting entries that you've already exported.",
    "Already Exported", platform::Icon::Information};
inline constexpr Text kInvalidDate{"Invalid date. Please re-enter.", "Invalid Date",
                                   platform::Icon::Exclamation};
// Begins with a blank because the file name is put straight before it: "Exported.qmx already
// exists.  Overwrite?"
inline constexpr std::string_view kOverwriteTail = " already exists.  Overwrite?";
inline constexpr std::string_view kOverwriteTitle = "Overwrite?";
inline platform::Message OverwriteQuestion(std::string_view fileName) {
    return platform::Message{std::string(fileName) + std::string(kOverwriteTail),
                             std::string(kOverwriteTitle), platform::Icon::Question,
                             platform::Buttons::YesNo};
}
inline constexpr Text kCannotErase{
    "The file you are trying to overwrite cannot be erased. Please make sure that it is not a "
    "'Read Only' file.",
    "Cannot Export", platform::Icon::Critical};
inline constexpr std::string_view kInvalidRangeTitle = "Invalid Dates";
// The dates go in just as given, so the caller passes them in the form the user is to read.
inline platform::Message InvalidRange(std::string_view first, std::string_view last) {
    return platform::Message{"Please enter a valid date range. (Between " + std::string(first) +
                                 " and " + std::string(last) + ".",
                             std::string(kInvalidRangeTitle), platform::Icon::Exclamation,
                             platform::Buttons::Ok};
}
// Our own refusal: a target that is a diary's data file would be deleted by
// the overwrite.
inline constexpr Text kTargetIsDiary{
    "The file you have chosen is a diary's own data file. Please choose another name for the "
    "exported entries.",
    "Cannot Export", platform::Icon::Exclamation};
inline constexpr Text kInvalidFileName{"Invalid file name. Error.", "Invalid File Name",
                                       platform::Icon::Exclamation};
inline constexpr Text kExportDone{"Export Proceedure Successful.", "Complete",
                                  platform::Icon::Information};
inline constexpr Text kNothingExported{"Nothing exported.", "No Export",
                                       platform::Icon::Information};
inline constexpr Text kExportCanceled{"Export canceled at your request.", "Canceled",
                                      platform::Icon::Exclamation};

// Failures of an export, of an import and of a conversion.
inline constexpr Text kReadOnly{
    "A file needing to be updated has been marked as 'Read Only'. You must correct this "
    "problem. All files in Quillmark's directory MUST be updatable.",
    "File Attribute - 'Read Only' Error", platform::Icon::Critical};
// Bare wording with no title or icon, so it does not fit the Box above, which takes a Text.
inline constexpr std::string_view kExportAnalyse =
    "An error has occured while trying to analyze your diary file. Cannot export.";
// The wording is a shared out-of-space text; only title and icon are set here. The import and
// convert versions below use another shared text, kOutOfSpaceTryAgain.
inline constexpr Text kExportDiskFull{failure_text::kOutOfSpaceReattempt, "Cannot Export",
                                      platform::Icon::Critical};
inline constexpr std::string_view kExportOther =
    "An unexpected error has occured while trying to export your diary entries. Cannot export.";

// ---- The import dialog and the too-long list.
inline constexpr std::string_view kImportTitle = "Import Entries";
inline constexpr std::string_view kImportFromLabel = "Import from:";
inline constexpr std::string_view kImportEncrypted = "Import As Encrypted";
inline constexpr std::string_view kMergeDuplicates = "Merge Duplicate Dated Entries";
inline constexpr std::string_view kImportButton = "&Import";
inline constexpr std::string_view kImportingLabel =
    "Quillmark is Importing Your Entires, Please Wait...";
inline constexpr std::string_view kTooLongTitle = "Too Long";
// Goes with the dates in ImportMeasure::tooLong. Rebuild keeps the diary's entry for those dates
// and still imports the others.
inline constexpr std::string_view kTooLongLabel = "The following entry dates cannot be imported.";
// The text speaks of words, but Measure compares a length: the two stored records together may
// come to at most 32765 characters, the date and flag of each included.
inline constexpr std::string_view kTooLongExplained =
    "The resulting entry length, when merged with a present entry with the same date, would "
    "exceed the maximum number of words permitted per entry by Quillmark.";
inline constexpr std::string_view kContinueButton = "&Continue";

// ReadExportHeader refuses with this text when record 1 runs past the file, when its fields are
// malformed or out of range, or when the file is too short for the records it promises. Other file
// errors go through ImportFailureMessage.
inline constexpr Text kNotExportedFile{
    "The file you've selected is not a valid 'exported entries' Quillmark file. Cannot import.",
    "Invalid File", platform::Icon::Exclamation};
// Not a text of the original program: a file that is not there was called
// "not a valid Quillmark file" under a bare error number.
inline constexpr Text kImportFileMissing{
    "The file you've selected is not there. Check its name and folder, then try again. "
    "Nothing imported.",
    "File Not Found", platform::Icon::Exclamation};
// CheckImportPassword returns this as a refusal, so the caller can tell a wrong password from a
// file error.
inline constexpr Text kInvalidPassword{"Invalid Password. Access Denied", "Invalid Password",
                                       platform::Icon::Critical};
inline constexpr Text kImportCanceled{"Import canceled at your request. Nothing imported.",
                                      "Import Canceled", platform::Icon::Information};
inline constexpr Text kImportDone{"Import successful.", "Done", platform::Icon::Information};
// One of the three texts ImportFailureMessage hands to FileFailureMessage, together with the
// not-ready text and kImportOther.
inline constexpr Text kImportDiskFull{failure_text::kOutOfSpaceTryAgain, "Cannot Import",
                                      platform::Icon::Critical};
// Cipher errors and dates out of order also go through ImportFailureMessage, so this wording has
// to suit more than trouble with the disk.
inline constexpr std::string_view kImportOther =
    "A File Access Error has occured while trying to import your entries. File may not be a "
    "valid Quillmark file. Cannot import.";

// ---- The convert dialog.
inline constexpr std::string_view kConvertTitle = "Convert...";
inline constexpr std::string_view kFileToConvert = "File to convert:";
inline constexpr std::string_view kClickToSelect = "Click to select  v";
inline constexpr std::string_view kSelectTypeLabel = "Select convertion type:";
inline constexpr std::string_view kConvertType = "From QM1.0 to QM2.0";
// The access key is v, as kCancelButton already uses C.
inline constexpr std::string_view kConvertButton = "Con&vert";
inline constexpr std::string_view kConvertingLabel = "Converting diary file... Please wait.";
// The same pairs as in kExportFilter, with the *.qmu pattern in the second one.
inline constexpr std::string_view kConvertFilter =
    "All Files (*.*)|*.*|Quillmark 1.0 Diary File (*.qmu)|*.qmu";

inline constexpr Text kSelectFileFirst{
    "You must select a diary file to convert, then click 'Convert'.", "Select File First",
    platform::Icon::Information};
inline constexpr Text kOnlyVersion1{"Can only convert Quillmark 1.0 files to Quillmark 2.0 files.",
                                    "Cannot Convert", platform::Icon::Exclamation};
inline constexpr Text kSelectType{"Please select a file convertion type, then click 'Convert'.",
                                  "Select Convertion Type", platform::Icon::Exclamation};
inline constexpr Text kGenInfoMissing{
    "To convert your diary file, the file 'GenInfo.qmr' must be in the same directory as your "
    "diary file. Please correct this then try again.",
    "Cannot Convert", platform::Icon::Information};
inline constexpr std::string_view kNameInUseTitle = "Enter New Name";
// The wording ends in a colon and points to a name below, so it belongs above an input field. Only
// the string is returned; the caller places it.
inline std::string NameInUseQuestion(std::string_view name) {
    return "The name: " + std::string(name) +
           " is already in use. Please enter a different or slighly modified name below:";
}
// Ends without a blank, so whatever is appended joins "Converted" directly.
inline constexpr std::string_view kDefaultNamePrefix = "Default Name: Converted";
inline constexpr Text kConverted{"Convertion Successful.", "Complete", platform::Icon::Information};
inline constexpr Text kConvertDiskFull{failure_text::kOutOfSpaceTryAgain, "Cannot Convert",
                                       platform::Icon::Critical};
inline constexpr std::string_view kConvertOther =
    "A File Access Error has occured while trying to convert your diary. Cannot convert.";

// Refusals of our own where the old program had none.
inline std::string NotListedText(std::string_view fileName) {
    // Gives the wording only; title, icon and buttons are for the caller to add.
    return "The diary file '" + std::string(fileName) +
           "' is not listed in 'GenInfo.qmr', so its owner, password and size are not known. "
           "Cannot convert.";
}
inline constexpr std::string_view kCannotConvertTitle = "Cannot Convert";
// The 50 is part of the wording and does not follow the catalogue's limit by itself, so both have
// to be changed together.
inline constexpr Text kCatalogueFull{
    "Quillmark already holds 50 diaries, the most it can hold. Remove a diary before you "
    "convert another.",
    "Cannot Convert", platform::Icon::Exclamation};

// Entries the key cannot encipher are stored in plain text; the user is
// told how many and which characters stood in the way.
inline constexpr std::string_view kStoredPlainTitle = "Entries Stored Without Encryption";
inline platform::Message StoredPlainNotice(std::size_t count, std::string_view characters) {
    std::string names;
    // Takes each char as one whole character, so the list must be in a single-byte encoding, and
    // puts a blank between neighbours. At least one character is expected, as the sentence below
    // names them.
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i > 0) names += " ";
        names += characters[i];
    }
    // Two separate choices of plural: `count` decides "entry was" and "It is", the number of
    // characters decides "character". One entry with ~ and ^ gives "1 entry was stored without
    // encryption: the diary's key cannot encrypt the characters ~ ^. It is kept as plain text;
    // nothing was lost."
    std::string t =
        std::to_string(count) +
        (count == 1 ? std::string(" entry was") : std::string(" entries were")) +
        " stored without encryption: the diary's key cannot encrypt the " +
        (characters.size() == 1 ? std::string("character ") : std::string("characters ")) + names +
        ". " + (count == 1 ? std::string("It is") : std::string("They are")) +
        " kept as plain text; nothing was lost.";
    return platform::Message{t, std::string(kStoredPlainTitle), platform::Icon::Information,
                             platform::Buttons::Ok};
}

// The error number of a text the cipher cannot decipher or encipher.
inline constexpr int kCipherErrorNumber = 5;

}  // namespace core::exchange_text
