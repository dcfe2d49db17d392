#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/date.h"
#include "core/common/shared_state.h"
#include "core/common/status.h"
#include "core/storage/open_diary.h"
#include "platform/files.h"
#include "platform/progress.h"

namespace core {

// One entry found: its date "mm-dd-yyyy" and its record number.
struct SearchHit {
    std::string date;
    long record = 0;
    bool operator==(const SearchHit&) const = default;
};

// The hits in the order found (ascending date), and whether the user
// stopped the search before its end. Hits found before a cancel are kept.
struct SearchOutcome {
    std::vector<SearchHit> hits;
    bool cancelled = false;
};

// The hit list's item text: the date followed by the record number.
std::string HitItem(const SearchHit& hit);

enum class FindRefusal { EmptyText = 1, InvalidFrom, InvalidTo, OutOfSpan };

// What a search looks for: the trimmed text, lower-cased unless `matchCase`.
// Refused with "Enter Something First" when it is empty.
Result<std::string> SearchTerm(std::string_view typed, bool matchCase);

// The dates of the first (record 2) and last entry, as stored.
struct DiarySpan {
    std::string first;
    std::string last;
};
Result<DiarySpan> ReadDiarySpan(platform::FileSystem& files, const DiaryRef& diary);

// A checked range of a search by dates; `swapped` when From was later than
// To and the two were exchanged.
struct DateRange {
    Date from;
    Date to;
    bool swapped = false;
};
// Refusals: InvalidFrom or InvalidTo ("Invalid Date"), OutOfSpan when both
// ends lie before the first entry or both after the last ("Invalid Dates",
// the span in its text). A range overlapping the span in part is accepted.
Result<DateRange> CheckSearchRange(std::string_view from, std::string_view to,
                                   const DiarySpan& span);

// The text search: one pass over records 2..lastRecord with a single open,
// deciphering only enciphered records; an entry is a hit once however often
// `term` occurs in it. With `range`, records before From are passed over and
// the search ends at the first record after To. Progress runs from 2 to
// lastRecord, one step per record; a cancel is taken after the record in
// hand. Failures: the reader's (a file that cannot be read or deciphered).
Result<SearchOutcome> SearchText(platform::FileSystem& files, const DiaryRef& diary,
                                 std::string_view term, bool matchCase,
                                 const std::optional<DateRange>& range,
                                 platform::Progress& progress);

// The record of an entry's date: the record of that date, or nothing when
// the diary has no entry of that date.
using RecordOfDate = std::function<Result<std::optional<long>>(const std::string& date)>;

// The keyword search over the keyword items: an item is a hit when one of
// its keywords equals `term` (trimmed, lower-cased unless `matchCase`); the
// record comes from `recordOf`, and an item whose date has no entry is no
// hit. Reads no entry text. Progress from 0 to the number of items, a
// cancel is taken after the item in hand.
Result<SearchOutcome> SearchKeywords(const std::vector<std::string>& keywordItems,
                                     std::string_view term, bool matchCase,
                                     const RecordOfDate& recordOf, platform::Progress& progress);

// RecordOfDate over the open diary: FindRecordByDate, then a check that the
// record it lands on carries the date.
RecordOfDate RecordOfDateIn(Session& session);

}  // namespace core
