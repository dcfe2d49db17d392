/*
 * Holds the table of open formats and turns entry dates into text and back. The format lookups
 * scan kFormats, so a format's name and its directions are set in one row. ParseHeadingDate is the
 * widest date reader: it tries the fixed forms first and hands the rest to ParsePatternDate with
 * the pattern PatternOrDefault settles on. The parsers walk the text with a position that
 * TakeNumber and TakeName move forward past what they accept.
 */
#include "core/formats/open_entry.h"

#include <array>

#include "core/common/text.h"

namespace core {

namespace {

// `out` marks a format that can be exported, `in` one that can be imported. Html goes out only;
// Jrnl and DayOne come in only.
struct Named {
    OpenFormat format;
    std::string_view name;
    bool out;
    bool in;
};
// The row order is also the order of the names in messages. A format without a row would have an
// empty name and count as neither exportable nor importable.
constexpr std::array<Named, 7> kFormats{{
    {OpenFormat::Markdown, "markdown", true, true},
    {OpenFormat::Json, "json", true, true},
    {OpenFormat::Html, "html", true, false},
    {OpenFormat::Text, "text", true, true},
    {OpenFormat::RedNotebook, "rednotebook", true, true},
    {OpenFormat::Jrnl, "jrnl", false, true},
    {OpenFormat::DayOne, "dayone", false, true},
}};

std::string Names(bool out) {
    std::string all;
    for (const Named& n : kFormats) {
        if (out ? !n.out : !n.in) continue;
        if (!all.empty()) all += ", ";
        all += n.name;
    }
    return all;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits at `pos`, at least `least` and at most `most` of them.
bool TakeNumber(std::string_view text, std::size_t& pos, std::size_t least, std::size_t most,
                int& value) {
    // On too few digits `pos` stays where it was, but `value` has already been overwritten. With
    // least 1 and most 2, "16," gives 16 and "6," gives 6.
    std::size_t n = 0;
    value = 0;
    while (pos + n < text.size() && n < most && IsDigit(text[pos + n])) {
        value = value * 10 + (text[pos + n] - '0');
        ++n;
    }
    if (n < least) return false;
    pos += n;
    return true;
}

// The longest of `names` at `pos` (any case); its index, -1 when none.
int TakeName(std::string_view text, std::size_t& pos, const char* const* names, int count) {
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < count; ++i) {
        const std::string_view name(names[i]);
        // The strict comparison keeps the first of two equally long names and never accepts an
        // empty one. With no match bestLength is 0, so `pos` does not move.
        if (name.size() > bestLength && EqualsNoCase(text.substr(pos, name.size()), name)) {
            best = i;
            bestLength = name.size();
        }
    }
    pos += bestLength;
    return best;
}

}  // namespace

std::optional<OpenFormat> OpenFormatNamed(std::string_view name) {
    for (const Named& n : kFormats) {
        if (n.name == name) return n.format;
    }
    return std::nullopt;
}

std::string_view NameOf(OpenFormat format) {
    for (const Named& n : kFormats) {
        if (n.format == format) return n.name;
    }
    return {};
}

std::string ExportFormatNames() { return Names(true); }
std::string ImportFormatNames() { return Names(false); }

bool CanExport(OpenFormat format) {
    for (const Named& n : kFormats) {
        if (n.format == format) return n.out;
    }
    return false;
}

bool CanImport(OpenFormat format) {
    for (const Named& n : kFormats) {
        if (n.format == format) return n.in;
    }
    return false;
}

// The padding gives the fixed width ParseIsoDate demands, and the RedNotebook export cuts the
// first seven characters off as its month.
std::string IsoDate(const Date& date) {
    return ZeroPad(date.Year(), 4) + "-" + ZeroPad(date.Month(), 2) + "-" + ZeroPad(date.Day(), 2);
}

std::optional<Date> ParseIsoDate(std::string_view text) {
    // Fixing the length and both hyphens first keeps the indexing below within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::size_t pos = 0;
    int y = 0, m = 0, d = 0;
    if (!TakeNumber(text, pos, 4, 4, y) || text[pos++] != '-' || !TakeNumber(text, pos, 2, 2, m) ||
        text[pos++] != '-' || !TakeNumber(text, pos, 2, 2, d)) {
        return std::nullopt;
    }
    Date date(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    // 2026-02-30 has the right shape and gets this far; the calendar check refuses it.
    if (!date.Ymd().ok()) return std::nullopt;
    return date;
}

std::optional<Date> ParsePatternDate(std::string_view text, std::string_view pattern) {
    const Date::Names& names = Date::EnglishNames();
    std::size_t i = 0;
    std::size_t pos = 0;
    int year = -1, month = -1, day = -1;
    // Counts the same letter from `i` on, in either case, and moves `i` past it; the count then
    // chooses between number, short name and full name.
    auto run = [&](char letter) {
        std::size_t n = 0;
        while (i + n < pattern.size() && (pattern[i + n] | 0x20) == letter) ++n;
        i += n;
        return n;
    };
    // With "dddd, mmmm d, yyyy" and "Wednesday, December 16, 2026", the weekday is passed over,
    // December is index 11 and so month 12, then 16 and 2026 are read; commas and blanks must
    // match exactly.
    while (i < pattern.size()) {
        const char c = static_cast<char>(pattern[i] | 0x20);
        if (c == 'm') {
            const std::size_t n = run('m');
            if (n >= 3) {
                int found = TakeName(text, pos, n >= 4 ? names.months : names.monthsAbbr, 12);
                if (found < 0) return std::nullopt;
                month = found + 1;
            } else if (!TakeNumber(text, pos, n, 2, month)) {
                return std::nullopt;
            }
        } else if (c == 'd') {
            const std::size_t n = run('d');
            if (n >= 3) {
                // The weekday must be a known name, but it is not compared with the date.
                if (TakeName(text, pos, n >= 4 ? names.weekdays : names.weekdaysAbbr, 7) < 0)
                    return std::nullopt;
            } else if (!TakeNumber(text, pos, n, 2, day)) {
                return std::nullopt;
            }
        } else if (c == 'y') {
            const std::size_t n = run('y');
            if (!TakeNumber(text, pos, n >= 3 ? 4 : 2, n >= 3 ? 4 : 2, year)) return std::nullopt;
            // A short year is taken as this century: "26" becomes 2026.
            if (n < 3) year += 2000;
        } else {
            if (pos >= text.size() || text[pos] != pattern[i]) return std::nullopt;
            ++pos;
            ++i;
        }
    }
    // The -1 start values catch a pattern that has no year, month or day; text left over after the
    // pattern also fails.
    if (pos != text.size() || year < 0 || month < 0 || day < 0) return std::nullopt;
    Date date(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    if (!date.Ymd().ok()) return std::nullopt;
    return date;
}

std::optional<Date> ParseHeadingDate(std::string_view text, std::string_view pattern) {
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    // "(2026-12-16)" is 12 characters, so the bracket opens at size - 12 and the date starts at
    // size - 11. Once the brackets fit, the ISO reading decides alone, with no fallback to the
    // pattern.
    if (t.size() >= 12 && t.back() == ')' && t[t.size() - 12] == '(') {
        return ParseIsoDate(t.substr(t.size() - 11, 10));
    }
    if (std::optional<Date> iso = ParseIsoDate(t)) return iso;
    if (t.size() == 10 && t[2] == '-' && t[5] == '-') {
        // A text of this shape that Date::Parse refuses may still fit the diary's pattern, so the
        // search goes on.
        if (std::optional<Date> stored = Date::Parse(t)) return stored;
    }
    return ParsePatternDate(t, PatternOrDefault(pattern));
}

std::string PatternOrDefault(std::string_view pattern) {
    // A pattern of blanks counts as none.
    const std::string trimmed = Trim(pattern);
    return trimmed.empty() ? std::string("dddd, mmmm d, yyyy") : trimmed;
}

}  // namespace core
