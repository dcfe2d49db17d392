/*
 * Keeps the seal file in step with the diary files it lists. A change to a sealed diary reads the
 * seal file, compares its chain under the diary's keys, amends the lists, computes the chain anew,
 * writes the file and remembers the new chain in the settings. New contents are written to a copy
 * named with "~" and then renamed, so a broken write leaves the old file in place. Where several
 * files change together, the order of seal write and renames lets RepairSealLeftovers decide at a
 * later start whether to finish the work or drop it.
 */
#include "core/storage/seal_store.h"

#include <algorithm>
#include <utility>

#include "core/common/date.h"
#include "core/common/text.h"
#include "core/storage/companion_files.h"
#include "core/storage/diary_file.h"
#include "core/storage/leftovers.h"
#include "core/storage/messages.h"

namespace core {

using platform::FileError;
namespace msg = storage_messages;

namespace {

constexpr const char* kSettingsSection = "SealedDiaries";

platform::Message SealMessage(std::string_view text) {
    return platform::Message{std::string(text), std::string(msg::kTitleSeal),
                             platform::Icon::Critical, platform::Buttons::Ok};
}

// The one answer both for a seal file that is missing or does not parse and for one whose chain
// does not match its contents.
Status SealDamaged() {
    return Status::Failure(SealCode::SealDamaged, FileError::Damaged,
                           SealMessage(msg::kSealFileDamaged));
}

}  // namespace

// Both branches carry SealCode::SealDamaged; they differ in the FileError and the message, so a
// caller that wants to tell a drive failure apart must look at the FileError.
Status SealNotRead(FileError e) {
    // Only a seal that is not there or not a seal is damaged: a drive that
    // failed while reading it is told as the drive's failure, which trying
    // again may mend, not as a seal the user would take for lost.
    if (e == FileError::FileNotFound || e == FileError::Damaged) return SealDamaged();
    return Status::Failure(
        SealCode::SealDamaged, e,
        FileFailureMessage(e, FailureTexts{msg::kRewriteDiskFull, failure_text::kNotReadyTryAgain,
                                           msg::kSealReadFailed}));
}

namespace {

// Dates are stored month first, so comparing them as text would put "01-01-2000" before
// "12-31-1999". They are compared as text only when one of them does not parse.
bool Earlier(const std::string& a, const std::string& b) {
    const std::optional<Date> da = Date::Parse(a);
    const std::optional<Date> db = Date::Parse(b);
    if (da && db) return *da < *db;
    return a < b;
}

}  // namespace

// Swaps the extension for the seal's. A dot counts only after the last slash: "my.dir/D1.qmd" and
// "my.dir/D1" both give "my.dir/D1.qmv", and the dot in the folder's name is left alone.
std::string SealPathOf(const std::string& dataPath) {
    const std::size_t dot = dataPath.rfind('.');
    const std::size_t slash = dataPath.rfind('/');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? dataPath.substr(0, dot) : dataPath) + std::string(seal::kSealExtension);
}

FileError CopySealForBackup(platform::FileSystem& files, const std::string& dataPath,
                            const std::string& backupPath) {
    const std::string seal = SealPathOf(dataPath);
    const std::size_t dot = backupPath.rfind('.');
    const std::string target = backupPath.substr(0, dot) + std::string(kSealBackupExtension);
    // A diary without a seal must not leave an earlier backup's seal beside its new backup, where
    // the two would not belong together. Having nothing to remove counts as success.
    if (!files.Exists(seal)) return files.Exists(target) ? files.Remove(target) : FileError::None;
    return CopyWhole(files, seal, target);
}

// Expects the header already deciphered, as RepairSealLeftovers passes it.
bool IsSealedHeader(std::string_view header) {
    std::string text(header);
    return DiaryHeader(text).Raw(field::Password) == seal::kPasswordMarker;
}

