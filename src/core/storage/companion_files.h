#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/shared_state.h"
#include "core/storage/ciphers.h"
#include "core/storage/seal.h"
#include "platform/files.h"

namespace core {

enum class ListKind { Bookmarks, Keywords };

inline constexpr int kBookmarkRecordLength = 47;
inline constexpr int kKeywordRecordLength = 212;
inline constexpr int kScratchpadRecordLength = 2002;
inline constexpr int kScratchpadChars = 2000;
// A sealed diary's note is sealed into the same record, so it holds less.
inline constexpr std::size_t kMaxSealedPadNote =
    seal::LongestSealable(static_cast<std::size_t>(kScratchpadChars));
// What a sealed note is bound to in place of an entry's date.
inline constexpr std::string_view kSealedPadLabel = "scratchpad";

// A sealed diary's bookmark and keyword files keep the record structure (a
// count record, then one item per record in date order) in wider records:
// an item is its date, the sealed flag and the sealed text of the item's
// whole text field (35 or 200 characters, blank-padded, so that every item
// of a file seals to the same length). Layout: docs/formats/sealed-diary.md.
inline constexpr std::size_t kBookmarkTextChars = kBookmarkRecordLength - 12;
inline constexpr std::size_t kKeywordTextChars = kKeywordRecordLength - 12;
inline constexpr int kSealedBookmarkRecordLength =
    static_cast<int>(11 + seal::SealedChars(kBookmarkTextChars)) + 2;
inline constexpr int kSealedKeywordRecordLength =
    static_cast<int>(11 + seal::SealedChars(kKeywordTextChars)) + 2;
// What follows the count in record 1 of a sealed list file.
inline constexpr std::string_view kSealedListMark = " sealed";
// Bound with the date into a sealed item, so that an entry's text or the
// other file's item cannot stand in for it.
inline constexpr std::string_view kSealedBookmarkLabel = " bookmark";
inline constexpr std::string_view kSealedKeywordLabel = " keywords";

enum class ListForm { Classic, Sealed };

// Base name + ".qmb" / ".qmk" / ".qmp" for a data file name.
std::string CompanionName(const std::string& dataFileName, const std::string& extension);

// The record length of a list file of `kind` in `form`.
int ListRecordLength(ListKind kind, ListForm form);
// Whether the text of a list file's record 1 is a sealed file's: a count
// of five digits and the mark.
bool IsSealedCountRecord(std::string_view record);

// Reads a bookmark or keyword file into `items` (trimmed records 2..N, as
// stored: a sealed file's items are still sealed) and its form, told by its
// record 1. A missing file gives an empty classic list and None. A record 1
// whose count exceeds the records the file holds is Damaged.
platform::FileError ReadListFile(platform::FileSystem& files, const std::string& path,
                                 ListKind kind, std::vector<std::string>& items,
                                 ListForm* form = nullptr);
// The plain item ("mm-dd-yyyy" and the text) of a stored sealed item, or
// nothing when its seal does not open: altered, moved from another date or
// file, or sealed by another diary.
std::optional<std::string> OpenListItem(const seal::SealKeys& keys, ListKind kind,
                                        std::string_view stored);
// The stored sealed item of a plain item: a fresh nonce at every call.
std::string SealListItem(const seal::SealKeys& keys, ListKind kind, std::string_view plain);

// Writes the list of plain items back (records 2.., then record 1), in a
// copy swapped in whole. Classic (`seal` null): the file is never shortened.
// Sealed with `seal`: each item sealed anew, and the file written afresh, so
// that nothing of an earlier list, plain or sealed, stays behind its items.
platform::FileError WriteListFile(platform::FileSystem& files, const std::string& path,
                                  ListKind kind, const std::vector<std::string>& items,
                                  const seal::SealKeys* seal = nullptr);
// Writes a complete new list file at `path` (no copy, no swap), flushed and
// closed: the copy a sealing or unsealing renames in later. `stored` gets
// the items as written.
platform::FileError WriteListFileCopy(platform::FileSystem& files, const std::string& path,
                                      ListKind kind, const std::vector<std::string>& items,
                                      const seal::SealKeys* seal,
                                      std::vector<std::string>* stored = nullptr);
// The stored form of each plain item: sealed with `seal` (a fresh nonce
// each), or cut to the classic record.
std::vector<std::string> StoredListItems(ListKind kind, const std::vector<std::string>& items,
                                         const seal::SealKeys* seal);
// Writes a complete new list file of `form` at `path` holding the `stored`
// items as they are, flushed and closed; removed again on a failure.
platform::FileError WriteStoredListCopy(platform::FileSystem& files, const std::string& path,
                                        ListKind kind, ListForm form,
                                        const std::vector<std::string>& stored);
// Reads the items of a list file as far as it holds whole records (at most
// the count of its record 1): what a file cut short still holds, for a
// check to name what it lost. The form as ReadListFile tells it.
platform::FileError ReadListFileAsFarAsItHolds(platform::FileSystem& files, const std::string& path,
                                               ListKind kind, std::vector<std::string>& items,
                                               ListForm& form);
// Creates a list file holding only record 1 ("00001" and blanks, sealed
// with `seal`: the sealed form's record 1) when missing.
platform::FileError CreateListFileIfMissing(platform::FileSystem& files, const std::string& path,
                                            ListKind kind, const seal::SealKeys* seal = nullptr);

// The scratchpad file at `path`, read (it must exist) and deciphered with
// `key`, or opened with `seal` when given. `ok` false: it does not.
platform::FileError ReadScratchpadAt(platform::FileSystem& files, const std::string& path,
                                     const EntryKeyValues& key, const seal::SealKeys* seal,
                                     std::string& text, bool& ok);
// Writes `text` trimmed as the note of the file at `path`, enciphered with
// `key`, or sealed with `seal` when given. Damaged, nothing written, when it
// cannot be enciphered or does not fit.
platform::FileError WriteScratchpadAt(platform::FileSystem& files, const std::string& path,
                                      const EntryKeyValues& key, const seal::SealKeys* seal,
                                      const std::string& text);

// The scratchpad of the open diary: created (2000 blanks) when missing,
// read and deciphered. No messages; deciphering failures give `ok` false.
platform::FileError ReadScratchpad(Session& session, std::string& text, bool& ok);
// Trims and enciphers `text` and writes it as record 1, blank-padded. A text
// the key cannot encipher (or longer than 2000 characters) is not written:
// Damaged, and the file keeps its note.
platform::FileError WriteScratchpad(Session& session, const std::string& text);

}  // namespace core
