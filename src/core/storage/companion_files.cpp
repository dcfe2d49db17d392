#include "core/storage/companion_files.h"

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

int RecordLengthOf(ListKind kind) {
    return kind == ListKind::Bookmarks ? kBookmarkRecordLength : kKeywordRecordLength;
}

std::size_t ItemChars(ListKind kind) { return static_cast<std::size_t>(RecordLengthOf(kind) - 2); }

// Record 1 of a list of `items` items: "0000#" of items + 1, blank-padded.
std::string CountRecord(ListKind kind, std::size_t items) {
    return PadRight(ZeroPad(static_cast<long long>(items) + 1, 5), ItemChars(kind));
}

std::string ScratchpadPath(Session& session) {
    return session.state.StorageDir + CompanionName(session.Open().fileName, ".qmp");
}

}  // namespace

std::string CompanionName(const std::string& dataFileName, const std::string& extension) {
    std::string ext = extension;
    if (ext.empty() || ext[0] != '.') ext.insert(0, ".");
    return dataFileName.substr(0, 8) + ext;
}

FileError ReadListFile(platform::FileSystem& files, const std::string& path, ListKind kind,
                       std::vector<std::string>& items) {
    items.clear();
    if (!files.Exists(path)) return FileError::None;
    const int recordLength = RecordLengthOf(kind);

    std::unique_ptr<platform::ByteFile> file;
    FileError e = files.Open(path, platform::OpenMode::Read, file);
    std::string record;
    if (e == FileError::None) e = ReadRecord(*file, recordLength, 1, record);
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

namespace {

// A list file is changed in a copy beside it ("….qmb~") and swapped in whole,
// so a crash mid-way leaves the old list or the new one, never a file half
// of each. The copy keeps every byte the writes do not touch.
FileError SwapInListFile(platform::FileSystem& files, const std::string& path,
                         const std::function<FileError(platform::ByteFile&)>& write) {
    const std::string scratch = path + "~";
    FileError e = FileError::None;
    if (files.Exists(path)) {
        // A file that may not be written is refused as before, not replaced.
        std::unique_ptr<platform::ByteFile> probe;
        e = files.Open(path, platform::OpenMode::ReadWrite, probe);
        e = CloseKeepingFirst(probe, e);
        if (e == FileError::None) e = files.Copy(path, scratch);
    } else {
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

FileError WriteListFile(platform::FileSystem& files, const std::string& path, ListKind kind,
                        const std::vector<std::string>& items) {
    const int recordLength = RecordLengthOf(kind);
    return SwapInListFile(files, path, [&](platform::ByteFile& file) {
        FileError e = FileError::None;
        for (std::size_t i = 0; e == FileError::None && i < items.size(); ++i) {
            // An item longer than its record would spill into the next one.
            e = WriteRecord(file, recordLength, static_cast<long>(i) + 2,
                            FitRight(Trim(items[i]), ItemChars(kind)));
        }
        if (e == FileError::None) {
            e = WriteRecord(file, recordLength, 1,
                            items.empty() ? std::string("1") : CountRecord(kind, items.size()));
        }
        return e;
    });
}

FileError CreateListFileIfMissing(platform::FileSystem& files, const std::string& path,
                                  ListKind kind) {
    if (files.Exists(path)) return FileError::None;
    return SwapInListFile(files, path, [&](platform::ByteFile& file) {
        return WriteRecord(file, RecordLengthOf(kind), 1, CountRecord(kind, 0));
    });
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
