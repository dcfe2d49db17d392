/*
 * Checks how CalendarMonth turns a start date into a month grid and what it reports while that
 * month is paged, clicked and confirmed. A parameterised test compares the grid with
 * Date::Weekday, and separate tests follow the calendar through a use. A use begins with Build,
 * goes on through Next, Previous and Click, and ends with Ok or Cancel; until it ends, another
 * Build keeps the month already shown.
 */
#include <gtest/gtest.h>

#include "core/windows/calendar_month.h"

namespace core {
namespace {

struct MonthCase {
    // GoogleTest makes this part of the test's name, so it must be unique and hold only ASCII
    // letters, digits and underscores.
    const char* name;
    int year;
    unsigned month;
    int firstWeekday;  // 1 Sunday
    int dayCount;
    // Cells count from 0 but weekdays from 1, so this is (firstWeekday - 1) + (dayCount - 1): for
    // February 2000, 2 + 28 = 30.
    int cellOfLastDay;
};

class CalendarGrid : public ::testing::TestWithParam<MonthCase> {};

TEST_P(CalendarGrid, PlacesEveryDayUnderItsWeekday) {
    const MonthCase& c = GetParam();
    CalendarMonth cal;
    cal.Build(Date(c.year, c.month, 1));
    EXPECT_EQ(cal.FirstWeekday(), c.firstWeekday);
    EXPECT_EQ(cal.DayCount(), c.dayCount);
    int days = 0;
    for (int i = 0; i < CalendarMonth::kCells; ++i) {
        if (!cal.HoldsDay(i)) {
            EXPECT_EQ(cal.DayIn(i), 0) << i;
            continue;
        }
        ++days;
        int day = cal.DayIn(i);
        // The cell's column is the weekday of that day.
        EXPECT_EQ(static_cast<unsigned>(i % 7), Date(c.year, c.month, day).Weekday()) << i;
    }
    EXPECT_EQ(days, c.dayCount);
    EXPECT_EQ(cal.DayIn(c.cellOfLastDay), c.dayCount);
    EXPECT_FALSE(cal.HoldsDay(c.cellOfLastDay + 1));
    // The cell just before day 1. For a month starting on Sunday it is -1, so HoldsDay must also
    // accept an index outside the grid.
    EXPECT_FALSE(cal.HoldsDay(c.firstWeekday - 2));
}

INSTANTIATE_TEST_SUITE_P(
    Months, CalendarGrid,
    ::testing::Values(
        // A 31-day month starting on Saturday needs six rows: day 31 in cell 36.
        MonthCase{"SaturdayStartSixRows", 2026, 8, 7, 31, 36},
        // A non-leap February starting on Sunday fills exactly four rows.
        MonthCase{"FebruaryFourRows", 2015, 2, 1, 28, 27},
        MonthCase{"LeapFebruary2000", 2000, 2, 3, 29, 30},
        MonthCase{"February1900NotLeap", 1900, 2, 5, 28, 31},
        MonthCase{"LeapFebruary2024", 2024, 2, 5, 29, 32},
        MonthCase{"ThirtyDayMonth", 1996, 4, 2, 30, 30}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CalendarMonth, OpensOnStartMonthWithItsDayHighlighted) {
    CalendarMonth cal;
    Date d0(1996, 3, 5);
    cal.Build(d0);
    EXPECT_TRUE(cal.Started());
    EXPECT_EQ(cal.ShownMonth(), 3);
    EXPECT_EQ(cal.ShownYear(), 1996);
    EXPECT_EQ(cal.Title(), "March  1996");
    EXPECT_EQ(cal.DayIn(cal.Selected()), 5);
    EXPECT_EQ(cal.Highlighted(), cal.Selected());
    EXPECT_EQ(cal.Ok(), "03-05-1996");
    EXPECT_FALSE(cal.Started());
}

TEST(CalendarMonth, PagesAcrossYearsAndKeepsTheShownMonthDuringOneUse) {
    CalendarMonth cal;
    Date d0(2025, 12, 20);
    cal.Build(d0);
    cal.Next(d0);
    EXPECT_EQ(cal.ShownMonth(), 1);
    EXPECT_EQ(cal.ShownYear(), 2026);
    EXPECT_EQ(cal.Highlighted(), -1);
    cal.Build(d0);  // shown again during the same use: stays on January
    EXPECT_EQ(cal.ShownMonth(), 1);
    cal.Previous(d0);
    cal.Previous(d0);
    EXPECT_EQ(cal.ShownMonth(), 11);
    EXPECT_EQ(cal.ShownYear(), 2025);
    cal.Next(d0);
    EXPECT_EQ(cal.Highlighted(), cal.Selected());

    CalendarMonth jan;
    Date d1(2026, 1, 10);
    jan.Build(d1);
    jan.Previous(d1);
    EXPECT_EQ(jan.ShownMonth(), 12);
    EXPECT_EQ(jan.ShownYear(), 2025);
    EXPECT_EQ(jan.Title(), "December  2025");
}

TEST(CalendarMonth, OkAfterPagingGivesSameDayNumberWithoutHighlight) {
    CalendarMonth cal;
    Date d0(2026, 5, 17);
    cal.Build(d0);
    cal.Next(d0);
    EXPECT_EQ(cal.Highlighted(), -1);
    // June shows no highlight, yet Ok carries the day number 17 over. It also ends the use, which
    // is why the next Build is free to move to February 2020.
    EXPECT_EQ(cal.Ok(), "06-17-2026");
    // The next use starts on its start date again.
    cal.Build(Date(2020, 2, 29));
    EXPECT_EQ(cal.ShownMonth(), 2);
    EXPECT_EQ(cal.ShownYear(), 2020);
}

TEST(CalendarMonth, MissingDayNumberGivesTheMonthsLastDay) {
    CalendarMonth cal;
    Date d0(2026, 3, 31);
    cal.Build(d0);
    cal.Next(d0);  // April has 30 days
    // March 31 is in cell 30, which holds April 28, so the selection must follow the day number to
    // a cell past April's last one, 32.
    EXPECT_FALSE(cal.HoldsDay(cal.Selected()));
    EXPECT_EQ(cal.Ok(), "04-30-2026");
}

TEST(CalendarMonth, ClicksOnlyCountOnCellsWithDays) {
    CalendarMonth cal;
    Date d0(2026, 8, 10);  // August 2026 starts on Saturday (cell 6)
    cal.Build(d0);
    const int before = cal.Selected();
    // The days fill cells 6 to 36, so 5 and 37 are the empty cells on either side.
    EXPECT_FALSE(cal.Click(5));
    EXPECT_FALSE(cal.Click(37));
    EXPECT_FALSE(cal.Click(-1));
    EXPECT_FALSE(cal.Click(42));
    EXPECT_EQ(cal.Selected(), before);
    EXPECT_TRUE(cal.Click(6));
    EXPECT_EQ(cal.Highlighted(), 6);
    EXPECT_EQ(cal.Ok(), "08-01-2026");

    cal.Build(d0);
    cal.Cancel();
    EXPECT_FALSE(cal.Started());
}

}  // namespace
}  // namespace core
