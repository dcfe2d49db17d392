/*
 * Compares what a sealed diary holds on disk with the list in its seal file. The list becomes a
 * map from date to position and tag; the stored records are then walked in file order and matched
 * against it, and listed dates that no record claimed are reported as removed. CheckSeal reads the
 * seal file first and stops if that fails, since there is then nothing to compare with. With keys
 * it also tests the chain and opens the texts. The bookmark and keyword files come last, through
 * CheckListedItems, which needs no keys because it compares tags alone.
 */
#include "core/storage/seal_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "core/storage/companion_files.h"
#include "core/storage/messages.h"
#include "core/storage/seal_store.h"

namespace core {

namespace msg = storage_messages;

namespace {

// The seal's entry for one date, with its place in the list. Once `seen` is set the entry is used
// up, so a second record of the same date counts as not listed.
struct Listed {
    std::size_t index;
    seal::Tag tag;
    bool seen = false;
};

// The part after the last slash: "diaries/D0000001.qmb" gives "D0000001.qmb", and a path without a
// slash comes back whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<SealFinding> CheckListedItems(const std::vector<seal::ManifestItem>& listed,
                                          const std::vector<std::string>& stored) {
    std::vector<SealFinding> found;
    std::map<std::string, Listed> byDate;
    // emplace ignores a date already in the map, so the first listing of a date gives its position
    // and tag.
    for (std::size_t i = 0; i < listed.size(); ++i)
        byDate.emplace(listed[i].date, Listed{i, listed[i].tag});
    std::optional<std::size_t> previous;
    for (const std::string& item : stored) {
        const std::string date = item.substr(0, std::min<std::size_t>(item.size(), 10));
        // A list of one item gives one entry or none, so front() below is valid once the empty
        // case has been dealt with.
        const std::vector<seal::ManifestItem> one = ListingOf({item});
        auto it = byDate.find(date);
        if (one.empty()) {
            // Not of the sealed form: stored without the seal, or no sealed text.
            const bool flagged = item.size() > 10 && item[10] == seal::kSealedFlag;
            found.push_back(
                {date, std::string(flagged ? msg::kCheckNotASealedText : msg::kCheckNotSealed)});
            // Marked although it is wrong, so that the same date is not reported a second time as
            // removed.
            if (it != byDate.end()) it->second.seen = true;
            continue;
        }
        if (it == byDate.end() || it->second.seen) {
            found.push_back({date, std::string(msg::kCheckNotListed)});
            continue;
        }
        it->second.seen = true;
        if (it->second.tag != one.front().tag)
            found.push_back({date, std::string(msg::kCheckOtherVersion)});
        // `previous` moves on even after a finding, so one misplaced item does not condemn those
        // after it. Listed A, B, C and stored C, A, B give the positions 2, 0, 1: A is reported
        // because 0 < 2, B is not because 1 > 0.
        if (previous && it->second.index < *previous)
            found.push_back({date, std::string(msg::kCheckItemOutOfPlace)});
        previous = it->second.index;
    }
    for (const seal::ManifestItem& item : listed) {
        if (!byDate.at(item.date).seen)
            found.push_back({item.date, std::string(msg::kCheckRemoved)});
    }
    return found;
}

std::vector<SealFinding> CheckSeal(platform::FileSystem& files, const DiaryRef& diary,
                                   const seal::SealKeys* keys,
                                   const platform::SettingsStore* settings) {
    std::vector<SealFinding> found;
    seal::SealFile file;
    std::string problem;
    const platform::FileError read = ReadSealFile(files, SealPathOf(diary.path), file, &problem);
    if (read == platform::FileError::FileNotFound) {
        found.push_back({"", std::string(msg::kCheckSealMissing)});
        return found;
    }
    // `problem` is filled only when the bytes were read but did not parse; for other failures the
    // platform's title of the error stands in.
    if (read != platform::FileError::None) {
        found.push_back({"", std::string(msg::kCheckSealUnreadable) +
                                 (problem.empty() ? platform::ErrorTitle(read) : problem)});
        return found;
    }
    // The chain is keyed, so it cannot be recomputed without the keys. A finding here does not end
    // the check: the records are still compared with the list as it stands.
    if (keys != nullptr) {
        if (seal::ChainOf(*keys, file) != file.chain)
            found.push_back({"", std::string(msg::kCheckSealAltered)});
        if (settings != nullptr && OlderThanRemembered(*settings, file))
            found.push_back({"", std::string(msg::kSealOlderThanRemembered)});
    }

    std::map<std::string, Listed> listed;
    for (std::size_t i = 0; i < file.items.size(); ++i)
        listed.emplace(file.items[i].date, Listed{i, file.items[i].tag});

    // A file cut short is read as far as it holds whole records: what it
    // lost is then named by the seal's list.
    DiaryRef held = diary;
    std::unique_ptr<platform::ByteFile> data;
    std::uint64_t size = 0;
    if (files.Open(diary.path, platform::OpenMode::Read, data) == platform::FileError::None &&
        data->Size(size) == platform::FileError::None && diary.recordLength > 0) {
        // The division drops a partial record at the end: 2500 bytes at a record length of 1000
        // hold 2 whole records, so a lastRecord of 5 becomes 2. A file longer than expected does
        // not raise lastRecord.
        const auto whole = static_cast<long>(size / static_cast<std::uint64_t>(diary.recordLength));
        held.lastRecord = std::min(held.lastRecord, whole);
    }
    if (data) (void)data->Close();
    EntryScanner scanner(files, held);
    if (Status opened = scanner.Open(); !opened.Ok()) {
        found.push_back({"", std::string(msg::kCheckDataUnreadable)});
        return found;
    }
    std::optional<std::size_t> previous;
    for (;;) {
        auto next = scanner.NextRaw();
        // A failed read ends the walk but not the check; listed records not reached by then stay
        // unseen and are named below.
        if (!next.Ok()) {
            found.push_back({"", std::string(msg::kCheckDataUnreadable)});
            break;
        }
        if (!next->has_value()) break;
        const EntryRecord& entry = **next;
        const std::string& date = entry.head.date;
        // Not marked as seen: if the seal still lists this date, its text has gone and the date is
        // reported as removed.
        if (entry.text.empty() && !entry.head.sealed) continue;  // an empty day
        if (!entry.head.sealed) {
            found.push_back({date, std::string(msg::kCheckNotSealed)});
            if (auto it = listed.find(date); it != listed.end()) it->second.seen = true;
            continue;
        }
        std::optional<seal::Tag> tag;
        if (keys != nullptr) {
            // The date is part of what was sealed, so a text moved here from another day fails to
            // open although its tag can be read.
            if (seal::OpenText(*keys, date, entry.text, nullptr)) tag = seal::TagOf(entry.text);
            if (!tag) {
                found.push_back({date, std::string(msg::kCheckDoesNotOpen)});
                auto it = listed.find(date);
                if (it != listed.end()) it->second.seen = true;
                continue;
            }
        } else {
            tag = seal::TagOf(entry.text);
            if (!tag) {
                found.push_back({date, std::string(msg::kCheckNotASealedText)});
                continue;
            }
        }
        auto it = listed.find(date);
        if (it == listed.end() || it->second.seen) {
            found.push_back({date, std::string(msg::kCheckNotListed)});
            continue;
        }
        it->second.seen = true;
        // With keys the text has opened by now, so a differing tag means a genuine text of this
        // date, but not the one the seal lists, such as an earlier state of the entry.
        if (it->second.tag != *tag) found.push_back({date, std::string(msg::kCheckOtherVersion)});
        if (previous && it->second.index < *previous)
            found.push_back({date, std::string(msg::kCheckOutOfPlace)});
        previous = it->second.index;
    }
    (void)scanner.Close();
    for (const seal::ManifestItem& item : file.items) {
        if (!listed.at(item.date).seen)
            found.push_back({item.date, std::string(msg::kCheckRemoved)});
    }
    // A version 1 seal lists no details, so comparing them would report their sealed items as not
    // listed.
    if (file.ListsDetails()) {
        const std::string sealPath = SealPathOf(diary.path);
        const std::string base = sealPath.substr(0, sealPath.size() - seal::kSealExtension.size());
        const std::pair<const char*, ListKind> both[] = {{".qmb", ListKind::Bookmarks},
                                                         {".qmk", ListKind::Keywords}};
        for (const auto& [extension, kind] : both) {
            std::vector<std::string> stored;
            ListForm form = ListForm::Classic;
            const std::string path = base + extension;
            if (ReadListFileAsFarAsItHolds(files, path, kind, stored, form) !=
                platform::FileError::None)
                continue;  // the details check names a file that cannot be read
            const auto& list = kind == ListKind::Bookmarks ? file.bookmarks : file.keywords;
            // A classic file the seal lists nothing of reads as it is.
            if (form == ListForm::Classic && list.empty()) continue;
            // CheckListedItems knows no paths and leaves `file` empty; without the name set here
            // its findings would read as ones about the data file.
            for (SealFinding& f : CheckListedItems(list, stored)) {
                f.file = FileNameOf(path);
                found.push_back(std::move(f));
            }
        }
    }
    return found;
}

}  // namespace core
