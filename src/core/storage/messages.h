#pragma once

#include <string_view>

// Every text and title the storage routines show, in one place so that the
// windows, the command-line tool and the tests use the same words.
namespace core::storage_messages {

// What an interrupted export, import or conversion may leave in the storage
// directory (see leftovers.h).
inline constexpr std::string_view kExportScratchName = "dummyqmp.dmy";
inline constexpr std::string_view kImportTempName = "TmpDiary.tmp";
inline constexpr std::string_view kSwapName = "Rename.qmx";

// Titles that do not carry an error number.
inline constexpr std::string_view kTitleCannotExport = "Cannot Export";
inline constexpr std::string_view kTitleDiskNotReady = "Disk Not Ready";
inline constexpr std::string_view kTitleCannotAdjustDiary = "Cannot Adjust Diary";
inline constexpr std::string_view kTitleCantAdjust = "Can't Adjust";

// Shared by WriteHeader and SaveEntry.
inline constexpr std::string_view kOutOfDiskSpace =
    "You are out of disk space. Make room on your disk and reattempt this procedure.";
inline constexpr std::string_view kDiskNotReady =
    "Disk not ready. Please correct problem, then try again.";

// WriteHeader.
inline constexpr std::string_view kWriteHeaderUnexpected =
    "An unexpected error has occured while accessing your diary file. File may be corrupted.";

// EntryCipher, both directions (error number 5).
inline constexpr std::string_view kEntryCipherFailed =
    "An unexpected error has occured while trying to Un-Encrypt your entry. Your diary file is "
    "probably corrupted.";
inline constexpr int kCipherErrorNumber = 5;

// An entry stored unenciphered because the key cannot shift some of its
// characters: the start, "character"/"characters" and the names, the end.
inline constexpr std::string_view kTitleStoredUnencrypted = "Entry Saved Without Encryption";
inline constexpr std::string_view kStoredUnencryptedStart =
    "Your entry has been saved, but without encryption: this diary's key cannot encrypt the ";
inline constexpr std::string_view kStoredUnencryptedOne = "character ";
inline constexpr std::string_view kStoredUnencryptedMany = "characters ";
inline constexpr std::string_view kStoredUnencryptedEnd =
    ". The entry is stored as plain text in your diary file.";

// ReadEntry.
inline constexpr std::string_view kReadEntryUnexpected =
    "An unexpected error has occured while trying to access your diary. Your diary may be "
    "corrupted.";

// ReadRecordRaw (two blanks after "file.").
inline constexpr std::string_view kReadRecordRawUnexpected =
    "An unexpected error has occured while trying to access your diary file.  File may be "
    "corrupted.";

// SaveEntry.
inline constexpr std::string_view kSaveEntryUnexpected =
    "An unexpected error has occured while accessing your diary file. Check your hard drive "
    "space. File may be corrupted.";

// GrowRecordLength.
inline constexpr std::string_view kAdjustRefused =
    "Diary already configured to the proposed setting. Can't adjust.";
inline constexpr std::string_view kAdjustOutOfDiskSpace =
    "You are out of disk space your entry cannot be saved. Make room on your disk. (You last "
    "entry is currently on the clipboard.)";
inline constexpr std::string_view kAdjustDiskNotReady =
    "Disk not ready. Please correct problem. (You last entry is currently on the clipboard.)";
inline constexpr std::string_view kAdjustUnexpected =
    "An unexpected error has occured while adjusting your diary file. File may be corrupted. (You "
    "last entry is currently on the clipboard.)";

// The label of the progress panel shown while the record length grows.
inline constexpr std::string_view kAdjustProgressLabel = "Adjusting Your Diary... Please Wait.";

}  // namespace core::storage_messages
