#include "core/search/details.h"

#include <algorithm>
#include <memory>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/search/messages.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"
#include "core/storage/save_entry.h"

namespace core {

using platform::FileError;
namespace msg = search_messages;

namespace {

constexpr std::size_t kDateChars = 10;

std::string ItemDateText(std::string_view item) { return Mid(item, 1, kDateChars); }

// Inserts before the first item dated later than `date`, else appends.
void InsertInDateOrder(std::vector<std::string>& list, std::string item, std::string_view date) {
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
// first, as a text, or nothing.
std::optional<std::string> ReadCheckedList(platform::FileSystem& files, const std::string& path,
                                           ListKind kind, std::vector<std::string>& items) {
    items.clear();
    if (!files.Exists(path)) return std::nullopt;
    const int recordLength =
        kind == ListKind::Bookmarks ? kBookmarkRecordLength : kKeywordRecordLength;
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::Read, file);
    std::uint64_t size = 0;
    std::string first;
    if (e == FileError::None) e = file->Size(size);
    if (e == FileError::None && size % static_cast<std::uint64_t>(recordLength) == 0 && size > 0)
        e = ReadRecord(*file, recordLength, 1, first);
    e = CloseKeepingFirst(file, e);
    if (e == FileError::Damaged) return std::string(msg::kDamageCount);
    if (e != FileError::None) {
        return std::string(msg::kDamageUnreadable) + " (" + platform::ErrorTitle(e) + ")";
    }
    if (size == 0 || size % static_cast<std::uint64_t>(recordLength) != 0)
        return std::string(msg::kDamageLength);
    // "1" (saved empty) or a count of at least 1 ("0000#"); no writer makes
    // anything else.
    const std::string count = Trim(first);
    if (count.empty() || count.size() > 5 ||
        count.find_first_not_of("0123456789") != std::string::npos || NumberValue(count) < 1) {
        return std::string(msg::kDamageCount);
    }
    e = ReadListFile(files, path, kind, items);
    if (e == FileError::Damaged) return std::string(msg::kDamageCount);
    if (e != FileError::None) {
        return std::string(msg::kDamageUnreadable) + " (" + platform::ErrorTitle(e) + ")";
    }
    std::optional<Date> previous;
    for (const std::string& item : items) {
        const std::optional<Date> d = Date::Parse(ItemDateText(item));
        if (!d || ItemDateText(item).size() != kDateChars) return std::string(msg::kDamageNotADate);
        if (previous && !(*previous < *d)) return std::string(msg::kDamageOrder);
        previous = d;
    }
    return std::nullopt;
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

int ItemIndexOf(const std::vector<std::string>& list, std::string_view date) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (SameDay(ItemDateText(list[i]), date)) return static_cast<int>(i);
    }
    return -1;
}

std::string BookmarkOfItem(std::string_view item) { return Trim(Mid(item, kDateChars + 1)); }

std::vector<std::string> KeywordsOfItem(std::string_view item) {
    std::vector<std::string> words;
    const std::string trimmed = Trim(item);
    for (std::size_t at = kDateChars + 1; at <= trimmed.size(); at += kMaxKeywordChars) {
        std::string word = Trim(Mid(trimmed, at, kMaxKeywordChars));
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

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
        if (d && seen.emplace(*d, true).second) byDate[*d].bookmark = BookmarkOfItem(item);
    }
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
    const std::string mark =
        Trim(bookmark).substr(0, std::min(Trim(bookmark).size(), kMaxBookmarkChars));
    return mark.empty() ? std::string() : date + mark;
}

std::string KeywordsItem(const std::string& date, const std::vector<std::string>& keywords) {
    std::string slots(kKeywordSlotChars, ' ');
    std::size_t used = 0;
    for (const std::string& word : keywords) {
        const std::string w = Trim(word);
        if (w.empty() || used == kMaxKeywords) continue;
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
    std::map<Date, std::string> byDate;
    for (std::string& item : list) {
        const std::optional<Date> d = Date::Parse(ItemDateText(item));
        if (d) byDate.emplace(*d, std::move(item));
    }
    for (const auto& [date, details] : changes) {
        std::string item = itemOf(date.ToStored(), details);
        if (item.empty()) {
            byDate.erase(date);
        } else {
            byDate[date] = std::move(item);
        }
    }
    list.clear();
    list.reserve(byDate.size());
    for (auto& entry : byDate) list.push_back(std::move(entry.second));
}

}  // namespace

void StoreDetails(DetailLists& lists, std::string_view entryDate, std::string_view bookmark,
                  const std::vector<std::string>& keywords) {
    const std::string date = StoredDate(entryDate);
    PutItem(lists.bookmarks, date, BookmarkItem(date, bookmark));
    PutItem(lists.keywords, date, KeywordsItem(date, keywords));
}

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

bool IsKeywordKey(int code) { return code == 8 || (code >= 33 && code <= 126); }

Status AddKeyword(std::vector<std::string>& keys, std::string_view typed) {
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
    auto at = std::find_if(keys.begin(), keys.end(), [&](const std::string& k) {
        return LowerCase(k) > lower || (LowerCase(k) == lower && k > word);
    });
    keys.insert(at, word);
    return Status::Success();
}

DetailFiles DetailFilesOf(const std::string& storageDir, const std::string& dataFileName) {
    return DetailFiles{storageDir + CompanionName(dataFileName, "qmb"),
                       storageDir + CompanionName(dataFileName, "qmk")};
}

DetailLists ReadDetailFiles(platform::FileSystem& files, const DetailFiles& paths) {
    DetailLists lists;
    if (auto fault = ReadCheckedList(files, paths.bookmarks, ListKind::Bookmarks, lists.bookmarks))
        lists.damage = DamageMessage(paths.bookmarks, *fault);
    if (auto fault = ReadCheckedList(files, paths.keywords, ListKind::Keywords, lists.keywords)) {
        lists.keywordsDamage = DamageMessage(paths.keywords, *fault);
        if (!lists.damage) lists.damage = lists.keywordsDamage;
    }
    return lists;
}

DetailLists ReadOpenDiaryDetails(Session& session) {
    return ReadDetailFiles(session.platform.files,
                           DetailFilesOf(session.state.StorageDir, session.Open().fileName));
}

Status CreateMissingDetailFiles(platform::FileSystem& files, const DetailFiles& paths) {
    const std::pair<const std::string*, ListKind> order[] = {
        {&paths.bookmarks, ListKind::Bookmarks}, {&paths.keywords, ListKind::Keywords}};
    for (const auto& [path, kind] : order) {
        if (files.Exists(*path)) continue;
        const FileError e = CreateListFileIfMissing(files, *path, kind);
        if (e == FileError::None) continue;
        // A read-only file is the user's to put right; any other half-made
        // file would be taken for a list at the next opening.
        if (e != FileError::PathFileAccess && files.Exists(*path)) (void)files.Remove(*path);
        return Status::Failure(DetailFilesCode::CreateFailed, e, DetailsFailure(e));
    }
    return Status::Success();
}

Status WriteDetailFiles(platform::FileSystem& files, const DetailFiles& paths,
                        const DetailLists& lists) {
    if (lists.damage) return Status::Refusal(DetailFilesCode::Damaged, *lists.damage);
    FileError e = WriteListFile(files, paths.bookmarks, ListKind::Bookmarks, lists.bookmarks);
    if (e == FileError::None)
        e = WriteListFile(files, paths.keywords, ListKind::Keywords, lists.keywords);
    if (e != FileError::None)
        return Status::Failure(DetailFilesCode::WriteFailed, e, DetailsFailure(e));
    return Status::Success();
}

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
    Status allowed = CipherSwitchAllowed(enciphered, text, DiaryRefOf(session).key);
    if (!allowed.Ok()) return allowed;
    auto saved = SaveEntry(session, EntryToSave{s.Shown.ShownRecord, s.Shown.EntryDate, enciphered},
                           text, progress);
    if (!saved.Ok()) return saved.status();
    s.Shown.EntryEnciphered = saved->enciphered;
    return saved->header;
}

}  // namespace core
