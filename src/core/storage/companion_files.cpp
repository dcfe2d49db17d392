#include "core/storage/companion_files.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "core/common/text.h"
#include "core/storage/ciphers.h"
#include "core/storage/diary_file.h"
#include "core/storage/diary_ref.h"

namespace core {

using platform::FileError;

namespace {

// The largest count record 1 can hold in its five digits.
constexpr long kMaxListCount = 99999;

constexpr std::size_t kDateChars = 10;

std::size_t ItemChars(ListKind kind, ListForm form = ListForm::Classic) {
    return static_cast<std::size_t>(ListRecordLength(kind, form) - 2);
}

std::size_t TextChars(ListKind kind) {
    return kind == ListKind::Bookmarks ? kBookmarkTextChars : kKeywordTextChars;
}

std::string_view SealLabel(ListKind kind) {
    return kind == ListKind::Bookmarks ? kSealedBookmarkLabel : kSealedKeywordLabel;
}

// Record 1 of a list of `items` items: "0000#" of items + 1, blank-padded;
// a sealed file's says so after the count.
std::string CountRecord(ListKind kind, std::size_t items, ListForm form = ListForm::Classic) {
    std::string count = ZeroPad(static_cast<long long>(items) + 1, 5);
    if (form == ListForm::Sealed) count += kSealedListMark;
    return PadRight(count, ItemChars(kind, form));
}

// Every sealed item of a file is as long as the sealed form of a whole text
// field: the file tells neither the words nor their lengths.
static_assert(kSealedBookmarkRecordLength == 152 && kSealedKeywordRecordLength == 408,
              "the sealed list records are spelled out in docs/formats/sealed-diary.md");

std::string ScratchpadPath(Session& session) {
    return session.state.StorageDir + CompanionName(session.Open().fileName, ".qmp");
}

}  // namespace

int ListRecordLength(ListKind kind, ListForm form) {
    if (form == ListForm::Sealed)
        return kind == ListKind::Bookmarks ? kSealedBookmarkRecordLength
                                           : kSealedKeywordRecordLength;
    return kind == ListKind::Bookmarks ? kBookmarkRecordLength : kKeywordRecordLength;
}

std::optional<std::string> OpenListItem(const seal::SealKeys& keys, ListKind kind,
                                        std::string_view stored) {
    const std::string date(stored.substr(0, std::min(stored.size(), kDateChars)));
    if (stored.size() <= kDateChars + 1 || stored[kDateChars] != seal::kSealedFlag)
        return std::nullopt;
    std::optional<std::string> text =
        seal::OpenText(keys, date + std::string(SealLabel(kind)), stored.substr(kDateChars + 1));
    if (!text || text->size() > TextChars(kind)) return std::nullopt;
    return Trim(date + *text);
}

std::string SealListItem(const seal::SealKeys& keys, ListKind kind, std::string_view plain) {
    const std::string item = Trim(plain);
    const std::string date = Mid(item, 1, kDateChars);
    const std::string text =
        PadRight(FitRight(Mid(item, kDateChars + 1), TextChars(kind)), TextChars(kind));
    return date + seal::kSealedFlag +
           seal::SealText(keys, date + std::string(SealLabel(kind)), text);
}

std::string CompanionName(const std::string& dataFileName, const std::string& extension) {
    std::string ext = extension;
    if (ext.empty() || ext[0] != '.') ext.insert(0, ".");
    return dataFileName.substr(0, 8) + ext;
}

bool IsSealedCountRecord(std::string_view record) {
    const std::string text = Trim(record);
    return text.size() == 5 + kSealedListMark.size() && text.find_first_not_of("0123456789") == 5 &&
           text.substr(5) == kSealedListMark;
}

FileError ReadListFile(platform::FileSystem& files, const std::string& path, ListKind kind,
                       std::vector<std::string>& items, ListForm* form) {
    items.clear();
    if (form != nullptr) *form = ListForm::Classic;
    if (!files.Exists(path)) return FileError::None;
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::Read, file);
    std::string record;
    // Record 1 read as the wider sealed record: a classic record 1 is read
    // whole all the same, and its text tells the form.
    if (e == FileError::None)
        e = ReadRecord(*file, ListRecordLength(kind, ListForm::Sealed), 1, record);
    const ListForm found = IsSealedCountRecord(record) ? ListForm::Sealed : ListForm::Classic;
    if (form != nullptr) *form = found;
    const int recordLength = ListRecordLength(kind, found);
    std::uint64_t size = 0;
    if (e == FileError::None) e = file->Size(size);
    std::vector<std::string> read;
    if (e == FileError::None) {
        const long count = static_cast<long>(NumberValue(Trim(record)));
        const auto held = static_cast<long>((size + static_cast<std::uint64_t>(recordLength) - 1) /
                                            static_cast<std::uint64_t>(recordLength));
        // A count the file cannot back is damage; checking it first keeps a
        // hostile count from costing more than the file's own size.
        if (count > kMaxListCount || count > held) e = FileError::Damaged;
        for (long r = 2; e == FileError::None && r <= count; ++r) {
            e = ReadRecord(*file, recordLength, r, record);
            if (e == FileError::None) read.push_back(Trim(record));
        }
    }
    e = CloseKeepingFirst(file, e);
    if (e == FileError::None) items = std::move(read);
    return e;
}

