#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/date.h"
#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/ciphers.h"
#include "core/storage/seal.h"
#include "platform/files.h"
#include "platform/progress.h"
#include "platform/settings_store.h"

namespace core {

inline constexpr std::size_t kMaxBookmarkChars = 35;
inline constexpr std::size_t kMaxKeywordChars = 20;
inline constexpr std::size_t kMaxKeywords = 10;
// The keyword slots of an item: ten of 20 characters after the date.
inline constexpr std::size_t kKeywordSlotChars = kMaxKeywords * kMaxKeywordChars;

// The bookmark and keyword lists of the open diary, one item per dated entry
// at most, each in ascending date order (docs/formats/companion-files.md):
// a bookmark item is the date "mm-dd-yyyy" and the bookmark text; a keyword
// item is the date and ten keyword slots of 20 characters. These are the
// entry window's hidden lists; every rule about their items lives here.
struct DetailLists {
    std::vector<std::string> bookmarks;
    std::vector<std::string> keywords;
    // Set when a file could not be read as laid out (the bookmark file's
    // fault first). Such a file is never written back: the lists are then
    // for reading only.
    std::optional<platform::Message> damage;
    // The keyword file's own fault, for what reads only the keywords.
    std::optional<platform::Message> keywordsDamage;
};

// The index of the item of `date` (compared as dates), -1 when there is none.
int ItemIndexOf(const std::vector<std::string>& list, std::string_view date);
// The bookmark text of an item (from character 11, trimmed).
std::string BookmarkOfItem(std::string_view item);
// The keywords of a keyword item in slot order: the 20-character pieces from
// character 11 on, trimmed; blank slots give nothing.
std::vector<std::string> KeywordsOfItem(std::string_view item);

// The details of one entry as the details dialog shows them.
struct EntryDetails {
    std::string bookmark;               // empty when none
    std::vector<std::string> keywords;  // in slot order
};
EntryDetails DetailsOf(const DetailLists& lists, std::string_view date);
// What DetailsOf gives for every date that has an item, in one pass: a
// reader of many entries that asked DetailsOf for each would go through the
// lists once per entry.
std::map<Date, EntryDetails> DetailsByDate(const DetailLists& lists);

// The dialog's Save on the lists: a blank bookmark removes the entry's
// item, any other replaces it or is inserted before the first later-dated
// item; likewise the keywords (an empty list removes the item). The texts
// are cut to what their boxes hold.
void StoreDetails(DetailLists& lists, std::string_view entryDate, std::string_view bookmark,
                  const std::vector<std::string>& keywords);
// What DetailsOf reads back after StoreDetails of `details`: the texts cut
// to what the items hold.
EntryDetails StoredDetails(const Date& date, const EntryDetails& details);
// StoreDetails of many dates in one pass, for lists in ascending date order
// with one item of a date at most (any undamaged pair): a bulk import that
// stored date by date would go through the lists once per date.
void StoreManyDetails(DetailLists& lists, const std::map<Date, EntryDetails>& changes);

// ---- the dialog's keyword list

// The keys a keyword may be typed with: codes 33 to 126 and Backspace (8).
bool IsKeywordKey(int code);

enum class KeywordRefusal { TenAlready = 1, AlreadyListed, Empty };

// Adds the trimmed `typed` to `keys`, kept in alphabetical order without
// regard to case. Refusals, in this order: ten keywords already, the same
// keyword already listed (trimmed, any case), an empty text.
Status AddKeyword(std::vector<std::string>& keys, std::string_view typed);

// ---- the companion files

// The bookmark (".qmb") and keyword (".qmk") files of a data file.
struct DetailFiles {
    std::string bookmarks;
    std::string keywords;
};
DetailFiles DetailFilesOf(const std::string& storageDir, const std::string& dataFileName);

// Reads both lists. A missing file is an empty list. A file that contradicts
// its layout (a count that does not fit the file, a length that is not a
// whole number of records, an item without a valid date, items out of date
// order) or that cannot be read sets `damage` to the message naming the file
// and the fault; the lists then hold what could be taken from the files
// (nothing from a file whose count cannot be trusted).
//
// A sealed diary's files are read with its keys `seal` (null for a classic
// diary): an item whose seal does not open is damage and left out, a sealed
// file without keys is damage; a classic file reads as it is unless the
// seal lists items of it. With the keys, the items must also be those the
// seal file lists, in its order and of its versions: anything else (an item
// removed, moved, put back from an older copy, a file cut short, a seal
// file that does not hold together) is damage naming the date.
DetailLists ReadDetailFiles(platform::FileSystem& files, const DetailFiles& paths,
                            const seal::SealKeys* seal);

// ReadDetailFiles for the open diary (state.OpenSlot).
DetailLists ReadOpenDiaryDetails(Session& session);

// Creates whichever of the two files is missing, holding only its count
// record. Failures: the details files' messages (read-only, not ready, disk
// full, "Error  n"); except for read-only, the file being created when the
// failure struck is deleted again.
// Sealed with `seal` (the sealed form's count record) when given.
Status CreateMissingDetailFiles(platform::FileSystem& files, const DetailFiles& paths,
                                const seal::SealKeys* seal);

// Writes both lists back, bookmark file first. With `seal` (a sealed
// diary's keys) each item is sealed and the seal file lists them, both
// files and the seal file put in place together (WriteSealedDetails in
// core/storage/seal_store.h; `settings` remembers the new chain head).
// Refused with the damage message when `lists.damage` is set (nothing
// written); failures as above, or the seal's message when it does not hold.
Status WriteDetailFiles(platform::FileSystem& files, const DetailFiles& paths,
                        const DetailLists& lists, const seal::SealKeys* seal,
                        platform::SettingsStore* settings = nullptr);

// ---- the entry's cipher flag

enum class CipherSwitchCode { CannotEncipher = 1 };

// Whether an entry of `text` may be given the cipher flag `enciphered`:
// refused (CannotEncipher, the characters named) when the text holds
// characters the key cannot shift.
Status CipherSwitchAllowed(bool enciphered, std::string_view text, const EntryKeyValues& key);

// Stores the entry on show (state.Shown.ShownRecord, EntryDate, with `text`)
// again with its cipher flag set to `enciphered`, through SaveEntry, and
// sets state.Shown.EntryEnciphered. Refused (nothing changed) when the text cannot
// be enciphered under the diary's key; otherwise SaveEntry's failures, or
// the failed header write that followed the saved record.
Status SwitchEntryCipher(Session& session, bool enciphered, const std::string& text,
                         platform::Progress& progress);

}  // namespace core
