#pragma once

#include <string>
#include <string_view>

#include "core/common/status.h"
#include "core/storage/open_diary.h"
#include "platform/files.h"

namespace core {

// Reading single entry records of a diary for the entry window and the
// moves between entries. Each opens and closes the data file itself.

// An entry read for showing. A text the key cannot decipher is kept as
// stored, and `decipher` carries the cipher's message for the caller to
// show: the entry is shown all the same.
struct ShownEntry {
    EntryRecord entry;
    Status decipher;
};

// Reads record `record` of `diary`. A failed read gives the reader's
// message ("Error  n" titled, or disk not ready).
Result<ShownEntry> ReadEntry(platform::FileSystem& files, const DiaryRef& diary, long record);

// Record `record` as stored, trimmed, not deciphered. A failed read gives
// the raw reader's message.
Result<std::string> ReadRecordRaw(platform::FileSystem& files, const DiaryRef& diary, long record);

// The date of record `record` as stored (its first ten characters). The
// status of a failure carries its file error; no caller shows it.
Result<std::string> ReadEntryDate(platform::FileSystem& files, const DiaryRef& diary, long record);

// The record of `date` in `diary` (records 2 to diary.lastRecord), or the
// neighbour the probe order gives: the dates of the first and the last
// entry are read first, then the probes. A failed read ends the search with
// its status (no caller shows it).
Result<long> FindRecordByDate(platform::FileSystem& files, const DiaryRef& diary,
                              std::string_view date);

// The record each move lands on from `shown`, kept within 2..lastRecord.
long MoveAhead1(long shown, long lastRecord);
long MoveBack1(long shown, long lastRecord);
long MoveAhead15(long shown, long lastRecord);
long MoveBack15(long shown, long lastRecord);

}  // namespace core