// `file` is assigned only on success, so a caller's value survives a failure. `problem` is set
// only when the bytes do not parse, not for errors of the file system.
FileError ReadSealFile(platform::FileSystem& files, const std::string& path, seal::SealFile& file,
                       std::string* problem) {
    if (!files.Exists(path)) return FileError::FileNotFound;
    std::unique_ptr<platform::ByteFile> in;
    FileError e = files.Open(path, platform::OpenMode::Read, in);
    std::uint64_t size = 0;
    if (e == FileError::None) e = in->Size(size);
    // A seal file lists at most one item per record a data file, a bookmark
    // file and a keyword file can hold.
    if (e == FileError::None && size > seal::kFixedBytes + 2 * seal::kCountBytes +
                                           seal::kChainBytes + 3 * 99999 * seal::kItemBytes)
        e = FileError::Damaged;
    std::string bytes;
    if (e == FileError::None) {
        // The size has passed the limit above, 132 + 8 + 32 + 299,997 x 26 = 7,800,094 bytes, so
        // an oversized file is refused before memory is taken for it.
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        e = in->ReadAt(0, bytes.data(), bytes.size(), got);
        // Fewer bytes than the file's size is not a whole seal, even if the read itself reported
        // no error.
        if (e == FileError::None && got != bytes.size()) e = FileError::Damaged;
    }
    e = CloseKeepingFirst(in, e);
    if (e != FileError::None) return e;
    std::string why;
    std::optional<seal::SealFile> parsed = seal::ParseSealFile(bytes, why);
    if (!parsed) {
        if (problem != nullptr) *problem = why;
        return FileError::Damaged;
    }
    file = std::move(*parsed);
    return FileError::None;
}

// The seal at `path` changes only with the rename, which runs after the copy was written and
// closed without error. On failure the copy is removed and the error returned is the one that
// stopped the write, not one from the removal.
FileError WriteSealFile(platform::FileSystem& files, const std::string& path,
                        const seal::SealFile& file) {
    const std::string partial = path + "~";
    const std::string bytes = seal::EncodeSealFile(file);
    std::unique_ptr<platform::ByteFile> out;
    FileError e = files.Open(partial, platform::OpenMode::CreateTruncate, out);
    if (e == FileError::None) e = out->WriteAt(0, bytes.data(), bytes.size());
    e = CloseKeepingFirst(out, e);
    if (e == FileError::None) e = files.Rename(partial, path);
    if (e != FileError::None && files.Exists(partial)) (void)files.Remove(partial);
    return e;
}

Result<std::shared_ptr<const seal::SealKeys>> UnlockSeal(platform::FileSystem& files,
                                                         const std::string& dataPath,
                                                         std::string_view password) {
    seal::SealFile file;
    if (FileError e = ReadSealFile(files, SealPathOf(dataPath), file); e != FileError::None)
        return SealNotRead(e);
    std::shared_ptr<const seal::SealKeys> keys =
        seal::OpenSeal(file, password, seal::SystemRandom());
    // OpenSeal gives nothing both for a wrong password and for an altered seal file, so the user
    // is told of a wrong password in either case. The chain is not compared here; the functions
    // that change the seal do that themselves.
    if (!keys) {
        return Status::Refusal(SealCode::WrongPassword,
                               platform::Message{std::string(msg::kSealWrongPassword),
                                                 std::string(msg::kTitleSealWrongPassword),
                                                 platform::Icon::Critical, platform::Buttons::Ok});
    }
    return keys;
}

// Stored under the diary's identity, not its path, so a moved or renamed diary still finds its
// value. Call it only once the seal file is on disk. A failure of the settings is ignored, because
// the seal itself has been written.
void RememberChain(platform::SettingsStore& settings, const seal::SealFile& file) {
    (void)settings.Set(kSettingsSection, seal::Hex(file.identity.data(), seal::kIdBytes),
                       seal::Hex(file.chain.data(), seal::kChainBytes));
}

// Chains have no order among themselves, so any chain other than the remembered one counts as
// older. A diary with nothing remembered gives false.
bool OlderThanRemembered(const platform::SettingsStore& settings, const seal::SealFile& file) {
    const std::string remembered =
        settings.Get(kSettingsSection, seal::Hex(file.identity.data(), seal::kIdBytes), "");
    return !remembered.empty() && remembered != seal::Hex(file.chain.data(), seal::kChainBytes);
}

