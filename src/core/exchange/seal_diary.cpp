#include "core/exchange/seal_diary.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/common/text.h"
#include "core/exchange/record_io.h"
#include "core/search/details.h"
#include "core/storage/ciphers.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_file.h"
#include "core/storage/entry_walk.h"
#include "core/storage/leftovers.h"
#include "core/storage/messages.h"
#include "core/storage/open_diary.h"
#include "core/storage/save_entry.h"
#include "core/storage/seal_store.h"

namespace core {

using platform::FileError;
namespace msg = storage_messages;

namespace {

platform::Message Box(std::string_view text, platform::Icon icon) {
    return platform::Message{std::string(text), std::string(msg::kTitleSeal), icon,
                             platform::Buttons::Ok};
}

Status Refused(SealCode code, std::string_view text) {
    return Status::Refusal(code, Box(text, platform::Icon::Exclamation));
}

Status Failed(FileError e) {
    return Status::Failure(
        SealCode::RewriteFailed, e,
        FileFailureMessage(e, FailureTexts{msg::kRewriteDiskFull, failure_text::kNotReadyTryAgain,
                                           msg::kWriteHeaderUnexpected}));
}

std::string BasePath(Session& session, int slot) {
    return session.state.StorageDir + session.catalog.Slot(slot).fileName.substr(0, 8);
}

DiaryRef RefOfSlot(Session& session, int slot, std::shared_ptr<const seal::SealKeys> keys) {
    std::string header = session.catalog.Slot(slot).header;
    DiaryHeader view(header);
    return DiaryRef{session.state.StorageDir + session.catalog.Slot(slot).fileName,
                    view.RecordLength(), view.LastRecord(), KeyValuesFromHeader(header),
                    std::move(keys)};
}

// Each entry record read in plain text, turned into its new stored text.
// Failures stop the walk with their status.
using Transform = std::function<Result<std::string>(const EntryRecord& plain)>;

// Reads every entry of `diary` through `transform` and writes the new data
// file to `tmpPath` with `header` (its record length raised when a new record
// needs it). The diary itself is not touched.
Status WriteRewritten(Session& session, const DiaryRef& diary, std::string& header,
                      const std::string& tmpPath, const Transform& transform,
                      platform::Progress& progress) {
    std::vector<std::string> records;
    records.reserve(static_cast<std::size_t>(std::max<long>(diary.lastRecord - 1, 0)));
    std::size_t widest = static_cast<std::size_t>(std::max(diary.recordLength - 2, 0));
    Status walked = ForEachEntry(session.platform.files, diary, [&](EntryRecord& plain) -> Status {
        Result<std::string> record = transform(plain);
        if (!record.Ok()) return record.status();
        widest = std::max(widest, record->size());
        records.push_back(std::move(*record));
        progress.Step(static_cast<int>(std::min<long>(plain.record, 0x7FFFFFFF)));
        return Status::Success();
    });
    if (!walked.Ok()) return walked;
    if (widest > static_cast<std::size_t>(kMaxRecordText)) return Failed(FileError::Damaged);

    const int newLength = static_cast<int>(widest) + 2;
    DiaryHeader(header).Set(field::RecordLength, std::to_string(newLength));
    std::optional<std::string> enciphered =
        HeaderEncipher(Trim(header), HeaderTable(session.platform.settings));
    if (!enciphered || enciphered->size() > widest) return Failed(FileError::Damaged);

    platform::FileSystem& files = session.platform.files;
    std::unique_ptr<platform::ByteFile> out;
    FileError e = files.Open(tmpPath, platform::OpenMode::CreateTruncate, out);
    if (e == FileError::None) e = WriteRecord(*out, newLength, 1, PadRight(*enciphered, widest));
    if (e == FileError::None) {
        RecordWriter writer(*out, newLength, 2);
        for (const std::string& record : records) {
            if (e = writer.Append(record); e != FileError::None) break;
        }
        if (e == FileError::None) e = writer.Flush();
    }
    e = CloseKeepingFirst(out, e);
    if (e != FileError::None) {
        if (files.Exists(tmpPath)) (void)files.Remove(tmpPath);
        return Failed(e);
    }
    return Status::Success();
}

// The session's view of slot `slot` after its data file was replaced.
void TakeHeader(Session& session, int slot, const std::string& header) {
    session.catalog.Slot(slot).header = header;
}

std::string TooLong(const std::string& date) {
    return std::string(msg::kSealTooLongStart) + date + std::string(msg::kSealTooLongEnd);
}

// Seals one plain entry; `items` gets its listing.
Result<std::string> SealedRecord(const seal::SealKeys& keys, const EntryRecord& entry,
                                 std::vector<seal::ManifestItem>& items) {
    const std::string plain = Trim(entry.text);
    if (plain.empty()) return entry.head.date + "0";
    if (plain.size() > kMaxSealedEntryText)
        return Refused(SealCode::TooLong, TooLong(entry.head.date));
    seal::ManifestItem item{entry.head.date, {}};
    std::string record = entry.head.date + seal::kSealedFlag +
                         seal::SealText(keys, entry.head.date, plain, &item.tag);
    items.push_back(std::move(item));
    return record;
}

// The bookmark and keyword files of a diary being sealed or unsealed: the
// plain lists, and which files there are to convert. Both files are
// rewritten whole in the other form as copies beside them, renamed in
// before the data file, and put back in their old form should the data
// file's rename fail, so that a failure leaves them as they were.
struct DetailsConversion {
    DetailFiles paths;
    DetailLists lists;
    struct Copy {
        const std::string* path;
        ListKind kind;
        const std::vector<std::string>* items;
        std::string copy;
        std::string old;  // the file's bytes as found, to put back
        bool renamed = false;
    };
    std::vector<Copy> copies;  // one for each file that exists
};

FileError ReadWholeFile(platform::FileSystem& files, const std::string& path, std::string& bytes) {
    std::unique_ptr<platform::ByteFile> in;
    FileError e = files.Open(path, platform::OpenMode::Read, in);
    std::uint64_t size = 0;
    if (e == FileError::None) e = in->Size(size);
    if (e == FileError::None) {
        bytes.assign(static_cast<std::size_t>(size), '\0');
        std::size_t got = 0;
        e = in->ReadAt(0, bytes.data(), bytes.size(), got);
        if (e == FileError::None && got != bytes.size()) e = FileError::Damaged;
    }
    return CloseKeepingFirst(in, e);
}

// Writes `bytes` whole as `path`: beside it, flushed, then renamed over it.
FileError PutBytesWhole(platform::FileSystem& files, const std::string& path,
                        const std::string& bytes) {
    const std::string partial = path + "~";
    std::unique_ptr<platform::ByteFile> out;
    FileError e = files.Open(partial, platform::OpenMode::CreateTruncate, out);
    if (e == FileError::None && !bytes.empty()) e = out->WriteAt(0, bytes.data(), bytes.size());
    e = CloseKeepingFirst(out, e);
    if (e == FileError::None) e = files.Rename(partial, path);
    if (e != FileError::None && files.Exists(partial)) (void)files.Remove(partial);
    return e;
}

// Reads the lists with `from` (the keys of a sealed diary, null for a
// classic one). A list that cannot be read, or is damaged, stops the run
// with its message before anything is written: converting it would lose
// what it holds, or leave it in the wrong form.
Status ReadDetailsToConvert(Session& session, int slot, const seal::SealKeys* from, bool sealing,
                            DetailsConversion& out) {
    platform::FileSystem& files = session.platform.files;
    out.paths = DetailFilesOf(session.state.StorageDir, session.catalog.Slot(slot).fileName);
    out.lists = ReadDetailFiles(files, out.paths, from);
    if (out.lists.damage)
        return Status::Failure(SealCode::DetailsDamaged, FileError::Damaged, *out.lists.damage);
    const std::string base = BasePath(session, slot);
    const std::pair<const std::string*, ListKind> both[] = {
        {&out.paths.bookmarks, ListKind::Bookmarks}, {&out.paths.keywords, ListKind::Keywords}};
    for (const auto& [path, kind] : both) {
        if (!files.Exists(*path)) continue;
        const bool bookmarks = kind == ListKind::Bookmarks;
        const std::string_view suffix =
            sealing ? (bookmarks ? kSealingBookmarks : kSealingKeywords)
                    : (bookmarks ? kUnsealingBookmarks : kUnsealingKeywords);
        std::string old;
        if (FileError e = ReadWholeFile(files, *path, old); e != FileError::None) return Failed(e);
        out.copies.push_back({path, kind, bookmarks ? &out.lists.bookmarks : &out.lists.keywords,
                              base + std::string(suffix), std::move(old)});
    }
    return Status::Success();
}

void RemoveDetailCopies(platform::FileSystem& files, const DetailsConversion& c) {
    for (const auto& copy : c.copies)
        if (files.Exists(copy.copy)) (void)files.Remove(copy.copy);
}

// Writes each file's copy in the new form (`to`: the keys to seal with, null
// for the classic form); with `listing`, the seal file's lists of them.
FileError WriteDetailCopies(platform::FileSystem& files, const DetailsConversion& c,
                            const seal::SealKeys* to, seal::SealFile* listing = nullptr) {
    for (const auto& copy : c.copies) {
        std::vector<std::string> stored;
        const FileError e =
            WriteListFileCopy(files, copy.copy, copy.kind, *copy.items, to, &stored);
        if (e != FileError::None) {
            RemoveDetailCopies(files, c);
            return e;
        }
        if (listing != nullptr)
            (copy.kind == ListKind::Bookmarks ? listing->bookmarks : listing->keywords) =
                ListingOf(stored);
    }
    return FileError::None;
}

// Puts every file renamed in so far back as it was, byte for byte (a sealed
// one must keep the items its seal file lists).
void PutDetailsBack(platform::FileSystem& files, DetailsConversion& c) {
    for (auto& copy : c.copies) {
        if (copy.renamed) (void)PutBytesWhole(files, *copy.path, copy.old);
        copy.renamed = false;
    }
    RemoveDetailCopies(files, c);
}

// Renames the copies over their files; on a failure puts back those renamed
// already and deletes the rest.
FileError RenameDetailCopies(platform::FileSystem& files, DetailsConversion& c) {
    for (auto& copy : c.copies) {
        const FileError e = files.Rename(copy.copy, *copy.path);
        if (e != FileError::None) {
            PutDetailsBack(files, c);
            return e;
        }
        copy.renamed = true;
    }
    return FileError::None;
}

// Puts the sealed copy and its seal file in place: the seal file first, so
// that a copy found beside a seal file at the next start is known whole.
Status PutSealedInPlace(Session& session, int slot, const std::string& tmpPath,
                        seal::SealFile& file, const seal::SealKeys& keys, const std::string& header,
                        DetailsConversion* details = nullptr) {
    platform::FileSystem& files = session.platform.files;
    const std::string dataPath = session.state.StorageDir + session.catalog.Slot(slot).fileName;
    file.chain = seal::ChainOf(keys, file);
    FileError e = WriteSealFile(files, SealPathOf(dataPath), file);
    // The details' copies go in after the seal file: from then on the next
    // start finishes the sealing whatever happens.
    if (e == FileError::None && details != nullptr) e = RenameDetailCopies(files, *details);
    if (e == FileError::None) {
        e = files.Rename(tmpPath, dataPath);
        if (e != FileError::None && details != nullptr) PutDetailsBack(files, *details);
    }
    if (e != FileError::None) {
        if (details != nullptr) RemoveDetailCopies(files, *details);
        if (files.Exists(tmpPath)) (void)files.Remove(tmpPath);
        return Failed(e);
    }
    TakeHeader(session, slot, header);
    RememberChain(session.platform.settings, file);
    return Status::Success();
}

std::string PadPathOf(Session& session, int slot) {
    return session.state.StorageDir + CompanionName(session.catalog.Slot(slot).fileName, "qmp");
}

// The diary's note as it is stored now, when it has one that reads.
std::optional<std::string> PresentNote(Session& session, int slot, const DiaryRef& diary) {
    const std::string path = PadPathOf(session, slot);
    if (!session.platform.files.Exists(path)) return std::nullopt;
    std::string note;
    bool ok = false;
    if (ReadScratchpadAt(session.platform.files, path, diary.key, diary.seal.get(), note, ok) !=
            FileError::None ||
        !ok) {
        return std::nullopt;  // damaged: left for the scratchpad to report
    }
    return note;
}

// A closing's backup copy of the sealed form opens only with the old
// password (an unsealing may set another, or none) and only beside its seal
// copy: it becomes a copy of the classic diary at once, as a sealing does
// the other way, rather than at the next closing. The new copy is whole
// (written beside, then renamed) before the seal copy goes, so a failure
// leaves the old pair or the new copy, never a sealed copy without its seal.
Status ReplaceSealedBackup(Session& session, int slot, const std::string& dataPath) {
    platform::FileSystem& files = session.platform.files;
    const std::string backup = BasePath(session, slot) + ".dbk";
    const std::string sealCopy = BasePath(session, slot) + std::string(kSealBackupExtension);
    if (!files.Exists(backup)) return Status::Success();
    FileError e = CopyWhole(files, dataPath, backup);
    if (e == FileError::None && files.Exists(sealCopy)) e = files.Remove(sealCopy);
    return e == FileError::None ? Status::Success() : Failed(e);
}

}  // namespace

Status SealDiary(Session& session, int slot, const seal::KdfLimits& limits,
                 seal::RandomBytes random, platform::Progress& progress) {
    std::string header = session.catalog.Slot(slot).header;
    if (IsSealedHeader(header)) return Refused(SealCode::AlreadySealed, msg::kAlreadySealed);
    const std::string password = DiaryHeader(header).Password();
    if (password.empty()) return Refused(SealCode::NotProtected, msg::kSealNeedsPassword);

    seal::SealFile file;
    std::shared_ptr<seal::SealKeys> keys = seal::NewSeal(password, limits, std::move(random), file);
    if (!keys) {
        return Status::Failure(SealCode::OutOfMemory, FileError::None,
                               Box(msg::kSealOutOfMemory, platform::Icon::Critical));
    }
    const DiaryRef diary = RefOfSlot(session, slot, nullptr);
    const std::optional<std::string> note = PresentNote(session, slot, diary);
    if (note && Trim(*note).size() > kMaxSealedPadNote)
        return Refused(SealCode::TooLong, msg::kSealPadTooLong);
    DetailsConversion details;
    if (Status read = ReadDetailsToConvert(session, slot, nullptr, true, details); !read.Ok())
        return read;
    progress.Start(0, static_cast<int>(std::clamp<long>(diary.lastRecord, 0, 0x7FFFFFFF)), 0);
    DiaryHeader(header).Set(field::Password, seal::kPasswordMarker);
    const std::string tmpPath = BasePath(session, slot) + std::string(kSealingCopy);
    Status written = WriteRewritten(
        session, diary, header, tmpPath,
        [&](const EntryRecord& entry) { return SealedRecord(*keys, entry, file.items); }, progress);
    if (written.Ok()) {
        if (FileError e = WriteDetailCopies(session.platform.files, details, keys.get(), &file);
            e != FileError::None) {
            (void)session.platform.files.Remove(tmpPath);
            written = Failed(e);
        }
    }
    Status done = written.Ok()
                      ? PutSealedInPlace(session, slot, tmpPath, file, *keys, header, &details)
                      : written;
    progress.Finish();
    if (!done.Ok()) return done;
    if (session.state.OpenSlot == slot) session.state.Seal = keys;
    // The note follows the entries; should this write fail, the note reads
    // as damaged and is set aside, never lost.
    if (note) {
        const FileError e = WriteScratchpadAt(session.platform.files, PadPathOf(session, slot),
                                              diary.key, keys.get(), *note);
        if (e != FileError::None) return Failed(e);
    }
    // A backup copy made at a closing while the diary was classic would keep
    // every entry readable beside the sealed diary: it becomes a copy of the
    // sealed one.
    const std::string backup = BasePath(session, slot) + ".dbk";
    platform::FileSystem& files = session.platform.files;
    if (files.Exists(backup)) {
        const std::string dataPath = diary.path;
        FileError e = CopySealForBackup(files, dataPath, backup);
        if (e == FileError::None) e = CopyWhole(files, dataPath, backup);
        if (e != FileError::None) return Failed(e);
    }
    return done;
}

Status UnsealDiary(Session& session, int slot, std::string_view password,
                   platform::Progress& progress) {
    std::string header = session.catalog.Slot(slot).header;
    if (!IsSealedHeader(header)) return Refused(SealCode::NotSealed, msg::kNotSealed);
    platform::FileSystem& files = session.platform.files;
    const std::string dataPath = session.state.StorageDir + session.catalog.Slot(slot).fileName;
    auto keys = UnlockSeal(files, dataPath, password);
    if (!keys.Ok()) return keys.status();

    const DiaryRef diary = RefOfSlot(session, slot, *keys);
    const std::optional<std::string> note = PresentNote(session, slot, diary);
    // A note the classic key cannot hold would be lost: it is refused first.
    if (note) {
        CipherResult classic = EntryEncipherText(*note, diary.key);
        if (!classic.ok || classic.text.size() > static_cast<std::size_t>(kScratchpadChars))
            return Refused(SealCode::TooLong, msg::kUnsealPadCannotBeHeld);
    }
    DetailsConversion details;
    if (Status read = ReadDetailsToConvert(session, slot, keys->get(), false, details); !read.Ok())
        return read;
    const bool encipher = DiaryHeader(header).Flag(field::EncryptEntries);
    DiaryHeader(header).Set(field::Password, Trim(password));
    progress.Start(0, static_cast<int>(std::clamp<long>(diary.lastRecord, 0, 0x7FFFFFFF)), 0);
    const std::string tmpPath = BasePath(session, slot) + std::string(kUnsealingCopy);
    Status done = WriteRewritten(
        session, diary, header, tmpPath,
        [&](const EntryRecord& entry) -> Result<std::string> {
            const std::string plain = Trim(entry.text);
            if (encipher && !plain.empty()) {
                CipherResult c = EntryEncipherText(plain, diary.key);
                if (c.ok) return entry.head.date + "1" + c.text;
            }
            return entry.head.date + "0" + plain;
        },
        progress);
    // The details go back to the classic form before the data file: should
    // the run stop between, a sealed diary reads classic details as they are.
    if (done.Ok()) {
        FileError e = WriteDetailCopies(files, details, nullptr);
        if (e == FileError::None) e = RenameDetailCopies(files, details);
        if (e != FileError::None) {
            (void)files.Remove(tmpPath);
            done = Failed(e);
        }
    }
    if (done.Ok()) {
        // One step puts the classic diary in place; the seal file left beside
        // it then means nothing and goes (or goes at the next start).
        if (FileError e = files.Rename(tmpPath, dataPath); e != FileError::None) {
            if (files.Exists(tmpPath)) (void)files.Remove(tmpPath);
            PutDetailsBack(files, details);
            done = Failed(e);
        } else {
            if (note) {
                const FileError padWritten =
                    WriteScratchpadAt(files, PadPathOf(session, slot), diary.key, nullptr, *note);
                if (padWritten != FileError::None) done = Failed(padWritten);
            }
            (void)files.Remove(SealPathOf(dataPath));
            TakeHeader(session, slot, header);
            if (session.state.OpenSlot == slot) session.state.Seal.reset();
            if (done.Ok()) done = ReplaceSealedBackup(session, slot, dataPath);
        }
    }
    progress.Finish();
    return done;
}

Status ChangeSealedPassword(Session& session, int slot, std::string_view oldPassword,
                            std::string_view newPassword, const seal::KdfLimits& limits) {
    if (!IsSealedHeader(session.catalog.Slot(slot).header))
        return Refused(SealCode::NotSealed, msg::kNotSealed);
    platform::FileSystem& files = session.platform.files;
    const std::string sealPath =
        SealPathOf(session.state.StorageDir + session.catalog.Slot(slot).fileName);
    seal::SealFile file;
    if (FileError e = ReadSealFile(files, sealPath, file); e != FileError::None)
        return SealNotRead(e);
    std::shared_ptr<const seal::SealKeys> keys =
        seal::OpenSeal(file, oldPassword, seal::SystemRandom());
    if (!keys) {
        return Status::Refusal(SealCode::WrongPassword,
                               platform::Message{std::string(msg::kSealWrongPassword),
                                                 std::string(msg::kTitleSealWrongPassword),
                                                 platform::Icon::Critical, platform::Buttons::Ok});
    }
    // Rewrapping signs the lists anew: an altered seal file is not.
    if (seal::ChainOf(*keys, file) != file.chain) {
        return Status::Failure(SealCode::SealDamaged, FileError::Damaged,
                               Box(msg::kSealFileDamaged, platform::Icon::Critical));
    }
    ListDetailsAsFound(files, session.state.StorageDir + session.catalog.Slot(slot).fileName, file);
    if (!seal::Rewrap(file, *keys, newPassword, limits)) {
        return Status::Failure(SealCode::OutOfMemory, FileError::None,
                               Box(msg::kSealOutOfMemory, platform::Icon::Critical));
    }
    if (FileError e = WriteSealFile(files, sealPath, file); e != FileError::None) return Failed(e);
    RememberChain(session.platform.settings, file);
    return Status::Success();
}

Status ResealOpenDiary(Session& session, platform::Progress& progress) {
    const int slot = session.state.OpenSlot;
    std::shared_ptr<const seal::SealKeys> keys = session.state.Seal;
    if (!keys || slot <= 0) return Status::Success();
    platform::FileSystem& files = session.platform.files;
    seal::SealFile file;
    const std::string dataPath = session.DataPath();
    if (FileError e = ReadSealFile(files, SealPathOf(dataPath), file); e != FileError::None)
        return SealNotRead(e);
    if (seal::ChainOf(*keys, file) != file.chain) {
        return Status::Failure(SealCode::SealDamaged, FileError::Damaged,
                               Box(msg::kSealFileDamaged, platform::Icon::Critical));
    }
    // The details stay as they are: their lists are kept (or, in a seal of
    // version 1, taken as found).
    ListDetailsAsFound(files, dataPath, file);
    file.items.clear();
    const DiaryRef diary = RefOfSlot(session, slot, keys);
    std::string header = session.catalog.Slot(slot).header;
    progress.Start(0, static_cast<int>(std::clamp<long>(diary.lastRecord, 0, 0x7FFFFFFF)), 0);
    const std::string tmpPath = BasePath(session, slot) + std::string(kSealingCopy);
    Status written = WriteRewritten(
        session, diary, header, tmpPath,
        [&](const EntryRecord& entry) { return SealedRecord(*keys, entry, file.items); }, progress);
    Status done =
        written.Ok() ? PutSealedInPlace(session, slot, tmpPath, file, *keys, header) : written;
    progress.Finish();
    return done;
}

Status AdoptImportedDiary(Session& session, const ImportDone& done, platform::Progress& progress) {
    // The rebuilt header carries the new record length and last record.
    session.Open().header = done.header;
    return ResealOpenDiary(session, progress);
}

}  // namespace core
