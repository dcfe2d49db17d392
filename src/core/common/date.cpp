/*
 * Turns stored diary dates into calendar values and back, and writes them out by the diary's
 * patterns. Text comes in through Parse, which lets ReadNumber move one shared position over the
 * trimmed text and has the calendar check the outcome. The value is then held as year, month and
 * day, and becomes a count of days where weekdays or day steps are needed. Names come from
 * constant tables, so the pointers EnglishNames hands out stay valid for the whole run.
 */
#include "core/common/date.h"

#include <array>

#include "core/common/text.h"

namespace core {
namespace {

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthsAbbr = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kWeekdaysAbbr = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};

// Reads 1 to `maxDigits` digits at `pos`; -1 when there are none.
int ReadNumber(std::string_view s, std::size_t& pos, int maxDigits) {
    // Further digits beyond maxDigits are left at pos, where the caller finds them in place of a
    // separator or the end and refuses the text.
    int value = 0;
    int digits = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits == 0 ? -1 : value;
}

}  // namespace

std::optional<Date> Date::Parse(std::string_view text) {
    std::string t = Trim(text);
    std::string_view s = t;
    std::size_t pos = 0;
    int month = ReadNumber(s, pos, 2);
    if (month < 0 || pos >= s.size() || (s[pos] != '-' && s[pos] != '/')) return std::nullopt;
    char sep = s[pos++];
    int day = ReadNumber(s, pos, 2);
    // The second separator must equal the first: "1/5/1998" parses, "1/5-1998" does not.
    if (day < 0 || pos >= s.size() || s[pos] != sep) return std::nullopt;
    ++pos;
    std::size_t yearStart = pos;
    int year = ReadNumber(s, pos, 4);
    // ReadNumber is content with fewer digits, so the distance moved is what demands four:
    // "1-5-98" is refused.
    if (year < 0 || pos != s.size() || pos - yearStart != 4) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year{year},
                                    std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    // ok() refuses days that do not exist, such as 02-30 or month 0; a year like "0098" has its
    // four digits but is refused as well.
    if (!ymd.ok() || year < 100) return std::nullopt;
    return Date(ymd);
}

std::string Date::ToStored() const {
    return ZeroPad(Month(), 2) + "-" + ZeroPad(Day(), 2) + "-" + ZeroPad(Year(), 4);
}

const Date::Names& Date::EnglishNames() {
    static const Names names{kMonths.data(), kMonthsAbbr.data(), kWeekdays.data(),
                             kWeekdaysAbbr.data()};
    return names;
}

unsigned Date::Weekday() const {
    return std::chrono::weekday{std::chrono::sys_days{ymd_}}.c_encoding();
}

Date Date::AddDays(int days) const {
    // Going through a day count carries over month and year ends: 12-31-1999 plus 1 is 01-01-2000.
    // Negative days go back.
    return Date(std::chrono::year_month_day{std::chrono::sys_days{ymd_} + std::chrono::days{days}});
}

std::string Date::Format(std::string_view pattern, const Names& names) const {
    std::string out;
    std::size_t i = 0;
    auto run = [&](char letter) {
        std::size_t n = 0;
        while (i + n < pattern.size() && (pattern[i + n] | 0x20) == letter) ++n;
        return n;
    };
    while (i < pattern.size()) {
        // Setting bit 0x20 lets capital pattern letters count as small ones. c serves to pick the
        // branch; other characters are copied from the pattern unchanged.
        char c = static_cast<char>(pattern[i] | 0x20);
        if (c == 'm') {
            std::size_t n = run('m');
            if (n >= 4)
                out += names.months[Month() - 1];
            else if (n == 3)
                out += names.monthsAbbr[Month() - 1];
            else if (n == 2)
                out += ZeroPad(Month(), 2);
            else
                out += std::to_string(Month());
            i += n;
        } else if (c == 'd') {
            std::size_t n = run('d');
            if (n >= 4)
                out += names.weekdays[Weekday()];
            else if (n == 3)
                out += names.weekdaysAbbr[Weekday()];
            else if (n == 2)
                out += ZeroPad(Day(), 2);
            else
                out += std::to_string(Day());
            i += n;
        } else if (c == 'y') {
            std::size_t n = run('y');
            // One or two letters give the last two digits, 2005 as "05".
            if (n >= 3)
                out += ZeroPad(Year(), 4);
            else
                out += ZeroPad(Year() % 100, 2);
            i += n;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

bool SameDay(std::string_view a, std::string_view b) {
    auto da = Date::Parse(a);
    auto db = Date::Parse(b);
    // Two identical texts that are not dates do not match; "1/5/1998" and "01-05-1998" do.
    return da && db && *da == *db;
}

}  // namespace core
