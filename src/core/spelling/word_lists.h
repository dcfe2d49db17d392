#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/status.h"
#include "platform/files.h"

// The two word lists of the spelling checker, "words.qms" (supplied, only
// ever read) and "wlearn.qms" (the learned words). Layout: docs/formats/word-lists.md.
namespace core::spelling {

inline constexpr int kMainRecordLength = 22;
inline constexpr int kLearnedRecordLength = 35;
inline constexpr std::size_t kMainLongest = 20;
inline constexpr std::size_t kLearnedLongest = 33;
inline constexpr long kCountRecord = 27;
inline constexpr long kFirstGroupRecord = 28;
inline constexpr long kNewLearnedRecords = 53;
// Learn reads the whole learned list into memory to rebuild it; a file of
// more records than this (far more words than a person teaches in a
// lifetime of diaries, 3.5 MB) is refused unread, as damaged, so a handed
// or hostile list cannot exhaust memory.
inline constexpr long kLearnedMostRecords = 100000;
// Texts of a new learned list are padded to this width.
inline constexpr std::size_t kNewLearnedPadding = 20;

// Codes of the spelling statuses, for callers that branch on one.
enum class SpellCode {
    None,
    MainListMissing,
    OpenFailed,
    IndexFailed,
    CreateFailed,
    SearchFailed,
    LearnFailed,
    TooLong,
    NotAWord
};

// Cells 1 to 26: record number of each letter's header; cell 27: the last
// record of the file. Cell 0 is unused.
using LetterIndex = std::array<long, 28>;

// Records of a list by number, blanks removed. A record that is not there
// or does not hold a well-formed text is FileError::Damaged.
class RecordSource {
  public:
    virtual ~RecordSource() = default;
    virtual platform::FileError Read(long record, std::string& text) = 0;
};

// One word list file, open for a single operation.
class ListFile final : public RecordSource {
  public:
    static platform::FileError Open(platform::FileSystem& files, const std::string& path,
                                    int recordLength, std::unique_ptr<ListFile>& list);
    platform::FileError Read(long record, std::string& text) override;
    platform::FileError Close();

  private:
    ListFile(std::unique_ptr<platform::ByteFile> file, int recordLength)
        : file_(std::move(file)), recordLength_(recordLength) {}
    // The bytes at `offset`, fewer at the end of the file. Pages once read
    // are kept while the file is open: the searches of many words share
    // their first middles.
    platform::FileError Bytes(std::uint64_t offset, std::size_t size, std::string& bytes);
    std::unique_ptr<platform::ByteFile> file_;
    int recordLength_;
    std::map<std::uint64_t, std::string> pages_;
};

// Where a search ended. `position` is the last middle record examined: for a
// word that is not there, a record near the place where it would stand.
struct SearchOutcome {
    bool found = false;
    long foundAt = 0;
    long position = 0;
};

// The binary search of `word` in records `low` to `high` (both included),
// records and word compared by character code. The middle is rounded to the
// nearest record, halves to the even number. Records read out of order with
// one another make the list Damaged; the search always ends.
platform::FileError Search(RecordSource& records, std::string_view word, long low, long high,
                           SearchOutcome& outcome);

// The records of `first`'s letter group (its header to the next header, for
// "z" to the last record); false for a character outside a to z.
bool GroupOf(const LetterIndex& index, char first, long& low, long& high);

// One record as written: the 2-byte little-endian count, the text, blanks
// to the record length.
std::string RecordBytes(std::string_view text, int recordLength);

// Where a list's index lives, and both tables while the check dialog is open.
struct WordLists {
    std::string mainPath;
    std::string learnedPath;
    LetterIndex mainIndex{};
    LetterIndex learnedIndex{};
    // The storage directory, where Learn notes its scratch file beside the
    // learned list for the next start (scratch_journal.h); empty: no note.
    std::string journalDir;
};

// Reads records 1 to 27 of a list into a table and checks them against the
// file: every header where its cell says, in order, the last record inside
// the file. Failure: "...while reindexing databases." titled "Error  n".
Result<LetterIndex> LoadIndex(platform::FileSystem& files, const std::string& path,
                              int recordLength);

// Writes a new, empty learned list at `path` (53 records). Written beside
// and renamed into place, so a failure leaves no half list. Failure:
// "...create wlearn.qms file." titled "Error  n". The scratch file is noted
// in `journalDir` (WordLists::journalDir) while it lives.
Status CreateLearnedList(platform::FileSystem& files, const std::string& path,
                         const std::string& journalDir = {});

// What opening the check dialog loads. `reports` holds every failure in the
// order it happened (a failed creation of the learned list is reported and
// the loading goes on); `lists` is empty when the dialog cannot run.
struct LoadOutcome {
    std::optional<WordLists> lists;
    std::vector<Status> reports;
};

// Loads both indexes. The main list is "words.qms" in `programDir`. The
// learned list is "wlearn.qms" where it exists, first in `programDir`, then
// in `fallbackDir`; when neither holds one it is created in `programDir`,
// or in `fallbackDir` when the program directory cannot be written.
// Directories end in "/"; `fallbackDir` may be empty. `journalDir` is kept
// in the lists (WordLists::journalDir).
LoadOutcome LoadWordLists(platform::FileSystem& files, const std::string& programDir,
                          const std::string& fallbackDir, const std::string& journalDir = {});

// Whether `word` (small letters, not empty) is known: in `ignored`, in the
// main list, or in the learned list, which is opened only when the main list
// does not hold the word. `position` is the main list's search position, set
// whenever the main list was searched. Failure: "...accessing the word list
// database." titled "Error  n".
struct Lookup {
    bool known = false;
    std::optional<long> position;
};
Result<Lookup> IsKnown(platform::FileSystem& files, const WordLists& lists, std::string_view word,
                       const std::set<std::string>& ignored);

// The main list's search position for `word`, taken in small letters, found
// or not. A word beginning with a character below "a" stands at the start of
// the list, one above "z" (or an empty word after a first letter) at its end.
Result<long> PositionOf(platform::FileSystem& files, const WordLists& lists, std::string_view word);

// Main-list records `first` to `last`, blanks removed.
Result<std::vector<std::string>> ReadMainRecords(platform::FileSystem& files,
                                                 const WordLists& lists, long first, long last);

// Adds `word` (trimmed, in small letters; the caller has made sure it is not
// empty and at most 33 characters) to the learned list at `learnedPath`
// before the first greater record, or at the end, rebuilds the letter index
// and returns the reloaded table. A word already there changes only the
// count and index records' padding. The new list is written beside and
// renamed into place. Failure: "...'wlearn.qms' learned words database."
// titled "Error  n"; the list is then unchanged. The scratch file is noted
// in `journalDir` while it lives.
Result<LetterIndex> Learn(platform::FileSystem& files, const std::string& learnedPath,
                          std::string_view word, const std::string& journalDir = {});

// The unknown words of `text` (the scan's words, see check_scan.h), each
// once, in order of first appearance, in small letters. Both lists are
// opened once for the whole text. Failure: as IsKnown.
Result<std::vector<std::string>> UnknownWords(platform::FileSystem& files, const WordLists& lists,
                                              std::string_view text);

}  // namespace core::spelling
