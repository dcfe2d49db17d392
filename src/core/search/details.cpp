/*
 * Keeps the bookmark and the keywords of dated entries as text items, each a ten-character date
 * followed by its data, and moves them between the list files and memory. Reading checks each
 * file's layout and, for a sealed diary, compares the items with the seal file; a fault found
 * there is kept in the lists and makes WriteDetailFiles refuse them. Edits build whole items and
 * put them in by date, an empty item meaning removal, and lookups take the items apart again. The
 * last functions change an entry's cipher flag by saving the entry again.
 */
#include "core/search/details.h"

#include <algorithm>
#include <memory>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/search/messages.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/messages.h"
#include "core/storage/save_entry.h"
#include "core/storage/seal_check.h"
#include "core/storage/seal_store.h"

namespace core {

using platform::FileError;
namespace msg = search_messages;

namespace {

// The width of "mm-dd-yyyy". Positions given to Mid count from 1, so the data of an item starts at
// kDateChars + 1, character 11.
constexpr std::size_t kDateChars = 10;

// The one length rule of the dialog and the tool holds for a sealed diary
// too: its records are sized for the longest bookmark and ten keywords.
static_assert(kMaxBookmarkChars <= kBookmarkTextChars && kKeywordSlotChars <= kKeywordTextChars,
              "a sealed item holds the whole text field of its classic item");

std::string ItemDateText(std::string_view item) { return Mid(item, 1, kDateChars); }

// Inserts before the first item dated later than `date`, else appends.
void InsertInDateOrder(std::vector<std::string>& list, std::string item, std::string_view date) {
    // Dates are compared only when both can be read: an unreadable `date` puts the item at the
    // end, and list items with unreadable dates are stepped over. With 01-05-2001 and 01-09-2001
    // in the list, 01-07-2001 goes before the second.
    const std::optional<Date> wanted = Date::Parse(date);
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::optional<Date> d = Date::Parse(ItemDateText(*it));
        if (wanted && d && *d > *wanted) {
            list.insert(it, std::move(item));
            return;
        }
    }
    list.push_back(std::move(item));
}

// Replaces the item of `date`, inserts it in date order when there is none,
// or removes it when `item` is empty.
void PutItem(std::vector<std::string>& list, std::string_view date, std::string item) {
    // The index is looked up before the item is judged, as removal and replacement both need it.
    // Removing a date that has no item changes nothing.
    const int index = ItemIndexOf(list, date);
    if (item.empty()) {
        if (index >= 0) list.erase(list.begin() + index);
        return;
    }
    if (index >= 0) {
        list[static_cast<std::size_t>(index)] = std::move(item);
    } else {
        InsertInDateOrder(list, std::move(item), date);
    }
}

// Brings a readable date into its stored form, so that differently typed dates give the same item
// start. An unreadable one is fitted to the same width instead of being refused.
std::string StoredDate(std::string_view date) {
    const std::optional<Date> d = Date::Parse(date);
    return d ? d->ToStored() : FitRight(date, kDateChars);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

platform::Message DamageMessage(const std::string& path, std::string_view what) {
    return platform::Message{msg::DamagedText(FileNameOf(path), what),
                             std::string(msg::kDamagedTitle), platform::Icon::Exclamation,
                             platform::Buttons::Ok};
}

// Reads one list file and checks it against its layout; the fault found
// first, as a text, or nothing. A sealed file's items are opened with
// `seal`; an item that does not open is left out. A classic file reads as
// such in a sealed diary too (one sealed before its details were): the next
// write seals it.
std::optional<std::string> ReadCheckedList(platform::FileSystem& files, const std::string& path,
                                           ListKind kind, const seal::SealKeys* seal,
                                           std::vector<std::string>& items) {
    // Cleared first, so no return below leaves items of an earlier reading in the list. A missing
    // file then counts as an empty list without a fault.
    items.clear();
    if (!files.Exists(path)) return std::nullopt;
    ListForm form = ListForm::Classic;
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::Read, file);
    std::uint64_t size = 0;
    std::string first;
    // Record 1 read as the wider sealed record tells the form.
    if (e == FileError::None) e = file->Size(size);
    // An empty file is not read here; its size of 0 is reported by the length check below.
    if (e == FileError::None && size > 0)
        e = ReadRecord(*file, ListRecordLength(kind, ListForm::Sealed), 1, first);
    // The file is closed before any of the returns below; ReadListFile later gets the path and not
    // this handle.
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None && e != FileError::Damaged) {
        return std::string(msg::kDamageUnreadable) + " (" + platform::ErrorTitle(e) + ")";
    }
    // A damaged first record is not reported at once, because a wrong file length is the more
    // telling fault and is tested first. Its count is taken as empty, so the length is measured in
    // classic records.
    const bool firstDamaged = e == FileError::Damaged;
    std::string count = firstDamaged ? std::string() : Trim(first);
    if (IsSealedCountRecord(count)) {
        form = ListForm::Sealed;
        // Only the digits before the mark are left, so the count check below serves both forms.
        count.resize(count.size() - kSealedListMark.size());
    }
    const auto recordLength = static_cast<std::uint64_t>(ListRecordLength(kind, form));
    if (size == 0 || size % recordLength != 0) return std::string(msg::kDamageLength);
    if (firstDamaged) return std::string(msg::kDamageCount);
    // "1" (saved empty) or a count of at least 1 ("0000#"); no writer makes
    // anything else.
    if (count.empty() || count.size() > 5 ||
        count.find_first_not_of("0123456789") != std::string::npos || NumberValue(count) < 1) {
        // A count of "00003" passes. "0" is too small, "-1" holds a character that is no digit,
        // and "123456" has more than five characters.
        return std::string(msg::kDamageCount);
    }
    // This return is also what lets the loop below use *seal for a sealed file without testing it
    // again.
    if (form == ListForm::Sealed && seal == nullptr)
        return std::string(msg::kDamageSealedUnopenable);
    e = ReadListFile(files, path, kind, items);
    if (e == FileError::Damaged) return std::string(msg::kDamageCount);
    if (e != FileError::None) {
        return std::string(msg::kDamageUnreadable) + " (" + platform::ErrorTitle(e) + ")";
    }
    // Holds the last date that could be read, so an unreadable one in between does not interrupt
    // the order check. The order is strict: a second item of the same day is a fault just as an
    // earlier day is.
    std::optional<Date> previous;
    std::optional<std::string> fault;
    std::vector<std::string> kept;
    for (const std::string& item : items) {
        const std::optional<Date> d = Date::Parse(ItemDateText(item));
        if (!d || ItemDateText(item).size() != kDateChars) {
            // value_or keeps a fault that is already set, so the message tells the first one in
            // file order while the loop goes on collecting items.
            fault = fault.value_or(std::string(msg::kDamageNotADate));
            // A sealed item without a proper date is dropped unopened, whereas a classic one is
            // kept below for reading.
            if (form == ListForm::Sealed) continue;
        } else if (previous && !(*previous < *d)) {
            fault = fault.value_or(std::string(msg::kDamageOrder));
        }
        if (d) previous = d;
        if (form == ListForm::Classic) {
            kept.push_back(item);
            continue;
        }
        // An item that is merely out of order still gets here and is kept if it opens; the fault
        // alone marks the list as damaged.
        std::optional<std::string> plain = OpenListItem(*seal, kind, item);
        if (plain) {
            kept.push_back(std::move(*plain));
        } else {
            fault = fault.value_or(std::string(msg::kDamageUnopened));
        }
    }
    // From here on the list holds plain items in either form, which is what the lookups and edits
    // expect.
    items = std::move(kept);
    return fault;
}

