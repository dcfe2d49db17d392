#include "core/search/find.h"

#include <algorithm>
#include <array>
#include <functional>

#include "core/common/text.h"
#include "core/search/messages.h"
#include "core/shell/diary_ref.h"
#include "core/storage/entry_access.h"
#include "core/storage/messages.h"

namespace core {

using platform::FileError;
namespace msg = search_messages;

namespace {

constexpr std::size_t kDateChars = 10;

enum class FindFailure { ReadFailed = 1 };

// LowerCase as a table, so a whole diary is lowered without a string a byte.
const std::array<char, 256>& LowerTable() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const std::string lowered = LowerCase(std::string(1, static_cast<char>(c)));
            t[static_cast<std::size_t>(c)] =
                lowered.size() == 1 ? lowered[0] : static_cast<char>(c);
        }
        return t;
    }();
    return table;
}

void LowerInto(std::string_view text, std::string& out) {
    out.resize(text.size());
    // Local pointers: a char store may alias anything reached through memory,
    // and would make the loop reload them at every byte.
    const char* table = LowerTable().data();
    const char* in = text.data();
    char* o = out.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) o[i] = table[static_cast<unsigned char>(in[i])];
}

// The stored date of a record, by itself (nothing deciphered).
Result<std::string> DateOfRecord(platform::FileSystem& files, const DiaryRef& diary, long record) {
    EntryScanner scanner(files, diary);
    Status s = scanner.Open(record, record);
    if (!s.Ok()) return s;
    auto next = scanner.NextRaw();
    if (!next.Ok()) return next.status();
    Status closed = scanner.Close();
    if (!closed.Ok()) return closed;
    if (!next->has_value()) return std::string();
    return (**next).head.date;
}

}  // namespace

std::string HitItem(const SearchHit& hit) {
    return FitRight(hit.date, kDateChars) + std::to_string(hit.record);
}

SearchHit HitOfItem(std::string_view item) {
    return SearchHit{Mid(item, 1, kDateChars), static_cast<long>(NumberValue(Mid(item, 11)))};
}

Result<std::string> SearchTerm(std::string_view typed, bool matchCase) {
    std::string term = Trim(typed);
    if (term.empty())
        return Status::Refusal(FindRefusal::EmptyText, msg::Box(msg::kEnterSomethingFirst));
    return matchCase ? term : LowerCase(term);
}

Result<DiarySpan> ReadDiarySpan(platform::FileSystem& files, const DiaryRef& diary) {
    auto first = DateOfRecord(files, diary, 2);
    if (!first.Ok()) return first.status();
    auto last = DateOfRecord(files, diary, diary.lastRecord);
    if (!last.Ok()) return last.status();
    return DiarySpan{*first, *last};
}

Result<DateRange> CheckSearchRange(std::string_view from, std::string_view to,
                                   const DiarySpan& span) {
    const std::optional<Date> f = Date::Parse(Trim(from));
    if (!f) return Status::Refusal(FindRefusal::InvalidFrom, msg::Box(msg::kInvalidDate));
    const std::optional<Date> t = Date::Parse(Trim(to));
    if (!t) return Status::Refusal(FindRefusal::InvalidTo, msg::Box(msg::kInvalidDate));
    DateRange range{*f, *t, false};
    if (range.from > range.to) {
        std::swap(range.from, range.to);
        range.swapped = true;
    }
    const std::optional<Date> first = Date::Parse(span.first);
    const std::optional<Date> last = Date::Parse(span.last);
    if ((first && range.to < *first) || (last && range.from > *last)) {
        return Status::Refusal(
            FindRefusal::OutOfSpan,
            platform::Message{msg::InvalidRangeText(span.first, span.last),
                              std::string(msg::kInvalidDatesTitle), platform::Icon::Exclamation,
                              platform::Buttons::Ok});
    }
    return range;
}

Result<SearchOutcome> SearchText(platform::FileSystem& files, const DiaryRef& diary,
                                 std::string_view term, bool matchCase,
                                 const std::optional<DateRange>& range,
                                 platform::Progress& progress) {
    SearchOutcome outcome;
    if (term.empty())
        return Status::Refusal(FindRefusal::EmptyText, msg::Box(msg::kEnterSomethingFirst));
    EntryScanner scanner(files, diary);
    progress.Start(2, static_cast<int>(std::clamp<long>(diary.lastRecord, 2, 0x7FFFFFFF)), 2);
    Status opened = scanner.Open(2, diary.lastRecord);
    if (!opened.Ok()) return opened;

    const std::boyer_moore_horspool_searcher searcher(term.begin(), term.end());
    std::string plain;
    std::string lowered;
    for (;;) {
        auto next = scanner.NextView();
        if (!next.Ok()) return next.status();
        if (!next->has_value()) break;
        const EntryView& entry = **next;

        bool inRange = true;
        if (range) {
            const std::optional<Date> d = Date::Parse(entry.head.date);
            // Entries are in date order: nothing after To can follow.
            if (d && *d > range->to) break;
            inRange = d && !(*d < range->from);
        }
        if (inRange) {
            std::string_view text = entry.text;
            if (entry.head.enciphered) {
                if (!EntryDecipherInto(entry.text, diary.key, plain)) {
                    return Status::Failure(FindFailure::ReadFailed, FileError::Damaged,
                                           NumberedError(storage_messages::kEntryCipherFailed,
                                                         storage_messages::kCipherErrorNumber));
                }
                text = plain;
            }
            if (!matchCase) {
                LowerInto(text, lowered);
                text = lowered;
            }
            if (std::search(text.begin(), text.end(), searcher) != text.end())
                outcome.hits.push_back(SearchHit{entry.head.date, entry.record});
        }
        progress.Step(static_cast<int>(std::min<long>(entry.record, 0x7FFFFFFF)));
        if (progress.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
    }
    Status closed = scanner.Close();
    if (!closed.Ok()) return closed;
    return outcome;
}

Result<SearchOutcome> SearchKeywords(const std::vector<std::string>& keywordItems,
                                     std::string_view term, bool matchCase,
                                     const RecordOfDate& recordOf, platform::Progress& progress) {
    SearchOutcome outcome;
    progress.Start(0, static_cast<int>(keywordItems.size()), 0);
    const std::string wanted = matchCase ? Trim(term) : LowerCase(Trim(term));
    for (std::size_t i = 0; i < keywordItems.size(); ++i) {
        const std::string item = matchCase ? keywordItems[i] : LowerCase(keywordItems[i]);
        for (std::size_t at = kDateChars + 1; at <= item.size(); at += 20) {
            if (Trim(Mid(item, at, 20)) != wanted) continue;
            const std::string date = Mid(keywordItems[i], 1, kDateChars);
            auto record = recordOf(date);
            if (!record.Ok()) return record.status();
            if (record->has_value()) outcome.hits.push_back(SearchHit{date, **record});
            break;
        }
        progress.Step(static_cast<int>(i));
        if (progress.CancelRequested()) {
            outcome.cancelled = true;
            break;
        }
    }
    return outcome;
}

RecordOfDate RecordOfDateIn(Session& session) {
    return [&session](const std::string& date) -> Result<std::optional<long>> {
        const DiaryRef diary = DiaryRefOf(session);
        auto found = FindRecordByDate(session.platform.files, diary, date);
        if (!found.Ok()) return found.status();
        auto dated = DateOfRecord(session.platform.files, diary, *found);
        if (!dated.Ok()) return dated.status();
        if (!SameDay(*dated, date)) return std::optional<long>();
        return std::optional<long>(*found);
    };
}

}  // namespace core
