/*
 * Reads, searches and extends two sorted word lists stored as fixed-length records. A list begins
 * with 26 index cells and a count record; the cells hold the record numbers of the letter headers,
 * and each header is followed by its letter's words. Loading checks the cells, and look-ups use
 * them to bound a binary search, first in the main list, then in the learned one. Learning inserts
 * the word in memory, rebuilds the cells and replaces the file by a rename, so callers must go on
 * with the index it returns.
 */
#include "core/spelling/word_lists.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/common/text.h"
#include "core/spelling/check_scan.h"
#include "core/spelling/messages.h"
#include "core/storage/messages.h"
#include "core/storage/scratch_journal.h"

namespace core::spelling {

namespace text = core::spelling_text;
using platform::FileError;

namespace {

// low + (high - low) / 2 rounded to the nearest whole number, halves to the
// even one. The whole middle is rounded, not the half-span: with an odd low
// the two differ by one record.
long MiddleOf(long low, long high) {
    // 1 and 4 give 2.5 and so 2; 3 and 4 give 3.5 and so 4. Bounds more than two apart get a
    // record strictly between them, which keeps Search from standing still.
    const long sum = low + high;
    long floor = sum / 2;
    if (sum % 2 == 0) return floor;
    if (sum < 0) --floor;  // division truncates towards zero
    return (floor % 2 == 0) ? floor : floor + 1;
}

// The order the records must keep with one another: index and count
// records (digits) all stand below the letters, in no order among
// themselves ("100" after "99").
std::string_view OrderKey(const std::string& record) {
    // Index records get the empty key, so the order checks find them equal to one another and
    // below the letters. The view points into `record` and must not outlive it.
    if (!record.empty() && record[0] >= '0' && record[0] <= '9') return {};
    return record;
}

Status Failure(SpellCode code, FileError error, std::string_view message) {
    return Status::Failure(code, error, NumberedError(message, platform::ErrorNumber(error)));
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Writes `bytes` as the whole new content of `path`: beside it first, then
// renamed over it in one step.
FileError ReplaceFile(platform::FileSystem& files, const std::string& path,
                      const std::string& bytes, const std::string& journalDir) {
    // In the same directory as the target, so the rename does not have to cross to another drive.
    const std::string temp = DirectoryOf(path) + std::string(storage_messages::kLearnScratchName);
    // The program directory is no place a start looks: the note tells it.
    ScratchNote note(files, journalDir, temp);
    // Recorded before the scratch file exists: if the run breaks off later, the file left behind
    // is already noted.
    FileError e = note.Record();
    if (e != FileError::None) return e;
    std::unique_ptr<platform::ByteFile> file;
    e = files.Open(temp, platform::OpenMode::CreateTruncate, file);
    if (e != FileError::None) return e;
    e = file->WriteAt(0, bytes.data(), bytes.size());
    // Closed before the rename, and even after a failed write. The first error is kept, and one
    // that shows only at closing also stops the rename.
    const FileError closed = file->Close();
    if (e == FileError::None) e = closed;
    if (e == FileError::None) e = files.Rename(temp, path);
    if (e != FileError::None) (void)files.Remove(temp);
    return e;
}

// Records held in memory: the learned list while Learn rebuilds it.
class MemoryRecords final : public RecordSource {
  public:
    MemoryRecords(const std::vector<std::string>& raw, int recordLength)
        : raw_(raw), recordLength_(recordLength) {}
    FileError Read(long record, std::string& out) override {
        if (record < 1 || static_cast<std::size_t>(record) >= raw_.size()) {
            return FileError::Damaged;
        }
        const std::string& r = raw_[static_cast<std::size_t>(record)];
        const std::size_t count = static_cast<unsigned char>(r[0]) |
                                  (static_cast<std::size_t>(static_cast<unsigned char>(r[1])) << 8);
        if (count + 2 > static_cast<std::size_t>(recordLength_)) return FileError::Damaged;
        out = Trim(std::string_view(r).substr(2, count));
        return FileError::None;
    }

  private:
    // A reference, not a copy: Learn inserts and rewrites records while this reader is in use, and
    // its searches must see the result. The vector must outlive the reader.
    const std::vector<std::string>& raw_;
    int recordLength_;
};

// The search of one word in its letter's group of an open list.
FileError SearchGroup(RecordSource& list, const LetterIndex& index, std::string_view word,
                      SearchOutcome& outcome) {
    long low = 0, high = 0;
    outcome = SearchOutcome{};
    // A word that does not begin with a to z belongs to no group; it counts as not found, not as
    // an error.
    if (word.empty() || !GroupOf(index, word[0], low, high)) return FileError::None;
    return Search(list, word, low, high, outcome);
}

}  // namespace

// ---- ListFile

FileError ListFile::Open(platform::FileSystem& files, const std::string& path, int recordLength,
                         std::unique_ptr<ListFile>& list) {
    std::unique_ptr<platform::ByteFile> file;
    const FileError e = files.Open(path, platform::OpenMode::Read, file);
    if (e != FileError::None) return e;
    list.reset(new ListFile(std::move(file), recordLength));
    return FileError::None;
}

// Gathers the bytes from pages of 4096 kept in pages_, so searches through the same open list
// reuse what was read. A record may straddle two pages: 35 bytes at offset 4090 are 6 from page 0
// and 29 from page 1. At the end of the file fewer bytes come back without an error, so the caller
// must check the size.
FileError ListFile::Bytes(std::uint64_t offset, std::size_t size, std::string& bytes) {
    constexpr std::uint64_t kPage = 4096;
    bytes.clear();
    while (bytes.size() < size) {
        const std::uint64_t at = offset + bytes.size();
        const std::uint64_t page = at / kPage;
        auto it = pages_.find(page);
        if (it == pages_.end()) {
            std::string content(kPage, '\0');
            std::size_t got = 0;
            const FileError e = file_->ReadAt(page * kPage, content.data(), content.size(), got);
            if (e != FileError::None) return e;
            content.resize(got);
            it = pages_.emplace(page, std::move(content)).first;
        }
        const std::size_t from = static_cast<std::size_t>(at - page * kPage);
        if (from >= it->second.size()) break;
        bytes.append(it->second, from, std::min(size - bytes.size(), it->second.size() - from));
        if (it->second.size() < kPage) break;
    }
    return FileError::None;
}

// Records count from 1, so record 28 of length 35 starts at byte 945. The last record may be
// shorter than recordLength_, as long as its two count bytes and the characters they announce are
// there: 3, 0 and "cat" are enough. Must not be called after Close, which drops the file.
FileError ListFile::Read(long record, std::string& out) {
    if (record < 1) return FileError::Damaged;
    std::string bytes;
    const FileError e =
        Bytes(static_cast<std::uint64_t>(record - 1) * static_cast<std::uint64_t>(recordLength_),
              static_cast<std::size_t>(recordLength_), bytes);
    if (e != FileError::None) return e;
    const std::size_t got = bytes.size();
    if (got < 2) return FileError::Damaged;
    const std::size_t count = static_cast<unsigned char>(bytes[0]) |
                              (static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 8);
    if (count + 2 > got) return FileError::Damaged;
    out = Trim(std::string_view(bytes).substr(2, count));
    return FileError::None;
}

FileError ListFile::Close() {
    if (!file_) return FileError::None;
    const FileError e = file_->Close();
    file_.reset();
    return e;
}

// ---- the search

FileError Search(RecordSource& records, std::string_view word, long low, long high,
                 SearchOutcome& outcome) {
    // Both bounds are included. The range is halved while they are more than 2 apart, then the
    // rest is read one by one. With bounds 28 and 33 and a word between records 30 and 32, the
    // middles are 30, 32 and 31; then 30, 31 and 32 are compared, and position stays 31 if none
    // matches.
    outcome = SearchOutcome{};
    if (low > high) return FileError::Damaged;
    // What was read at the bounds so far: a middle outside them means the
    // records are not in order.
    std::optional<std::string> lowText, highText;
    std::string record;
    long middle = MiddleOf(low, high);
    while (true) {
        // Kept even when the word is not found: IsKnown and PositionOf hand it on as the place
        // where the search ended.
        outcome.position = middle;
        FileError e = records.Read(middle, record);
        if (e != FileError::None) return e;
        // A bound has no text until a middle has become that bound, so the first turn has nothing
        // to compare with.
        if ((lowText && OrderKey(record) < OrderKey(*lowText)) ||
            (highText && OrderKey(record) > OrderKey(*highText))) {
            return FileError::Damaged;
        }
        if (high - low > 2) {
            if (record > word) {
                high = middle;
                highText = record;
            } else if (record < word) {
                low = middle;
                lowText = record;
            } else {
                outcome.found = true;
                outcome.foundAt = middle;
                return FileError::None;
            }
            middle = MiddleOf(low, high);
            continue;
        }
        // At most 2 apart, the bounds and the middle cover every record left, and the caller's own
        // bounds may not have been read yet. When they are 1 or 0 apart some places repeat, which
        // the order test allows because equal records pass; the first match wins.
        const long places[3] = {low, middle, high};
        std::string previous;
        for (int i = 0; i < 3; ++i) {
            std::string r;
            e = records.Read(places[i], r);
            if (e != FileError::None) return e;
            if (i > 0 && OrderKey(r) < OrderKey(previous)) return FileError::Damaged;
            if (!outcome.found && r == word) {
                outcome.found = true;
                outcome.foundAt = places[i];
            }
            previous = std::move(r);
        }
        return FileError::None;
    }
}

// The group runs from the letter's header to the next letter's, both included: 'c' takes cells 3
// and 4. For 'z' the next cell is 27, the count record, whose value is the number of the list's
// last record.
bool GroupOf(const LetterIndex& index, char first, long& low, long& high) {
    if (first < 'a' || first > 'z') return false;
    const int cell = first - 'a' + 1;
    low = index[static_cast<std::size_t>(cell)];
    high = index[static_cast<std::size_t>(cell + 1)];
    return true;
}

// Lays a record out as Read expects it: two count bytes, the low one first, the text, then spaces
// up to recordLength, which must be at least 2. "cat" with length 10 gives 3, 0, the three letters
// and 5 spaces. A longer value is cut to recordLength - 2 characters.
std::string RecordBytes(std::string_view value, int recordLength) {
    const std::size_t room = static_cast<std::size_t>(recordLength - 2);
    const std::string_view kept = value.substr(0, std::min(value.size(), room));
    std::string bytes;
    bytes += static_cast<char>(kept.size() & 0xFF);
    bytes += static_cast<char>((kept.size() >> 8) & 0xFF);
    bytes += kept;
    bytes.append(room - kept.size(), ' ');
    return bytes;
}

// ---- indexes and the learned list

Result<LetterIndex> LoadIndex(platform::FileSystem& files, const std::string& path,
                              int recordLength) {
    std::unique_ptr<ListFile> list;
    FileError e = ListFile::Open(files, path, recordLength, list);
    if (e != FileError::None) return Failure(SpellCode::IndexFailed, e, text::kIndexFailed);
    LetterIndex index{};
    std::string record;
    for (long k = 1; k <= kCountRecord && e == FileError::None; ++k) {
        e = list->Read(k, record);
        index[static_cast<std::size_t>(k)] = NumberValue(record);
    }
    // The cells must lead to the letters' headers, in order, inside the file.
    if (e == FileError::None) {
        // One below the first group, so that 'a' may point to kFirstGroupRecord itself; from there
        // the cells must rise strictly.
        long previous = kFirstGroupRecord - 1;
        for (long k = 1; k <= 26 && e == FileError::None; ++k) {
            const long cell = index[static_cast<std::size_t>(k)];
            if (cell <= previous || cell > index[kCountRecord]) {
                e = FileError::Damaged;
                break;
            }
            previous = cell;
            e = list->Read(cell, record);
            if (e == FileError::None && record != std::string(1, static_cast<char>('a' + k - 1))) {
                e = FileError::Damaged;
            }
        }
    }
    // The last record must be there too.
    if (e == FileError::None) e = list->Read(index[kCountRecord], record);
    const FileError closed = list->Close();
    if (e == FileError::None) e = closed;
    if (e != FileError::None) return Failure(SpellCode::IndexFailed, e, text::kIndexFailed);
    return index;
}

Status CreateLearnedList(platform::FileSystem& files, const std::string& path,
                         const std::string& journalDir) {
    std::string bytes;
    for (long k = 1; k <= 26; ++k) {
        // In a new list the headers stand side by side behind the 26 cells and the count record,
        // so 'a' is record 28 and 'c' is record 30.
        bytes +=
            RecordBytes(PadRight(std::to_string(kFirstGroupRecord + k - 1), kNewLearnedPadding),
                        kLearnedRecordLength);
    }
    bytes += RecordBytes(std::to_string(kNewLearnedRecords), kLearnedRecordLength);
    for (char c = 'a'; c <= 'z'; ++c) {
        bytes += RecordBytes(PadRight(std::string(1, c), kNewLearnedPadding), kLearnedRecordLength);
    }
    const FileError e = ReplaceFile(files, path, bytes, journalDir);
    if (e != FileError::None) return Failure(SpellCode::CreateFailed, e, text::kCreateFailed);
    return Status::Success();
}

LoadOutcome LoadWordLists(platform::FileSystem& files, const std::string& programDir,
                          const std::string& fallbackDir, const std::string& journalDir) {
    LoadOutcome outcome;
    WordLists lists;
    lists.journalDir = journalDir;
    // Directories are joined to the names as they are, so the caller must pass them with their
    // closing slash.
    lists.mainPath = programDir + std::string(text::kMainListName);
    if (!files.Exists(lists.mainPath)) {
        outcome.reports.push_back(
            Status::Failure(SpellCode::MainListMissing, FileError::FileNotFound,
                            platform::Message{std::string(text::kMainListMissing),
                                              std::string(text::kMainListMissingTitle),
                                              platform::Icon::Critical, platform::Buttons::Ok}));
        return outcome;
    }
    {
        // Opened once by itself, so that a file that cannot be opened is reported apart from one
        // whose index is bad.
        std::unique_ptr<ListFile> probe;
        FileError e = ListFile::Open(files, lists.mainPath, kMainRecordLength, probe);
        if (e == FileError::None) e = probe->Close();
        if (e != FileError::None) {
            outcome.reports.push_back(
                Status::Failure(SpellCode::OpenFailed, e, text::OpenFailedMessage(e)));
            return outcome;
        }
    }
    Result<LetterIndex> main = LoadIndex(files, lists.mainPath, kMainRecordLength);
    if (!main.Ok()) {
        outcome.reports.push_back(main.status());
        return outcome;
    }
    lists.mainIndex = *main;

    const std::string name(text::kLearnedListName);
    lists.learnedPath = programDir + name;
    // A learned list in the program directory wins over one in the fallback directory; a new one
    // is made only when neither exists.
    if (!files.Exists(lists.learnedPath)) {
        if (!fallbackDir.empty() && files.Exists(fallbackDir + name)) {
            lists.learnedPath = fallbackDir + name;
        } else {
            Status created = CreateLearnedList(files, lists.learnedPath, journalDir);
            // Only these two errors lead to a second try in the fallback directory; another
            // failure is reported straight away.
            const bool cannotWrite = created.error == FileError::PathFileAccess ||
                                     created.error == FileError::PathNotFound;
            if (!created.Ok() && cannotWrite && !fallbackDir.empty()) {
                lists.learnedPath = fallbackDir + name;
                created = CreateLearnedList(files, lists.learnedPath, journalDir);
            }
            // Loading is still tried after this, so a failed creation can be followed by a second
            // report from LoadIndex.
            if (!created.Ok()) outcome.reports.push_back(created);
        }
    }
    Result<LetterIndex> learned = LoadIndex(files, lists.learnedPath, kLearnedRecordLength);
    if (!learned.Ok()) {
        outcome.reports.push_back(learned.status());
        return outcome;
    }
    lists.learnedIndex = *learned;
    outcome.lists = lists;
    return outcome;
}

// ---- looking words up

namespace {

// Both lists open for a run of searches.
class OpenLists {
  public:
    OpenLists(platform::FileSystem& files, const WordLists& lists) : files_(files), lists_(lists) {}
    // Serves the early returns after an error, which is already on its way to the caller; the
    // normal path calls Close itself to learn of closing errors.
    ~OpenLists() {
        if (main_) (void)main_->Close();
        if (learned_) (void)learned_->Close();
    }

