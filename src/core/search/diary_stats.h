#pragma once

#include <string>
#include <vector>

#include "core/common/date.h"
#include "core/common/status.h"
#include "core/storage/open_diary.h"
#include "platform/files.h"

namespace core {

// The figures of a diary, read in one pass over its records.
struct DiaryStats {
    long entries = 0;  // entry records
    long words = 0;    // runs of characters between blanks, tabs and line breaks
    // Writing days (entries whose text is not empty) per month, in date order.
    struct Month {
        int year = 0;
        unsigned month = 0;
        long days = 0;
    };
    std::vector<Month> months;
    // The longest run of writing days one after another (the first such run
    // when several are as long); 0 days when there is none.
    long longestRun = 0;
    Date runFrom;
    Date runTo;
};

// Reads every entry of `diary` (deciphered) and counts. A record without a
// valid date counts as an entry only. Failures: the reader's status.
Result<DiaryStats> GatherStats(platform::FileSystem& files, const DiaryRef& diary);

}  // namespace core
