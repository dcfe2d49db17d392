#pragma once

#include <string_view>

#include "core/common/message_text.h"

// Every text and title the storage routines show, in one place so that the
// windows, the command-line tool and the tests use the same words.
namespace core::storage_messages {

// What an interrupted export, import or conversion may leave in the storage
// directory (see leftovers.h).
inline constexpr std::string_view kExportScratchName = "dummyqmp.dmy";
inline constexpr std::string_view kImportTempName = "TmpDiary.tmp";
inline constexpr std::string_view kSwapName = "Rename.qmx";
// Learn's new list, written beside the learned list in the program
// directory; and the note, in the storage directory, of the scratch files
// made outside it (see scratch_journal.h).
inline constexpr std::string_view kLearnScratchName = "wlearn.tmp";
inline constexpr std::string_view kScratchJournalName = "Scratch.qmj";

// Titles that do not carry an error number.
inline constexpr std::string_view kTitleCannotExport = "Cannot Export";
inline constexpr std::string_view kTitleCannotAdjustDiary = "Cannot Adjust Diary";
inline constexpr std::string_view kTitleCantAdjust = "Can't Adjust";

// A full disk while writing the header or saving an entry.
inline constexpr Text kSaveDiskFull{failure_text::kOutOfSpaceReattempt, kTitleCannotExport,
                                    platform::Icon::Critical};
// A full disk while a diary is rewritten whole (sealing, unsealing).
inline constexpr Text kRewriteDiskFull{failure_text::kOutOfSpaceReattempt, kTitleCannotAdjustDiary,
                                       platform::Icon::Critical};

// WriteHeader.
inline constexpr std::string_view kWriteHeaderUnexpected =
    "An unexpected error has occured while accessing your diary file. File may be corrupted.";

// EntryCipher, both directions (error number 5).
inline constexpr std::string_view kEntryCipherFailed =
    "An unexpected error has occured while trying to Un-Encrypt your entry. Your diary file is "
    "probably corrupted.";
inline constexpr int kCipherErrorNumber = 5;
// Sealed diaries.
inline constexpr std::string_view kTitleSeal = "Sealed Diary";
inline constexpr std::string_view kSealFileDamaged =
    "The seal of this diary is missing or damaged: nothing was changed.";
inline constexpr std::string_view kSealReadFailed =
    "An unexpected error has occured while reading the seal of your diary.";
inline constexpr std::string_view kSealWriteFailed =
    "An unexpected error has occured while writing the seal of your diary.";
inline constexpr std::string_view kSealWrongPassword = "Incorrect Password. Access Denied.";
inline constexpr std::string_view kTitleSealWrongPassword = "Invalid Password";
inline constexpr std::string_view kSealOlderThanRemembered =
    "This diary is older than when it was last opened here.";
inline constexpr std::string_view kSealNeedsPassword =
    "Only a diary protected by a password can be sealed.";
inline constexpr std::string_view kAlreadySealed = "This diary is sealed already.";
inline constexpr std::string_view kNotSealed = "This diary is not sealed.";
inline constexpr std::string_view kSealTooLongStart = "The entry of ";
inline constexpr std::string_view kSealTooLongEnd = " is too long to be sealed: shorten it first.";
inline constexpr std::string_view kSealPadTooLong =
    "The scratchpad is too long to be sealed: a sealed diary's note holds at most 1407 "
    "characters. Shorten it first.";
inline constexpr std::string_view kUnsealPadCannotBeHeld =
    "The scratchpad holds what the classic form cannot: characters its key cannot encipher, or "
    "more than 2000 characters. Change the note first.";
inline constexpr std::string_view kSealDone = "Diary sealed.";
inline constexpr std::string_view kUnsealDone = "Diary unsealed.";
inline constexpr std::string_view kSealOutOfMemory =
    "There is not enough memory to derive the key from the password.";

// What a seal check finds (core/storage/seal_check.h).
inline constexpr std::string_view kCheckSealMissing = "the seal file is missing";
inline constexpr std::string_view kCheckSealUnreadable = "the seal file cannot be read: ";
inline constexpr std::string_view kCheckSealAltered =
    "the seal file was altered: its list of entries does not hold together";
inline constexpr std::string_view kCheckDataUnreadable = "the entries cannot be read";
inline constexpr std::string_view kCheckNotSealed = "stored without the seal";
inline constexpr std::string_view kCheckNotASealedText = "not a sealed text";
inline constexpr std::string_view kCheckDoesNotOpen =
    "altered, moved from another date or copied from another diary";
inline constexpr std::string_view kCheckNotListed =
    "not in the seal: added or copied behind the program's back";
inline constexpr std::string_view kCheckOtherVersion =
    "another version than the seal lists: put back from an older copy";
inline constexpr std::string_view kCheckOutOfPlace = "moved out of its place among the entries";
inline constexpr std::string_view kCheckItemOutOfPlace = "moved out of its place among the items";
inline constexpr std::string_view kCheckDetailsSealAltered =
    "its seal cannot be checked: the seal file was altered";
inline constexpr std::string_view kCheckRemoved = "removed, or the file was cut short";

// A sealed entry whose seal does not open (error number 5 as well).
inline constexpr std::string_view kSealedEntryDoesNotOpen =
    "This entry does not open with the diary's seal: it was altered, moved to another date or "
    "copied from another diary.";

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
inline constexpr Text kAdjustDiskFull{kAdjustOutOfDiskSpace, kTitleCannotAdjustDiary,
                                      platform::Icon::Critical};
inline constexpr Text kAdjustNotReady{kAdjustDiskNotReady, failure_text::kTitleDiskNotReady,
                                      platform::Icon::Critical};
inline constexpr std::string_view kAdjustUnexpected =
    "An unexpected error has occured while adjusting your diary file. File may be corrupted. (You "
    "last entry is currently on the clipboard.)";

// The label of the progress panel shown while the record length grows.
inline constexpr std::string_view kAdjustProgressLabel = "Adjusting Your Diary... Please Wait.";

}  // namespace core::storage_messages
