/*
 * Checks the picker's pure calculations: that the grid shows each day of sample months exactly
 * once and in the cell CellOfDay names, the mapping from points to cells, the scroll value's year
 * carry, the year list and the culture-dependent texts, which expect German settings.
 */
#include "orvomaster/foundation/date_picker_month.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(DatePickerMonthTest, GridPlacesEveryDayAndNothingElse) {
  struct Case {
    int year, month;
    int first_cell;  // weekday of the 1st, Sunday = 1
    int days;
  };
  // The months cover a 1st on Sunday and on Saturday, February in leap and common years including
  // the century cases 1900 and 2000, and a December whose next month lies in the next year.
  const Case cases[] = {
      {2026, 3, 1, 31},   // 1st on a Sunday
      {2025, 3, 7, 31},   // 1st on a Saturday: day 31 needs the sixth row
      {2024, 2, 5, 29},   // leap year
      {2023, 2, 4, 28},   //
      {1900, 2, 5, 28},   // no leap year
      {2000, 2, 3, 29},   // leap year
      {2025, 12, 2, 31},  // next month lies in the next year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.year);
    EXPECT_EQ(FirstDayCellNumber(c.year, c.month), c.first_cell);
    EXPECT_EQ(DaysOfMonth(c.year, c.month), c.days);
    int shown = 0;
    for (int row = 1; row <= 6; ++row) {
      for (int column = 1; column <= 7; ++column) {
        const int day = DayInCell(c.year, c.month, {column, row});
        if (day == 0) continue;
        ++shown;
        // Checks DayInCell and CellOfDay against each other for each filled cell of the 6 by 7
        // grid.
        EXPECT_EQ(CellOfDay(c.year, c.month, day), (CalendarCell{column, row}));
      }
    }
    // The count shows that no day is missing or shown twice within the six rows.
    EXPECT_EQ(shown, c.days);
  }
}

TEST(DatePickerMonthTest, SaturdayFirstPutsDay31InRowSixColumnTwo) {
  EXPECT_EQ(CellOfDay(2025, 3, 31), (CalendarCell{2, 6}));
  EXPECT_EQ(CellOfDay(2025, 3, 1), (CalendarCell{7, 1}));
  EXPECT_EQ(DayInCell(2025, 3, {6, 1}), 0);  // left of the 1st
  EXPECT_EQ(DayInCell(2025, 3, {3, 6}), 0);  // right of the 31st
}

TEST(DatePickerMonthTest, PointsMapToCells) {
  EXPECT_EQ(CellAtPoint(0, 0), (CalendarCell{1, 1}));
  // A point just under a cell's right or bottom edge still falls in that cell, because the
  // coordinates are floored.
  EXPECT_EQ(CellAtPoint(0.99, 5.99), (CalendarCell{1, 6}));
  EXPECT_EQ(CellAtPoint(6.5, 2.0), (CalendarCell{7, 3}));
}

TEST(DatePickerMonthTest, ScrollValueCarriesTheYear) {
  EXPECT_EQ(MonthScrollValue(1993, 1), kMonthScrollMinimum);
  EXPECT_EQ(MonthOfScrollValue(kMonthScrollMinimum), (CalendarMonth{1993, 1}));
  const int december = MonthScrollValue(2025, 12);
  EXPECT_EQ(MonthOfScrollValue(december), (CalendarMonth{2025, 12}));
  EXPECT_EQ(MonthOfScrollValue(december + 1), (CalendarMonth{2026, 1}));
  EXPECT_EQ(MonthOfScrollValue(december - 11), (CalendarMonth{2025, 1}));
  EXPECT_EQ(MonthOfScrollValue(december - 12), (CalendarMonth{2024, 12}));
  // Negative values floor to the year before year 1.
  EXPECT_EQ(MonthOfScrollValue(-1), (CalendarMonth{0, 12}));
}

TEST(DatePickerMonthTest, YearListRunsFromNextYearDownTenYears) {
  const std::vector<int> years = YearListEntries(2026);
  ASSERT_EQ(years.size(), 12u);
  EXPECT_EQ(years.front(), 2027);
  EXPECT_EQ(years[1], 2026);
  EXPECT_EQ(years.back(), 2016);

  EXPECT_EQ(YearListPosition(years, 2027), 0);
  // Index 7, because 2027 down to 2021 come before 2020.
  EXPECT_EQ(YearListPosition(years, 2020), 7);
  EXPECT_EQ(YearListPosition(years, 2028), 0);   // belongs before the first
  EXPECT_EQ(YearListPosition(years, 2015), 12);  // belongs after the last
}

TEST(DatePickerMonthTest, HeaderTexts) {
  const std::array<std::string, 7> names = WeekdayHeaderNames();
  EXPECT_EQ(names[0], "So");
  EXPECT_EQ(names[1], "Mo");
  EXPECT_EQ(names[6], "Sa");

  EXPECT_EQ(MonthTitle(2026, 3), " März 2026");
  EXPECT_EQ(MonthTitle(2025, 12), " Dezember 2025");
  // " September 2026" has 15 characters, and MonthTitle keeps only the last 14.
  EXPECT_EQ(MonthTitle(2026, 9), "September 2026");  // only the last 14 characters fit
}

TEST(DatePickerMonthTest, ResultTextHasDateTwoBlanksAndHour) {
  EXPECT_EQ(CalendarResultText(2026, 3, 14, 7), "14.03.2026  07:00");
  EXPECT_EQ(CalendarResultText(2026, 1, 1, 9), "01.01.2026  09:00");
  EXPECT_EQ(CalendarResultText(1999, 12, 31, 23), "31.12.1999  23:00");
  EXPECT_EQ(HourLabelText(0), "00:00");
  EXPECT_EQ(HourLabelText(23), "23:00");
}

}  // namespace
}  // namespace orvo
