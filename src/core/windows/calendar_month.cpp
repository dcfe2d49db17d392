/*
 * Lays a month out as cell numbers and turns a chosen cell back into a date. Build derives the
 * first weekday and day count that the cell arithmetic rests on, so it comes before Click, DayIn
 * or Ok. Paging changes the month and rebuilds, which drops a clicked cell in favour of d0's day
 * number.
 */
#include "core/windows/calendar_month.h"

#include <algorithm>

namespace core {

void CalendarMonth::Build(const Date& d0) {
    if (!started_) {
        month_ = static_cast<int>(d0.Month());
        year_ = d0.Year();
        started_ = true;
    }
    const auto y = std::chrono::year{year_};
    const auto m = std::chrono::month{static_cast<unsigned>(month_)};
    first_ = static_cast<int>(Date(year_, static_cast<unsigned>(month_), 1).Weekday()) + 1;
    // The last of 28..31 that is a valid day of the month.
    count_ = 28;
    // Days 29 to 31 are tested in rising order, so the last valid one stays: February 1996 ends
    // with 29.
    for (unsigned d = 29; d <= 31; ++d) {
        if (std::chrono::year_month_day{y, m, std::chrono::day{d}}.ok()) {
            count_ = static_cast<int>(d);
        }
    }
    // Day 1 sits in cell first_ - 1. March 1996 starts on a Friday, so first_ is 6 and day 31
    // lands in cell 35.
    selected_ = first_ - 2 + static_cast<int>(d0.Day());
    if (year_ == d0.Year() && month_ == static_cast<int>(d0.Month())) {
        highlighted_ = selected_;
    } else {
        highlighted_ = -1;
    }
}

void CalendarMonth::Previous(const Date& d0) {
    if (--month_ < 1) {
        month_ = 12;
        --year_;
    }
    Build(d0);
}

void CalendarMonth::Next(const Date& d0) {
    if (++month_ > 12) {
        month_ = 1;
        ++year_;
    }
    Build(d0);
}

bool CalendarMonth::HoldsDay(int cell) const {
    return cell >= 0 && cell < kCells && cell + 1 >= first_ && count_ >= cell - first_ + 2;
}

int CalendarMonth::DayIn(int cell) const { return HoldsDay(cell) ? cell - first_ + 2 : 0; }

bool CalendarMonth::Click(int cell) {
    if (!HoldsDay(cell)) return false;
    selected_ = cell;
    highlighted_ = cell;
    return true;
}

std::string CalendarMonth::Ok() {
    started_ = false;
    // Paging from the 31st to April leaves selected_ one cell past day 30; the clamp makes that
    // 30.
    int day = std::clamp(selected_ - first_ + 2, 1, count_);
    return Date(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day)).ToStored();
}

std::string CalendarMonth::Title(const Date::Names& names) const {
    return std::string(names.months[month_ - 1]) + "  " + std::to_string(year_);
}

}  // namespace core