    FileError SearchMain(std::string_view word, SearchOutcome& outcome) {
        if (!main_) {
            const FileError e = ListFile::Open(files_, lists_.mainPath, kMainRecordLength, main_);
            if (e != FileError::None) return e;
        }
        return SearchGroup(*main_, lists_.mainIndex, word, outcome);
    }
    FileError SearchLearned(std::string_view word, SearchOutcome& outcome) {
        if (!learned_) {
            const FileError e =
                ListFile::Open(files_, lists_.learnedPath, kLearnedRecordLength, learned_);
            if (e != FileError::None) return e;
        }
        return SearchGroup(*learned_, lists_.learnedIndex, word, outcome);
    }
    // Closes the learned list even when closing the main one failed, and returns the first error.
    // The resets leave nothing for the destructor to close again.
    FileError Close() {
        FileError e = FileError::None;
        if (main_) e = main_->Close();
        if (learned_) {
            const FileError l = learned_->Close();
            if (e == FileError::None) e = l;
        }
        main_.reset();
        learned_.reset();
        return e;
    }

  private:
    platform::FileSystem& files_;
    const WordLists& lists_;
    std::unique_ptr<ListFile> main_;
    std::unique_ptr<ListFile> learned_;
};

Status SearchFailure(FileError e) {
    return Failure(SpellCode::SearchFailed, e, text::kSearchFailed);
}

}  // namespace

Result<Lookup> IsKnown(platform::FileSystem& files, const WordLists& lists, std::string_view word,
                       const std::set<std::string>& ignored) {
    Lookup lookup;
    // Only this test folds case; the searches take the word as given, so one that begins with a
    // capital is not found in the lists.
    if (ignored.count(LowerCase(word)) != 0) {
        lookup.known = true;
        return lookup;
    }
    OpenLists open(files, lists);
    SearchOutcome outcome;
    FileError e = open.SearchMain(word, outcome);
    if (e != FileError::None) return SearchFailure(e);
    // Taken before the learned list is searched: that search overwrites `outcome`, and its record
    // numbers belong to the other file.
    lookup.position = outcome.position;
    lookup.known = outcome.found;
    if (!lookup.known) {
        e = open.SearchLearned(word, outcome);
        if (e != FileError::None) return SearchFailure(e);
        lookup.known = outcome.found;
    }
    e = open.Close();
    if (e != FileError::None) return SearchFailure(e);
    return lookup;
}

Result<long> PositionOf(platform::FileSystem& files, const WordLists& lists,
                        std::string_view word) {
    const std::string small = LowerCase(word);
    // Unsigned, so that accented letters, with codes above 127, count as after 'z' and lead to the
    // last record. An empty word gives 0 and leads to the first group.
    const unsigned char first = small.empty() ? 0 : static_cast<unsigned char>(small[0]);
    if (first < 'a') return kFirstGroupRecord;
    if (first > 'z') return lists.mainIndex[kCountRecord];
    OpenLists open(files, lists);
    SearchOutcome outcome;
    FileError e = open.SearchMain(small, outcome);
    if (e == FileError::None) e = open.Close();
    if (e != FileError::None) return SearchFailure(e);
    return outcome.position;
}

Result<std::vector<std::string>> ReadMainRecords(platform::FileSystem& files,
                                                 const WordLists& lists, long first, long last) {
    std::unique_ptr<ListFile> list;
    FileError e = ListFile::Open(files, lists.mainPath, kMainRecordLength, list);
    if (e != FileError::None) return SearchFailure(e);
    std::vector<std::string> records;
    std::string record;
    // Both ends are included, and a `first` beyond `last` gives an empty result. A number past the
    // end of the file fails the whole call, and the records already read are dropped.
    for (long n = first; n <= last && e == FileError::None; ++n) {
        e = list->Read(n, record);
        if (e == FileError::None) records.push_back(record);
    }
    const FileError closed = list->Close();
    if (e == FileError::None) e = closed;
    if (e != FileError::None) return SearchFailure(e);
    return records;
}

Result<std::vector<std::string>> UnknownWords(platform::FileSystem& files, const WordLists& lists,
                                              std::string_view whole) {
    // One pair of open lists serves the whole text, so pages read for one word are there for the
    // next.
    OpenLists open(files, lists);
    std::map<std::string, bool, std::less<>> seen;
    std::vector<std::string> unknown;
    std::size_t position = 0;
    for (std::string w = NextWord(whole, position); !w.empty(); w = NextWord(whole, position)) {
        // A repeated word is searched and returned once, at its first appearance.
        if (seen.count(w) != 0) continue;
        SearchOutcome outcome;
        FileError e = open.SearchMain(w, outcome);
        if (e == FileError::None && !outcome.found) e = open.SearchLearned(w, outcome);
        if (e != FileError::None) return SearchFailure(e);
        seen.emplace(w, outcome.found);
        if (!outcome.found) unknown.push_back(w);
    }
    const FileError e = open.Close();
    if (e != FileError::None) return SearchFailure(e);
    return unknown;
}

// ---- learning

Result<LetterIndex> Learn(platform::FileSystem& files, const std::string& learnedPath,
                          std::string_view word, const std::string& journalDir) {
    auto failed = [](FileError e) {
        return Status(Failure(SpellCode::LearnFailed, e, text::kLearnFailed));
    };
    const std::size_t length = static_cast<std::size_t>(kLearnedRecordLength);
    const std::string small = LowerCase(Trim(word));

    // The whole list, record by record (raw[0] unused), and what lies past
    // its last record, which stays as it is.
    std::string bytes;
    {
        std::unique_ptr<platform::ByteFile> file;
        FileError e = files.Open(learnedPath, platform::OpenMode::Read, file);
        if (e != FileError::None) return failed(e);
        std::uint64_t size = 0;
        e = file->Size(size);
        // Tested before the buffer is sized, so that a damaged file cannot ask for an unbounded
        // amount of memory.
        if (e == FileError::None &&
            size > static_cast<std::uint64_t>(kLearnedMostRecords) * length) {
            e = FileError::Damaged;
        }
        if (e == FileError::None) {
            bytes.resize(static_cast<std::size_t>(size));
            std::size_t got = 0;
            e = file->ReadAt(0, bytes.data(), bytes.size(), got);
            if (e == FileError::None && got != bytes.size()) e = FileError::Damaged;
        }
        const FileError closed = file->Close();
        if (e == FileError::None) e = closed;
        if (e != FileError::None) return failed(e);
    }
    const long inFile = static_cast<long>(bytes.size() / length);
    if (inFile < kCountRecord) return failed(FileError::Damaged);
    std::vector<std::string> raw(1);
    for (long n = 1; n <= inFile; ++n) {
        raw.push_back(bytes.substr(static_cast<std::size_t>(n - 1) * length, length));
    }
    MemoryRecords records(raw, kLearnedRecordLength);
    std::string record;
    FileError e = records.Read(kCountRecord, record);
    if (e != FileError::None) return failed(e);
    long last = static_cast<long>(NumberValue(record));
    if (last < kFirstGroupRecord || last > inFile) return failed(FileError::Damaged);
    raw.resize(static_cast<std::size_t>(last) + 1);

    // The word must be found by the look-ups after it is learned: they
    // search by character code, so a list out of that order is refused, and
    // a word is there already only when stored exactly so (not in capitals).
    std::string previous;
    for (long n = kFirstGroupRecord; n <= last; ++n) {
        e = records.Read(n, record);
        if (e == FileError::None && record < previous) e = FileError::Damaged;
        if (e != FileError::None) return failed(e);
        previous = record;
    }

    bool placed = false;
    for (long n = kFirstGroupRecord; n <= last && !placed; ++n) {
        e = records.Read(n, record);
        if (e != FileError::None) return failed(e);
        // A word already there still goes through the steps below, so the file is written again
        // with fresh cells.
        if (record == small) {
            placed = true;
        } else if (record > small) {
            // Slot n is record n, so the word goes in just before the first greater record. In a
            // new list "ant" stops at the header 'b', becomes record 29 and moves 'b' to 30; the
            // count goes from 53 to 54.
            raw.insert(raw.begin() + n,
                       RecordBytes(PadRight(small, kLearnedLongest), kLearnedRecordLength));
            ++last;
            placed = true;
        }
    }
    if (!placed) {
        raw.push_back(RecordBytes(PadRight(small, kLearnedLongest), kLearnedRecordLength));
        ++last;
    }
    raw[kCountRecord] =
        RecordBytes(PadRight(std::to_string(last), kLearnedLongest), kLearnedRecordLength);

    // The insertion may have moved headers by one, so each cell is found anew by searching for its
    // single letter. Bound 0 is no record: the digits in records 1 to 27 stand below the letters
    // and pull the low bound up before 0 would be read.
    for (long k = 1; k <= 26; ++k) {
        SearchOutcome outcome;
        e = Search(records, std::string(1, static_cast<char>('a' + k - 1)), 0, last, outcome);
        if (e == FileError::None && !outcome.found) e = FileError::Damaged;
        if (e != FileError::None) return failed(e);
        raw[static_cast<std::size_t>(k)] = RecordBytes(
            PadRight(std::to_string(outcome.foundAt), kLearnedLongest), kLearnedRecordLength);
    }

    std::string image;
    for (std::size_t n = 1; n < raw.size(); ++n) image += raw[n];
    // Whatever lay past the new last record is left as it was.
    const std::size_t end = static_cast<std::size_t>(last) * length;
    // The inserted record takes the place of what stood right after the old end: with 60 records
    // in the file and the count going from 53 to 54, the old records 55 to 60 follow unchanged.
    if (end < bytes.size()) image += bytes.substr(end);
    e = ReplaceFile(files, learnedPath, image, journalDir);
    if (e != FileError::None) return failed(e);

    // Reads back what was written, so the index checks cover the new file and the caller gets the
    // index that goes with it. The old list is already replaced by now, even if this fails.
    Result<LetterIndex> reloaded = LoadIndex(files, learnedPath, kLearnedRecordLength);
    if (!reloaded.Ok()) return failed(reloaded.status().error);
    return reloaded;
}

}  // namespace core::spelling