namespace {

// Goes through SealPathOf so that the details files and the seal file agree on what the base name
// is.
std::string BaseOf(const std::string& dataPath) {
    const std::string sealPath = SealPathOf(dataPath);
    return sealPath.substr(0, sealPath.size() - seal::kSealExtension.size());
}

struct DetailPaths {
    std::string bookmarks;
    std::string keywords;
};
DetailPaths DetailPathsOf(const std::string& dataPath) {
    const std::string base = BaseOf(dataPath);
    return DetailPaths{base + ".qmb", base + ".qmk"};
}

Status SealWriteFailure(FileError e) {
    return Status::Failure(SealCode::SealWriteFailed, e,
                           NumberedError(msg::kSealWriteFailed, platform::ErrorNumber(e)));
}

}  // namespace

// An item is ten characters of date, the flag at index 10 and the sealed text from index 11, so 11
// characters or fewer hold no text. Items of another form are dropped without notice: a result
// shorter than `stored` shows that some item is not sealed, which CheckListedItems and
// RepairSealLeftovers rely on.
std::vector<seal::ManifestItem> ListingOf(const std::vector<std::string>& stored) {
    std::vector<seal::ManifestItem> listed;
    listed.reserve(stored.size());
    for (const std::string& item : stored) {
        if (item.size() <= 11 || item[10] != seal::kSealedFlag) continue;
        const std::optional<seal::Tag> tag = seal::TagOf(std::string_view(item).substr(11));
        if (tag) listed.push_back(seal::ManifestItem{item.substr(0, 10), *tag});
    }
    return listed;
}

// Raises a version 1 seal to version 2 by listing the sealed items the details files hold at this
// moment; a seal that already lists them is left untouched. Version and lists are covered by the
// chain, so the caller must compute it anew afterwards, as UpdateSeal does.
void ListDetailsAsFound(platform::FileSystem& files, const std::string& dataPath,
                        seal::SealFile& file) {
    if (file.ListsDetails()) return;
    file.version = seal::kFormatVersion;
    const DetailPaths paths = DetailPathsOf(dataPath);
    std::vector<std::string> stored;
    ListForm form = ListForm::Classic;
    (void)ReadListFileAsFarAsItHolds(files, paths.bookmarks, ListKind::Bookmarks, stored, form);
    file.bookmarks = ListingOf(stored);
    (void)ReadListFileAsFarAsItHolds(files, paths.keywords, ListKind::Keywords, stored, form);
    file.keywords = ListingOf(stored);
}

// Works in three steps: both new files are written as "~" copies, then the seal file that lists
// them, then the copies are renamed in. Until the seal is written a failure only needs the copies
// removed. After a stop between seal and renames, RepairSealLeftovers recognises the copies by the
// seal's lists and finishes.
Status WriteSealedDetails(platform::FileSystem& files, platform::SettingsStore* settings,
                          const std::string& dataPath, const seal::SealKeys& keys,
                          const std::vector<std::string>& bookmarks,
                          const std::vector<std::string>& keywords) {
    const std::string sealPath = SealPathOf(dataPath);
    seal::SealFile found;
    if (FileError e = ReadSealFile(files, sealPath, found); e != FileError::None)
        return SealNotRead(e);
    // Must come before the lists are changed: a new chain computed over an altered list would make
    // the alteration look genuine.
    if (seal::ChainOf(keys, found) != found.chain) return SealDamaged();

    const DetailPaths paths = DetailPathsOf(dataPath);
    // Holds references into `paths`, the arguments and `next`, so these must outlive `copies`.
    // Assigning to `listed` below writes straight into next.bookmarks or next.keywords.
    struct Copy {
        const std::string& path;
        ListKind kind;
        const std::vector<std::string>& items;
        std::vector<seal::ManifestItem>& listed;
    };
    // `found` stays as it was read, so that it can be written back if no copy can be renamed in.
    seal::SealFile next = found;
    next.version = seal::kFormatVersion;
    const Copy copies[] = {{paths.bookmarks, ListKind::Bookmarks, bookmarks, next.bookmarks},
                           {paths.keywords, ListKind::Keywords, keywords, next.keywords}};
    auto removeCopies = [&] {
        for (const Copy& c : copies)
            if (files.Exists(c.path + "~")) (void)files.Remove(c.path + "~");
    };
    for (const Copy& c : copies) {
        std::vector<std::string> stored;
        const FileError e = WriteListFileCopy(files, c.path + "~", c.kind, c.items, &keys, &stored);
        if (e != FileError::None) {
            removeCopies();
            return SealWriteFailure(e);
        }
        // The tags must come from the items as written: each sealing takes a fresh nonce, so
        // sealing the same text again would give another tag than the one in the copy.
        c.listed = ListingOf(stored);
    }
    // Only now are both lists complete; a chain computed earlier would not cover them.
    next.chain = seal::ChainOf(keys, next);
    if (FileError e = WriteSealFile(files, sealPath, next); e != FileError::None) {
        removeCopies();
        return SealWriteFailure(e);
    }
    // From here the seal lists the copies: the first rename that fails puts
    // the old seal back; after one rename the next start finishes the rest.
    bool renamed = false;
    for (const Copy& c : copies) {
        const FileError e = files.Rename(c.path + "~", c.path);
        if (e == FileError::None) {
            renamed = true;
            continue;
        }
        // The old seal may return only while neither file has been replaced; after one rename it
        // would no longer match that file. Otherwise, or if the old seal cannot be written back,
        // the new seal stays in force: the copies are kept for RepairSealLeftovers and its chain
        // is remembered. The caller gets a failure in each of these cases.
        if (!renamed && WriteSealFile(files, sealPath, found) == FileError::None) {
            removeCopies();
        } else if (settings != nullptr) {
            RememberChain(*settings, next);
        }
        return SealWriteFailure(e);
    }
    if (settings != nullptr) RememberChain(*settings, next);
    return Status::Success();
}