FileError ReadListFileAsFarAsItHolds(platform::FileSystem& files, const std::string& path,
                                     ListKind kind, std::vector<std::string>& items,
                                     ListForm& form) {
    items.clear();
    form = ListForm::Classic;
    if (!files.Exists(path)) return FileError::None;
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::Read, file);
    std::uint64_t size = 0;
    if (e == FileError::None) e = file->Size(size);
    std::string record;
    if (e == FileError::None && size > 0)
        e = ReadRecord(*file, ListRecordLength(kind, ListForm::Sealed), 1, record);
    // A record 1 cut short still tells its form when its mark is whole.
    if (e == FileError::Damaged) e = FileError::None;
    if (IsSealedCountRecord(record)) form = ListForm::Sealed;
    const auto recordLength = static_cast<std::uint64_t>(ListRecordLength(kind, form));
    const long count = static_cast<long>(NumberValue(Trim(record)));
    const long whole =
        static_cast<long>(std::min<std::uint64_t>(size / recordLength, kMaxListCount));
    for (long r = 2; e == FileError::None && r <= std::min(count, whole); ++r) {
        e = ReadRecord(*file, static_cast<int>(recordLength), r, record);
        if (e == FileError::None) items.push_back(Trim(record));
    }
    return CloseKeepingFirst(file, e);
}

namespace {

// A list file is changed in a copy beside it ("….qmb~") and swapped in whole,
// so a crash mid-way leaves the old list or the new one, never a file half
// of each. With `keepOld` the copy keeps every byte the writes do not touch;
// without, it starts empty.
FileError SwapInListFile(platform::FileSystem& files, const std::string& path,
                         const std::function<FileError(platform::ByteFile&)>& write, bool keepOld) {
    const std::string scratch = path + "~";
    FileError e = FileError::None;
    if (files.Exists(path)) {
        // A file that may not be written is refused as before, not replaced.
        std::unique_ptr<platform::ByteFile> probe;
        e = files.Open(path, platform::OpenMode::ReadWrite, probe);
        e = CloseKeepingFirst(probe, e);
        if (e == FileError::None && keepOld) e = files.Copy(path, scratch);
    }
    if (e == FileError::None && !(keepOld && files.Exists(path))) {
        std::unique_ptr<platform::ByteFile> fresh;
        e = files.Open(scratch, platform::OpenMode::CreateTruncate, fresh);
        e = CloseKeepingFirst(fresh, e);
    }
    std::unique_ptr<platform::ByteFile> file;
    if (e == FileError::None) e = files.Open(scratch, platform::OpenMode::ReadWrite, file);
    if (e == FileError::None) e = write(*file);
    e = CloseKeepingFirst(file, e);
    if (e == FileError::None) e = files.Rename(scratch, path);
    if (e != FileError::None && files.Exists(scratch)) (void)files.Remove(scratch);
    return e;
}

}  // namespace

namespace {

// Writes the stored items and record 1 last, so that a write that fails
// part-way leaves record 1 naming the old count.
FileError WriteListRecords(platform::ByteFile& file, ListKind kind,
                           const std::vector<std::string>& stored, ListForm form) {
    const int recordLength = ListRecordLength(kind, form);
    FileError e = FileError::None;
    for (std::size_t i = 0; e == FileError::None && i < stored.size(); ++i)
        e = WriteRecord(file, recordLength, static_cast<long>(i) + 2, stored[i]);
    if (e == FileError::None) {
        e = WriteRecord(file, recordLength, 1,
                        stored.empty() && form == ListForm::Classic
                            ? std::string("1")
                            : CountRecord(kind, stored.size(), form));
    }
    return e;
}

FileError WriteListRecords(platform::ByteFile& file, ListKind kind,
                           const std::vector<std::string>& items, const seal::SealKeys* seal) {
    return WriteListRecords(file, kind, StoredListItems(kind, items, seal),
                            seal != nullptr ? ListForm::Sealed : ListForm::Classic);
}

}  // namespace

std::vector<std::string> StoredListItems(ListKind kind, const std::vector<std::string>& items,
                                         const seal::SealKeys* seal) {
    std::vector<std::string> stored;
    stored.reserve(items.size());
    // An item longer than its record would spill into the next one.
    for (const std::string& item : items)
        stored.push_back(seal != nullptr ? SealListItem(*seal, kind, item)
                                         : FitRight(Trim(item), ItemChars(kind)));
    return stored;
}

FileError WriteStoredListCopy(platform::FileSystem& files, const std::string& path, ListKind kind,
                              ListForm form, const std::vector<std::string>& stored) {
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::CreateTruncate, file);
    if (e == FileError::None) e = WriteListRecords(*file, kind, stored, form);
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None && files.Exists(path)) (void)files.Remove(path);
    return e;
}

