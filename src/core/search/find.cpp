#include "core/search/find.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/common/text.h"
#include "core/search/messages.h"
#include "core/storage/diary_ref.h"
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

// How common a byte is in prose, higher for rarer: a text is first looked
// through for the rarest byte of the term with memchr, which passes over a
// text that lacks it far faster than a byte-by-byte search.
int Rarity(unsigned char c) {
    static constexpr std::string_view kByFrequency = " etaoinshrdlcumwfgypbvkjxqz";
    const unsigned char lower = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
    const std::size_t at = kByFrequency.find(static_cast<char>(lower));
    return at == std::string_view::npos ? static_cast<int>(kByFrequency.size())
                                        : static_cast<int>(at);
}

// Whether term stands in text. memchr runs to the first place of the term's
// rarest byte, so a text without it is passed over at memchr's speed; from
// there the term's first and last bytes are looked for together, eight
// places at a time, and the whole term is compared only where both stand at
// their distance: a common letter in the term costs no call at each place.
bool Contains(std::string_view text, std::string_view term, std::size_t rarest) {
    const std::size_t k = term.size();
    if (text.size() < k) return false;
    const std::size_t lastStart = text.size() - k;
    const void* key = std::memchr(text.data() + rarest, term[rarest], lastStart + 1);
    if (key == nullptr) return false;
    if (k == 1) return true;
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(key) - text.data()) - rarest;
    const auto standsAt = [&](std::size_t start) {
        return text[start] == term.front() && text[start + k - 1] == term.back() &&
               std::memcmp(text.data() + start + 1, term.data() + 1, k - 2) == 0;
    };
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t firsts = kOnes * static_cast<unsigned char>(term.front());
    const std::uint64_t lasts = kOnes * static_cast<unsigned char>(term.back());
    for (; at + 8 <= lastStart + 1; at += 8) {
        std::uint64_t starts = 0;
        std::uint64_t ends = 0;
        std::memcpy(&starts, text.data() + at, 8);
        std::memcpy(&ends, text.data() + at + k - 1, 8);
        // A zero byte where the first and the last byte both stand.
        const std::uint64_t apart = (starts ^ firsts) | (ends ^ lasts);
        if (((apart - kOnes) & ~apart & kHighs) == 0) continue;
        for (std::size_t j = 0; j < 8; ++j)
            if (standsAt(at + j)) return true;
    }
    for (; at <= lastStart; ++at)
        if (standsAt(at)) return true;
    return false;
}

void LowerInto(std::string_view text, std::string& out) {
    out.resize(text.size());
    // Local pointers: a char store may alias anything reached through memory,
    // and would make the loop reload them at every byte.
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const std::size_t n = text.size();
    // Most entries are plain ASCII: lowered by arithmetic in one pass the
    // loop vectorises, which also notes any other byte; such a text is
    // lowered again through the table.
    unsigned char high = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = in[i];
        high |= c;
        o[i] = static_cast<unsigned char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 32 : 0));
    }
    if ((high & 0x80) == 0) return;
    const char* table = LowerTable().data();
    for (std::size_t i = 0; i < n; ++i) o[i] = static_cast<unsigned char>(table[in[i]]);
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

    std::size_t rarest = 0;
    for (std::size_t i = 1; i < term.size(); ++i) {
        if (Rarity(static_cast<unsigned char>(term[i])) >
            Rarity(static_cast<unsigned char>(term[rarest])))
            rarest = i;
    }
    // Each entry is searched where it lies: in the scanner's block, or in
    // one of two small buffers used again for every entry, so the search
    // touches little memory beyond what it reads.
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
            if (entry.head.sealed) {
                std::optional<std::string> opened;
                if (diary.seal) opened = seal::OpenText(*diary.seal, entry.head.date, entry.text);
                if (!opened) {
                    return Status::Failure(FindFailure::ReadFailed, FileError::Damaged,
                                           NumberedError(storage_messages::kSealedEntryDoesNotOpen,
                                                         storage_messages::kCipherErrorNumber));
                }
                plain = std::move(*opened);
                text = plain;
            } else if (entry.head.enciphered) {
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
            if (Contains(text, term, rarest))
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