// Makes the same two tests UpdateSeal begins with but changes nothing, so a caller can be refused
// before it touches the data file.
Status CheckSealBeforeWrite(platform::FileSystem& files, const std::string& dataPath,
                            const seal::SealKeys& keys) {
    seal::SealFile file;
    if (FileError e = ReadSealFile(files, SealPathOf(dataPath), file); e != FileError::None)
        return SealNotRead(e);
    if (seal::ChainOf(keys, file) != file.chain) return SealDamaged();
    return Status::Success();
}

// With a tag the record of `date` is added or its tag replaced; without one it is taken off the
// list. Removing a date that is not listed leaves the entries alone, but the seal file is still
// written.
Status UpdateSeal(platform::FileSystem& files, platform::SettingsStore& settings,
                  const std::string& dataPath, const seal::SealKeys& keys, std::string_view date,
                  const std::optional<seal::Tag>& tag) {
    const std::string path = SealPathOf(dataPath);
    seal::SealFile file;
    if (FileError e = ReadSealFile(files, path, file); e != FileError::None) return SealNotRead(e);
    if (seal::ChainOf(keys, file) != file.chain) return SealDamaged();
    // Has to follow the chain test: raising the version changes what the chain covers, and the
    // stored chain belongs to the file as it was read.
    ListDetailsAsFound(files, dataPath, file);
    const std::string day(date);
    // Finds the first item not earlier than `day`, which relies on the list being in date order.
    // With 03-01-2021 and 03-05-2021 listed, 03-03-2021 stops at the second and is inserted before
    // it; a date later than all gets end() and is appended.
    auto at =
        std::find_if(file.items.begin(), file.items.end(),
                     [&](const seal::ManifestItem& item) { return !Earlier(item.date, day); });
    const bool present = at != file.items.end() && at->date == day;
    if (tag) {
        if (present) {
            at->tag = *tag;
        } else {
            file.items.insert(at, seal::ManifestItem{day, *tag});
        }
    } else if (present) {
        file.items.erase(at);
    }
    file.chain = seal::ChainOf(keys, file);
    if (FileError e = WriteSealFile(files, path, file); e != FileError::None)
        return SealWriteFailure(e);
    // Only after the write succeeded: remembering a chain that never reached the disk would make
    // the seal still there count as older.
    RememberChain(settings, file);
    return Status::Success();
}

