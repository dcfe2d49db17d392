#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/common/status.h"
#include "core/storage/ciphers.h"
#include "core/storage/seal.h"
#include "platform/files.h"

namespace core {

// What reading and writing the records of one diary needs, passed by value:
// the data file's path, its record length and last record (as its header
// gives them) and its entry key.
struct DiaryRef {
    std::string path;
    int recordLength = 0;
    long lastRecord = 0;
    EntryKeyValues key{};
    // The seal's keys for a sealed diary opened with its password.
    std::shared_ptr<const seal::SealKeys> seal;
};

// The first 11 characters of an entry record: "mm-dd-yyyy" and the cipher
// flag ("1" enciphered, anything else plain). The one parser of a record's
// head; every reader goes through it.
struct EntryHead {
    std::string date;  // the ten characters as stored (may be no valid date)
    bool enciphered = false;
    char flag = ' ';      // the flag as stored, for checks of the file itself
    bool sealed = false;  // flag seal::kSealedFlag
};
EntryHead ParseEntryHead(std::string_view trimmedRecord);

// One entry record, deciphered.
struct EntryRecord {
    long record = 0;
    EntryHead head;
    std::string text;  // deciphered when enciphered; trimmed at its end only
};

// Turns the stored text of `entry` into its plain text: deciphered for the
// classic flag, opened with the diary's seal for the sealed flag. The one
// rule every reader goes through. Fails with the cipher's message, or the
// seal's when a sealed text does not open (or the diary was not opened with
// its password); the text is then left as stored.
Status OpenEntryText(EntryRecord& entry, const DiaryRef& diary);

// One entry record as views into a reader's buffer, valid until its next
// read: the head, and the text from character 12 on, trimmed as every reader
// trims and not deciphered.
struct EntryView {
    long record = 0;
    EntryHead head;
    std::string_view text;
};

// Reads record `record` of the diary: opens, reads, closes. Failures give a
// Status with the reader's message ("Error  n" titled, or disk not ready);
// a text the key cannot decipher gives the cipher's message.
Result<EntryRecord> ReadEntryAt(platform::FileSystem& files, const DiaryRef& diary, long record);

// Sequential reading of a diary's entry records with one open of the file:
// what walks the whole diary (search, export, print, verify, show --all)
// reads through this. Reads ahead in blocks; nothing is kept beyond a block.
class EntryScanner {
  public:
    EntryScanner(platform::FileSystem& files, DiaryRef diary);
    ~EntryScanner();
    EntryScanner(const EntryScanner&) = delete;
    EntryScanner& operator=(const EntryScanner&) = delete;

    // Opens the data file; records `first`..`last` (clipped to 2..lastRecord)
    // are then read in order.
    Status Open(long first = 2, long last = -1);
    // The next record, raw (trimmed as every reader trims) with its head,
    // not deciphered: nullopt at the end. A failed read gives a Status.
    Result<std::optional<EntryRecord>> NextRaw();
    // The next record as a view into the block read ahead, nothing copied:
    // for walks that look at every record and keep few (search).
    Result<std::optional<EntryView>> NextView();
    // The next record, deciphered when its flag says so.
    Result<std::optional<EntryRecord>> Next();
    // Closes the file; a failed close is reported.
    Status Close();

  private:
    Status Fill();
    platform::FileSystem& files_;
    DiaryRef diary_;
    std::unique_ptr<platform::ByteFile> file_;
    long next_ = 2;
    long last_ = 0;
    std::string block_;
    long blockFirst_ = 0;
    long blockCount_ = 0;
};

}  // namespace core