platform::Message DetailsFailure(FileError e) {
    switch (e) {
        case FileError::PathFileAccess:
            return msg::Box(msg::kDetailsReadOnly);
        default:
            return FileFailureMessage(
                e, FailureTexts{msg::kDetailsDiskFull, failure_text::kNotReadyTryAgain,
                                msg::kDetailsOther});
    }
}

enum class DetailFilesCode { Damaged = 1, CreateFailed, WriteFailed };

}  // namespace

// Returns the first match, comparing days and not texts. Where a damaged list holds a day twice,
// the later item is never reached from here.
int ItemIndexOf(const std::vector<std::string>& list, std::string_view date) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (SameDay(ItemDateText(list[i]), date)) return static_cast<int>(i);
    }
    return -1;
}

// For example, "01-05-2001Trip" gives "Trip".
std::string BookmarkOfItem(std::string_view item) { return Trim(Mid(item, kDateChars + 1)); }

std::vector<std::string> KeywordsOfItem(std::string_view item) {
    std::vector<std::string> words;
    const std::string trimmed = Trim(item);
    // Slots start at characters 11, 31, 51 and so on. Trimming the item first ends the loop after
    // the last filled slot, and `<=` is needed because positions count from 1: a one-letter
    // keyword at character 31 makes the length exactly 31.
    for (std::size_t at = kDateChars + 1; at <= trimmed.size(); at += kMaxKeywordChars) {
        std::string word = Trim(Mid(trimmed, at, kMaxKeywordChars));
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

// The two lists are searched separately, so an entry may have a bookmark without keywords or the
// reverse; what is not found stays empty.
EntryDetails DetailsOf(const DetailLists& lists, std::string_view date) {
    EntryDetails details;
    const int b = ItemIndexOf(lists.bookmarks, date);
    if (b >= 0) details.bookmark = BookmarkOfItem(lists.bookmarks[static_cast<std::size_t>(b)]);
    const int k = ItemIndexOf(lists.keywords, date);
    if (k >= 0) details.keywords = KeywordsOfItem(lists.keywords[static_cast<std::size_t>(k)]);
    return details;
}

std::map<Date, EntryDetails> DetailsByDate(const DetailLists& lists) {
    std::map<Date, EntryDetails> byDate;
    // The first item of a date is the one ItemIndexOf finds; a later one of
    // the same date (a damaged list) is not.
    std::map<Date, bool> seen;
    for (const std::string& item : lists.bookmarks) {
        const std::optional<Date> d = Date::Parse(ItemDateText(item));
        // emplace reports true only for the first item of a date, which keeps the result equal to
        // that of ItemIndexOf. Items with unreadable dates are left out, having no key.
        if (d && seen.emplace(*d, true).second) byDate[*d].bookmark = BookmarkOfItem(item);
    }
    // Without this, a date that already gave a bookmark would count as seen and lose its keywords.
    seen.clear();
    for (const std::string& item : lists.keywords) {
        const std::optional<Date> d = Date::Parse(ItemDateText(item));
        if (d && seen.emplace(*d, true).second) byDate[*d].keywords = KeywordsOfItem(item);
    }
    return byDate;
}

namespace {

// The items StoreDetails puts for a date ("mm-dd-yyyy"), empty for none.
std::string BookmarkItem(const std::string& date, std::string_view bookmark) {
    // Trimmed before it is cut, so leading blanks do not use up the 35 characters. A blank text
    // gives an empty item, which PutItem and PutItems take as a removal.
    const std::string mark =
        Trim(bookmark).substr(0, std::min(Trim(bookmark).size(), kMaxBookmarkChars));
    return mark.empty() ? std::string() : date + mark;
}

std::string KeywordsItem(const std::string& date, const std::vector<std::string>& keywords) {
    // Starting from 200 blanks puts each slot at a fixed offset, the third keyword at 40 for
    // instance. With the date a keyword item is 210 characters long.
    std::string slots(kKeywordSlotChars, ' ');
    std::size_t used = 0;
    for (const std::string& word : keywords) {
        const std::string w = Trim(word);
        // Blank words take no slot, so the filled slots stay together at the front. Words after
        // the tenth are ignored.
        if (w.empty() || used == kMaxKeywords) continue;
        // As many characters are overwritten as are put in, so the slots after this one do not
        // shift. A word of 25 characters replaces 20 with its first 20; one of 4 replaces 4 and
        // leaves 16 blanks behind it.
        slots.replace(used * kMaxKeywordChars, std::min(w.size(), kMaxKeywordChars), w, 0,
                      kMaxKeywordChars);
        ++used;
    }
    return used == 0 ? std::string() : date + slots;
}

// Puts the items of many dates into an ordered list in one pass.
template <typename ItemOf>
void PutItems(std::vector<std::string>& list, const std::map<Date, EntryDetails>& changes,
              ItemOf itemOf) {
    // The map both finds a date quickly and sorts the result. Only the first item of a day is kept
    // and items with unreadable dates are dropped, so the list must be free of damage beforehand.
    std::map<Date, std::string> byDate;
    for (std::string& item : list) {
        const std::optional<Date> d = Date::Parse(ItemDateText(item));
        if (d) byDate.emplace(*d, std::move(item));
    }
    // The changes go in after the old items and therefore win over them: an empty item erases its
    // date, any other replaces or adds it. Dates not named in `changes` keep their items.
    for (const auto& [date, details] : changes) {
        std::string item = itemOf(date.ToStored(), details);
        if (item.empty()) {
            byDate.erase(date);
        } else {
            byDate[date] = std::move(item);
        }
    }
    // The strings were moved into the map, so the list is emptied and refilled from it in
    // ascending date order.
    list.clear();
    list.reserve(byDate.size());
    for (auto& entry : byDate) list.push_back(std::move(entry.second));
}

}  // namespace

void StoreDetails(DetailLists& lists, std::string_view entryDate, std::string_view bookmark,
                  const std::vector<std::string>& keywords) {
    // Converted once for both lists, so the date used for the search is the same text that begins
    // the new items.
    const std::string date = StoredDate(entryDate);
    PutItem(lists.bookmarks, date, BookmarkItem(date, bookmark));
    PutItem(lists.keywords, date, KeywordsItem(date, keywords));
}

// Builds the items and takes them apart again without touching a list, so the limits applied are
// the very ones used in storing. A bookmark of 40 characters comes back with at most its first 35.
EntryDetails StoredDetails(const Date& date, const EntryDetails& details) {
    const std::string stored = date.ToStored();
    return EntryDetails{BookmarkOfItem(BookmarkItem(stored, details.bookmark)),
                        KeywordsOfItem(KeywordsItem(stored, details.keywords))};
}

void StoreManyDetails(DetailLists& lists, const std::map<Date, EntryDetails>& changes) {
    PutItems(lists.bookmarks, changes, [](const std::string& date, const EntryDetails& d) {
        return BookmarkItem(date, d.bookmark);
    });
    PutItems(lists.keywords, changes, [](const std::string& date, const EntryDetails& d) {
        return KeywordsItem(date, d.keywords);
    });
}

// The space, code 32, lies just outside the range, so it is not accepted as a key.
bool IsKeywordKey(int code) { return code == 8 || (code >= 33 && code <= 126); }

Status AddKeyword(std::vector<std::string>& keys, std::string_view typed) {
    // Tested before the text is looked at: with ten keywords listed, even an empty text gets this
    // refusal.
    if (keys.size() >= kMaxKeywords) {
        return Status::Refusal(KeywordRefusal::TenAlready, msg::Box(msg::kTenKeywords));
    }
    const std::string word = Trim(typed);
    const std::string lower = LowerCase(word);
    for (const std::string& k : keys) {
        if (LowerCase(Trim(k)) == lower) {
            return Status::Refusal(KeywordRefusal::AlreadyListed, msg::Box(msg::kAlreadyKeyword));
        }
    }
    if (word.empty()) return Status::Refusal(KeywordRefusal::Empty, msg::Box(msg::kEnterWordFirst));
    // The place is the first keyword that sorts after the new one, both in lower case: "beach"
    // goes between "Alps" and "Zoo". The word is stored as typed apart from the trimming.
    auto at = std::find_if(keys.begin(), keys.end(), [&](const std::string& k) {
        return LowerCase(k) > lower || (LowerCase(k) == lower && k > word);
    });
    keys.insert(at, word);
    return Status::Success();
}

// The folder and the companion name are joined as they are, with no separator added here.
DetailFiles DetailFilesOf(const std::string& storageDir, const std::string& dataFileName) {
    return DetailFiles{storageDir + CompanionName(dataFileName, "qmb"),
                       storageDir + CompanionName(dataFileName, "qmk")};
}

namespace {

// What the seal file beside a sealed diary's details says of them: for each
// file, its first finding ("mm-dd-yyyy: what"), or nothing. A seal file of
// version 1 lists no details: nothing to say.
struct DetailsAgainstSeal {
    std::optional<std::string> bookmarks;
    std::optional<std::string> keywords;
};

// Works on the items as stored in the files, without opening them, and leaves faults of the list
// files themselves to ReadCheckedList.
DetailsAgainstSeal CheckAgainstSeal(platform::FileSystem& files, const DetailFiles& paths,
                                    const seal::SealKeys& keys) {
    DetailsAgainstSeal said;
    seal::SealFile file;
    // The seal file is found from the bookmark path, and this one file speaks for both lists.
    const FileError read = ReadSealFile(files, SealPathOf(paths.bookmarks), file);
    if (read != FileError::None || seal::ChainOf(keys, file) != file.chain) {
        // Keys were had from it, so it was there: it changed since, and the
        // lists it holds cannot be trusted.
        const std::string what =
            read == FileError::None
                ? std::string(storage_messages::kCheckDetailsSealAltered)
                : std::string(msg::kDamageUnreadable) + " (" + platform::ErrorTitle(read) + ")";
        said.bookmarks = said.keywords = what;
        return said;
    }
    if (!file.ListsDetails()) return said;
    const std::pair<const std::string*, ListKind> both[] = {{&paths.bookmarks, ListKind::Bookmarks},
                                                            {&paths.keywords, ListKind::Keywords}};
    for (const auto& [path, kind] : both) {
        std::vector<std::string> stored;
        ListForm form = ListForm::Classic;
        if (ReadListFileAsFarAsItHolds(files, *path, kind, stored, form) != FileError::None)
            continue;  // told by the reading of the list
        const auto& listed = kind == ListKind::Bookmarks ? file.bookmarks : file.keywords;
        // A classic file with nothing listed predates the sealing of details and is accepted. Once
        // the seal lists items, a classic file is compared like any other.
        if (form == ListForm::Classic && listed.empty()) continue;
        const std::vector<SealFinding> found = CheckListedItems(listed, stored);
        if (found.empty()) continue;
        // Only the first finding is told, since one is enough to mark the list as damaged.
        std::string what = found.front().date + ": " + found.front().what;
        (kind == ListKind::Bookmarks ? said.bookmarks : said.keywords) = std::move(what);
    }
    return said;
}

}  // namespace

DetailLists ReadDetailFiles(platform::FileSystem& files, const DetailFiles& paths,
                            const seal::SealKeys* seal) {
    DetailLists lists;
    std::optional<std::string> bookmarkFault =
        ReadCheckedList(files, paths.bookmarks, ListKind::Bookmarks, seal, lists.bookmarks);
    std::optional<std::string> keywordFault =
        ReadCheckedList(files, paths.keywords, ListKind::Keywords, seal, lists.keywords);
    // A sealed diary's lists must be those its seal lists: an item removed,
    // moved or put back from an older copy, or a file cut short, is damage,
    // never a shorter list shown as if whole.
    if (seal != nullptr && (!bookmarkFault || !keywordFault)) {
        // Needed as long as at least one file passed its own check. What the seal says fills only
        // an empty place, so a layout fault already found is not replaced.
        DetailsAgainstSeal said = CheckAgainstSeal(files, paths, *seal);
        if (!bookmarkFault) bookmarkFault = std::move(said.bookmarks);
        if (!keywordFault) keywordFault = std::move(said.keywords);
    }
    if (bookmarkFault) lists.damage = DamageMessage(paths.bookmarks, *bookmarkFault);
    if (keywordFault) {
        lists.keywordsDamage = DamageMessage(paths.keywords, *keywordFault);
        // The bookmark fault has priority in the common message, while the keyword fault stays
        // available in its own field. Either one blocks the writing of both files.
        if (!lists.damage) lists.damage = lists.keywordsDamage;
    }
    return lists;
}

DetailLists ReadOpenDiaryDetails(Session& session) {
    return ReadDetailFiles(session.platform.files,
                           DetailFilesOf(session.state.StorageDir, session.Open().fileName),
                           session.state.Seal.get());
}

Status CreateMissingDetailFiles(platform::FileSystem& files, const DetailFiles& paths,
                                const seal::SealKeys* seal) {
    const std::pair<const std::string*, ListKind> order[] = {
        {&paths.bookmarks, ListKind::Bookmarks}, {&paths.keywords, ListKind::Keywords}};
    for (const auto& [path, kind] : order) {
        // An existing file is left as it is, whatever it holds. If the second creation fails, the
        // first file stays, so a later call only has to make the other.
        if (files.Exists(*path)) continue;
        const FileError e = CreateListFileIfMissing(files, *path, kind, seal);
        if (e == FileError::None) continue;
        // A read-only file is the user's to put right; any other half-made
        // file would be taken for a list at the next opening.
        if (e != FileError::PathFileAccess && files.Exists(*path)) (void)files.Remove(*path);
        return Status::Failure(DetailFilesCode::CreateFailed, e, DetailsFailure(e));
    }
    return Status::Success();
}

Status WriteDetailFiles(platform::FileSystem& files, const DetailFiles& paths,
                        const DetailLists& lists, const seal::SealKeys* seal,
                        platform::SettingsStore* settings) {
    // Checked before anything is written: damaged lists may lack items that could not be opened,
    // and writing them back would lose those for good.
    if (lists.damage) return Status::Refusal(DetailFilesCode::Damaged, *lists.damage);
    if (seal != nullptr) {
        // Both lists go in together with the bookmark path; paths.keywords is not used on this
        // branch.
        Status written = WriteSealedDetails(files, settings, paths.bookmarks, *seal,
                                            lists.bookmarks, lists.keywords);
        // A damaged seal keeps its own status and message. Other failures keep their file error
        // but get the texts of the details files.
        if (written.Ok() || written.code == SealCode::SealDamaged) return written;
        return Status::Failure(DetailFilesCode::WriteFailed, written.error,
                               DetailsFailure(written.error));
    }
    // `seal` is null from here on, so both files are written in classic form. The keyword file is
    // written only after the bookmark file succeeded.
    FileError e = WriteListFile(files, paths.bookmarks, ListKind::Bookmarks, lists.bookmarks, seal);
    if (e == FileError::None)
        e = WriteListFile(files, paths.keywords, ListKind::Keywords, lists.keywords, seal);
    if (e != FileError::None)
        return Status::Failure(DetailFilesCode::WriteFailed, e, DetailsFailure(e));
    return Status::Success();
}

// Turning the flag off needs no check. Otherwise the trimmed text is tested, and the refusal names
// the characters that the key cannot shift.
Status CipherSwitchAllowed(bool enciphered, std::string_view text, const EntryKeyValues& key) {
    if (!enciphered) return Status::Success();
    const std::string bad = UnshiftableCharacters(Trim(text), key);
    if (bad.empty()) return Status::Success();
    return Status::Refusal(
        CipherSwitchCode::CannotEncipher,
        platform::Message{msg::CannotEncipherText(bad), std::string(msg::kCannotEncipherTitle),
                          platform::Icon::Exclamation, platform::Buttons::Ok});
}

Status SwitchEntryCipher(Session& session, bool enciphered, const std::string& text,
                         platform::Progress& progress) {
    SessionState& s = session.state;
    // A sealed diary seals every entry: there is no classic flag to switch.
    if (s.Seal) return Status::Success();
    // Asked before SaveEntry, so a refusal leaves both the record and the session state untouched.
    Status allowed = CipherSwitchAllowed(enciphered, text, DiaryRefOf(session).key);
    if (!allowed.Ok()) return allowed;
    auto saved = SaveEntry(session, EntryToSave{s.Shown.ShownRecord, s.Shown.EntryDate, enciphered},
                           text, progress);
    if (!saved.Ok()) return saved.status();
    // The flag is taken from what was saved and set before the header's status is returned: the
    // record is already stored by then, even when the header write failed.
    s.Shown.EntryEnciphered = saved->enciphered;
    return saved->header;
}

}  // namespace core