// Settles what an interrupted sealing, unsealing or details write left in `dir`, which must end in
// a slash because names are appended to it directly. The order matters: the data file's copy is
// dealt with first, since later steps read the header of the ".qmd" file to decide whether the
// diary is sealed.
void RepairSealLeftovers(platform::FileSystem& files, const std::string& dir,
                         std::string_view table) {
    // If the seal file exists, the sealing had got far enough to be finished and the copy becomes
    // the data file. Without it nothing could open the copy's texts, so the copy is dropped and
    // the data file stays as it was.
    for (const std::string& name : files.List(dir, std::string(kSealingCopy))) {
        const std::string base = dir + name.substr(0, name.size() - kSealingCopy.size());
        if (files.Exists(base + std::string(seal::kSealExtension))) {
            (void)files.Rename(dir + name, base + ".qmd");
        } else {
            (void)files.Remove(dir + name);
        }
    }
    for (const std::string& name : files.List(dir, std::string(kUnsealingCopy)))
        (void)files.Remove(dir + name);
    // A seal copy that was never renamed is not in force; the seal under its proper name, if there
    // is one, still is.
    for (const std::string& name : files.List(dir, std::string(seal::kSealExtension) + "~"))
        (void)files.Remove(dir + name);
    for (const std::string& name : files.List(dir, std::string(seal::kSealExtension))) {
        const std::string base = dir + name.substr(0, name.size() - seal::kSealExtension.size());
        std::string deciphered;
        // The seal goes only when the data file's header was read, is valid and shows an unsealed
        // diary. In doubt it stays, because it holds the wrapped key without which sealed texts
        // cannot be opened.
        if (files.Exists(base + ".qmd") &&
            ReadHeaderFile(files, base + ".qmd", table, deciphered) == FileError::None &&
            IsValidHeader(deciphered) && !IsSealedHeader(deciphered)) {
            (void)files.Remove(dir + name);
        }
    }
    const std::pair<std::string_view, const char*> sealedCopies[] = {{kSealingBookmarks, ".qmb"},
                                                                     {kSealingKeywords, ".qmk"}};
    // These copies belong to a sealing, so they are renamed in only if the data file is sealed by
    // now, which the first loop may just have brought about.
    for (const auto& [suffix, extension] : sealedCopies) {
        for (const std::string& name : files.List(dir, std::string(suffix))) {
            const std::string base = dir + name.substr(0, name.size() - suffix.size());
            std::string deciphered;
            if (files.Exists(base + ".qmd") &&
                ReadHeaderFile(files, base + ".qmd", table, deciphered) == FileError::None &&
                IsValidHeader(deciphered) && IsSealedHeader(deciphered)) {
                (void)files.Rename(dir + name, base + extension);
            } else {
                (void)files.Remove(dir + name);
            }
        }
    }
    // A details write's copy its seal file lists was to be renamed in: the
    // seal file had come, so the write is finished.
    const std::pair<const char*, ListKind> written[] = {{".qmb", ListKind::Bookmarks},
                                                        {".qmk", ListKind::Keywords}};
    for (const auto& [extension, kind] : written) {
        for (const std::string& name : files.List(dir, std::string(extension) + "~")) {
            const std::string copy = dir + name;
            // Five characters are the extension and the tilde: "D0000001.qmb~" gives "D0000001".
            const std::string base = copy.substr(0, copy.size() - 5);
            seal::SealFile file;
            if (ReadSealFile(files, base + std::string(seal::kSealExtension), file) !=
                    FileError::None ||
                !file.ListsDetails())
                continue;
            std::vector<std::string> stored;
            ListForm form = ListForm::Classic;
            if (ReadListFile(files, copy, kind, stored, &form) != FileError::None ||
                form != ListForm::Sealed)
                continue;
            const auto& listed = kind == ListKind::Bookmarks ? file.bookmarks : file.keywords;
            // The tags must match in the seal's order, and the equal sizes rule out items that
            // ListingOf dropped as unsealed. A copy whose seal file was never written carries
            // other tags and is not renamed in.
            if (ListingOf(stored) == listed && ListingOf(stored).size() == stored.size())
                (void)files.Rename(copy, base + extension);
        }
    }
    // An unsealing renames its copies in before its data file: one left
    // over belongs to a diary still sealed.
    for (std::string_view suffix : {kUnsealingBookmarks, kUnsealingKeywords})
        for (const std::string& name : files.List(dir, std::string(suffix)))
            (void)files.Remove(dir + name);
}

}  // namespace core
