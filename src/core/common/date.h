#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// A calendar date. Stored dates are "mm-dd-yyyy", always month first.
class Date {
  public:
    Date() = default;
    explicit Date(std::chrono::year_month_day ymd) : ymd_(ymd) {}
    Date(int year, unsigned month, unsigned day)
        : ymd_(std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}) {}

    // Parses "mm-dd-yyyy" (also with "/" and one-digit month or day, as the
    // old program's date reading accepted); nothing when not a valid date.
    static std::optional<Date> Parse(std::string_view text);
    static bool IsValid(std::string_view text) { return Parse(text).has_value(); }

    std::string ToStored() const;  // "mm-dd-yyyy"

    // Formats with a pattern of the diary ("dddd, mmmm d, yyyy"): mmmm, mmm,
    // mm, m, dddd, ddd, dd, d, yyyy; other characters copied. Names come from
    // `names` (English by default).
    struct Names {
        const char* const* months;  // 12 full month names
        const char* const* monthsAbbr;
        const char* const* weekdays;  // 7, Sunday first
        const char* const* weekdaysAbbr;
    };
    static const Names& EnglishNames();
    std::string Format(std::string_view pattern, const Names& names = EnglishNames()) const;

    std::chrono::year_month_day Ymd() const { return ymd_; }
    int Year() const { return static_cast<int>(ymd_.year()); }
    unsigned Month() const { return static_cast<unsigned>(ymd_.month()); }
    unsigned Day() const { return static_cast<unsigned>(ymd_.day()); }
    // 0 = Sunday.
    unsigned Weekday() const;
    Date AddDays(int days) const;

    auto operator<=>(const Date& other) const {
        return std::chrono::sys_days{ymd_} <=> std::chrono::sys_days{other.ymd_};
    }
    bool operator==(const Date& other) const { return ymd_ == other.ymd_; }

  private:
    std::chrono::year_month_day ymd_{std::chrono::year{1900}, std::chrono::January,
                                     std::chrono::day{1}};
};

// True when both texts are valid dates of the same day.
bool SameDay(std::string_view a, std::string_view b);

}  // namespace core
