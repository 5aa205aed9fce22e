#pragma once

#include <array>
#include <string>
#include <vector>

// What the date picker (frmCalendar) computes, kept apart from its widgets: the day grid of a
// month, the month scroll bar's scale, the header texts and the picked date as result text.
// The grid has 7 columns (Sunday first) and 6 rows, both counted from 1; grid coordinates run
// from (0,0) to (7,6), one unit per cell.
namespace orvo {

// One cell of the day grid.
struct CalendarCell {
  int column = 0;
  int row = 0;
  bool operator==(const CalendarCell&) const = default;
};

// A month as the picker shows it (month 1-12).
struct CalendarMonth {
  int year = 0;
  int month = 0;
  bool operator==(const CalendarMonth&) const = default;
};

// The month scroll bar's lowest value, January 1993.
inline constexpr int kMonthScrollMinimum = 23904;

// The weekday of the 1st of the month counted from Sunday = 1: the cell number of day 1.
int FirstDayCellNumber(int year, int month);

// The number of days of the month.
int DaysOfMonth(int year, int month);

// The cell that shows day `day` of the month.
CalendarCell CellOfDay(int year, int month, int day);

// The day shown in a cell, or 0 when the cell lies before the 1st or after the last day.
int DayInCell(int year, int month, CalendarCell cell);

// The cell under a point in grid coordinates: column 1 + Int(x), row 1 + Int(y).
CalendarCell CellAtPoint(double x, double y);

// The month scroll bar's value for a month: whole months since January of the year 1.
int MonthScrollValue(int year, int month);
// The month of a scroll bar value; the year carries over at December and January.
CalendarMonth MonthOfScrollValue(int value);

// The year list: from start year + 1 down to start year - 10.
std::vector<int> YearListEntries(int start_year);
// Where a year stands in a year list sorted from the newest year down: its index when it is
// listed, else the index at which it belongs.
int YearListPosition(const std::vector<int>& years, int year);

// The header's weekday names, Sunday first, as the culture abbreviates them ("So", "Mo").
std::array<std::string, 7> WeekdayHeaderNames();

// The header's month title, taken from the long date of the 1st of the month:
// " März 2026" under German settings.
std::string MonthTitle(int year, int month);

// The picker's result text: "dd.mm.yyyy", two blanks, the two-digit hour and ":00"
// ("14.03.2026  07:00").
std::string CalendarResultText(int year, int month, int day, int hour);

// The hour label's text: "07:00".
std::string HourLabelText(int hour);

}  // namespace orvo
