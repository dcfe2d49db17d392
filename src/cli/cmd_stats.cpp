// stats: the figures of one diary, as a short report or as JSON.

#include <ostream>

#include "cli/cli_context.h"
#include "core/common/text.h"
#include "core/formats/json.h"
#include "core/formats/open_entry.h"
#include "core/search/diary_stats.h"
#include "core/search/messages.h"
#include "core/storage/diary_ref.h"

namespace cli {

// PrepareReading has to come before GatherStats, because it puts the chosen slot into the session
// state and turns away a diary that does not fit its header. Both forms of the report are made
// from the same gathered figures.
int CommandStats(Context& c) {
    namespace msg = core::search_messages;
    int code = kDone;
    const int slot = CataloguedDiary(c, code);
    // Slot 0 means that none was chosen; code already tells why.
    if (slot == 0) return code;
    if (!PrepareReading(c, slot)) return kFileFailure;
    auto stats = core::GatherStats(c.platform.files, core::DiaryRefOf(c.session));
    if (!stats.Ok()) return c.Report(stats.status());

    if (c.Json()) {
        core::json::Writer w;
        w.BeginObject();
        w.Key("entries").Number(stats->entries);
        w.Key("words").Number(stats->words);
        w.Key("writingDays").BeginArray();
        for (const core::DiaryStats::Month& m : stats->months) {
            w.BeginObject();
            // Year first, so that the strings sort by time: March 2024 gives "2024-03", while the
            // text report below prints 03-2024.
            w.Key("month").String(core::ZeroPad(m.year, 4) + "-" + core::ZeroPad(m.month, 2));
            w.Key("days").Number(m.days);
            w.EndObject();
        }
        w.EndArray();
        w.Key("longestRun").BeginObject().Key("days").Number(stats->longestRun);
        // A run of 0 days has no first or last day, so the object then holds "days" alone.
        if (stats->longestRun > 0) {
            w.Key("from").String(core::IsoDate(stats->runFrom));
            w.Key("to").String(core::IsoDate(stats->runTo));
        }
        w.EndObject().EndObject();
        c.out << w.Finish();
        return kDone;
    }
    c.out << msg::kStatsEntries << ' ' << stats->entries << '\n'
          << msg::kStatsWords << ' ' << stats->words << '\n'
          << msg::kStatsWritingDays << '\n';
    for (const core::DiaryStats::Month& m : stats->months) {
        c.out << "  " << core::ZeroPad(m.month, 2) << '-' << core::ZeroPad(m.year, 4) << "  "
              << m.days << '\n';
    }
    // The run's dates are passed even when its length is 0; the wording is left to StatsRun.
    c.out << msg::kStatsLongestRun << ' '
          << msg::StatsRun(stats->longestRun, stats->runFrom.ToStored(), stats->runTo.ToStored())
          << '\n';
    return kDone;
}

}  // namespace cli
