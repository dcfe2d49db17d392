/*
 * Tallies a diary's entries, words, writing days and longest run during a single walk. The
 * callback given to ForEachEntry carries the current run and previous writing day between records,
 * and relies on date order because it compares only with the latest month and day.
 */
#include "core/search/diary_stats.h"

#include "core/common/text.h"
#include "core/storage/entry_walk.h"

namespace core {

namespace {

long CountWords(std::string_view text) {
    long words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!blank && !inWord) ++words;
        inWord = !blank;
    }
    return words;
}

}  // namespace

Result<DiaryStats> GatherStats(platform::FileSystem& files, const DiaryRef& diary) {
    DiaryStats stats;
    long run = 0;
    Date runStart;
    std::optional<Date> previous;
    Status walked = ForEachEntry(files, diary, [&](const EntryRecord& entry) -> Status {
        ++stats.entries;
        const std::string_view text = TrimView(entry.text);
        stats.words += CountWords(text);
        std::optional<Date> date = Date::Parse(entry.head.date);
        // Leaving before previous is set means a blank or undated record does not itself break a
        // run.
        if (!date || text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            return Status::Success();
        }
        if (stats.months.empty() || stats.months.back().year != date->Year() ||
            stats.months.back().month != date->Month()) {
            stats.months.push_back({date->Year(), date->Month(), 0});
        }
        ++stats.months.back().days;
        // Writing on the 1st, 2nd and 4th gives run 1, 2, 1.
        if (previous && previous->AddDays(1) == *date) {
            ++run;
        } else {
            run = 1;
            runStart = *date;
        }
        // Updating as the run grows means one still open at the last entry needs no final check.
        if (run > stats.longestRun) {
            stats.longestRun = run;
            stats.runFrom = runStart;
            stats.runTo = *date;
        }
        previous = date;
        return Status::Success();
    });
    if (!walked.Ok()) return walked;
    return stats;
}

}  // namespace core
