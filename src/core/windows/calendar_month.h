#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/common/date.h"

namespace core {

// The calendar's month grid: 42 cells, six rows of seven, column 0 Sunday.
// The picker keeps its shown month between the paging of one use and forgets
// it when the use ends (OK or Cancel).
class CalendarMonth {
  public:
    static constexpr int kCells = 42;

    // Builds the shown month for a use that starts on `d0`. The first build
    // of a use moves the shown month to d0's month.
    void Build(const Date& d0);
    // Pages back or forward by one month (across years) and builds again.
    void Previous(const Date& d0);
    void Next(const Date& d0);

    // A click on cell `i`: only a cell holding a day selects and highlights it.
    // Returns whether it did.
    bool Click(int cell);
    // The day in the selected cell as "mm-dd-yyyy". A selected cell beyond the
    // last day (the start date's day is missing in the shown month) gives the
    // month's last day. Ends the use.
    std::string Ok();
    // Ends the use without a date.
    void Cancel() { started_ = false; }

    bool HoldsDay(int cell) const;
    // The day number in `cell`, 0 when the cell is empty.
    int DayIn(int cell) const;
    // "March  1996": the month name, a blank, and the year with a leading blank.
    std::string Title(const Date::Names& names = Date::EnglishNames()) const;

    int ShownMonth() const { return month_; }
    int ShownYear() const { return year_; }
    bool Started() const { return started_; }
    int FirstWeekday() const { return first_; }  // 1 Sunday ... 7 Saturday
    int DayCount() const { return count_; }
    int Selected() const { return selected_; }
    // The cell painted as chosen, -1 when none.
    int Highlighted() const { return highlighted_; }

  private:
    int month_ = 1;
    int year_ = 2000;
    bool started_ = false;
    int first_ = 1;
    int count_ = 31;
    int selected_ = 0;
    int highlighted_ = -1;
};

}  // namespace core