FileError WriteListFile(platform::FileSystem& files, const std::string& path, ListKind kind,
                        const std::vector<std::string>& items, const seal::SealKeys* seal) {
    // Only a classic file's bytes are kept: records of another width would
    // leave the file no whole number of records.
    ListForm found = ListForm::Classic;
    if (seal == nullptr && files.Exists(path)) {
        std::vector<std::string> old;
        (void)ReadListFile(files, path, kind, old, &found);
    }
    return SwapInListFile(
        files, path,
        [&](platform::ByteFile& file) { return WriteListRecords(file, kind, items, seal); },
        seal == nullptr && found == ListForm::Classic);
}

FileError WriteListFileCopy(platform::FileSystem& files, const std::string& path, ListKind kind,
                            const std::vector<std::string>& items, const seal::SealKeys* seal,
                            std::vector<std::string>* stored) {
    std::vector<std::string> written = StoredListItems(kind, items, seal);
    const FileError e = WriteStoredListCopy(
        files, path, kind, seal != nullptr ? ListForm::Sealed : ListForm::Classic, written);
    if (stored != nullptr) *stored = std::move(written);
    return e;
}

FileError CreateListFileIfMissing(platform::FileSystem& files, const std::string& path,
                                  ListKind kind, const seal::SealKeys* seal) {
    if (files.Exists(path)) return FileError::None;
    const ListForm form = seal != nullptr ? ListForm::Sealed : ListForm::Classic;
    return SwapInListFile(
        files, path,
        [&](platform::ByteFile& file) {
            return WriteRecord(file, ListRecordLength(kind, form), 1, CountRecord(kind, 0, form));
        },
        true);
}

FileError ReadScratchpad(Session& session, std::string& text, bool& ok) {
    text.clear();
    ok = true;
    platform::FileSystem& files = session.platform.files;
    const std::string path = ScratchpadPath(session);
    std::unique_ptr<platform::ByteFile> file;
    FileError e = FileError::None;
    if (!files.Exists(path)) {
        e = files.Open(path, platform::OpenMode::CreateTruncate, file);
        if (e == FileError::None) {
            e = WriteRecord(*file, kScratchpadRecordLength, 1,
                            std::string(static_cast<std::size_t>(kScratchpadChars), ' '));
        }
        e = CloseKeepingFirst(file, e);
        if (e != FileError::None) return e;
    }
    return ReadScratchpadAt(files, path, DiaryRefOf(session).key, session.state.Seal.get(), text,
                            ok);
}

FileError ReadScratchpadAt(platform::FileSystem& files, const std::string& path,
                           const EntryKeyValues& key, const seal::SealKeys* seal, std::string& text,
                           bool& ok) {
    std::unique_ptr<platform::ByteFile> file;
    std::string record;
    FileError e = files.Open(path, platform::OpenMode::Read, file);
    if (e == FileError::None) e = ReadRecord(*file, kScratchpadRecordLength, 1, record);
    e = CloseKeepingFirst(file, e);
    if (e != FileError::None) return e;
    if (seal != nullptr) {
        const std::string stored = Trim(record);
        std::optional<std::string> plain = stored.empty()
                                               ? std::optional<std::string>("")
                                               : seal::OpenText(*seal, kSealedPadLabel, stored);
        ok = plain.has_value();
        text = plain.value_or(std::string());
        return FileError::None;
    }
    // Not trimmed at its start: a note stored by an earlier version may begin
    // with a line break that its key turned into a blank, and losing it would
    // shift the key under every following character. The decipher trims the
    // padding at the end.
    CipherResult plain = EntryDecipherText(record, key);
    text = plain.text;
    ok = plain.ok;
    return FileError::None;
}

FileError WriteScratchpad(Session& session, const std::string& text) {
    return WriteScratchpadAt(session.platform.files, ScratchpadPath(session),
                             DiaryRefOf(session).key, session.state.Seal.get(), text);
}

FileError WriteScratchpadAt(platform::FileSystem& files, const std::string& path,
                            const EntryKeyValues& key, const seal::SealKeys* seal,
                            const std::string& text) {
    CipherResult enciphered;
    if (seal != nullptr) {
        const std::string plain = Trim(text);
        enciphered.text =
            plain.empty() ? std::string() : seal::SealText(*seal, kSealedPadLabel, plain);
    } else {
        enciphered = EntryEncipherText(text, key);
    }
    // A note the key cannot encipher, or one beyond the record, is not
    // written: the file keeps the note of the last closing.
    if (!enciphered.ok || enciphered.text.size() > static_cast<std::size_t>(kScratchpadChars)) {
        return FileError::Damaged;
    }
    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::ReadWrite, file);
    if (e == FileError::None) {
        e = WriteRecord(*file, kScratchpadRecordLength, 1,
                        PadRight(enciphered.text, static_cast<std::size_t>(kScratchpadChars)));
    }
    return CloseKeepingFirst(file, e);
}

}  // namespace core
