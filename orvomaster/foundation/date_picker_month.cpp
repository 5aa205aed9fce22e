/*
 * Plain, stateless functions behind the date picker: the day grid, the month scroll scale, the
 * year list and the texts. CellOfDay and DayInCell both number the cells row by row from 1,
 * shifted by the weekday of the 1st, so each undoes the other within the month.
 */
#include "orvomaster/foundation/date_picker_month.h"

#include <cmath>

#include "platform/vb/dates.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

int FirstDayCellNumber(int year, int month) {
  // Weekday with vbSunday as the first day gives 1 for Sunday up to 7 for Saturday.
  return vb::Weekday(vb::DateSerial(year, month, 1), vb::vbSunday);
}

int DaysOfMonth(int year, int month) {
  // DateSerial rolls month 13 into January of the next year, so December works too; the serial
  // difference of the two 1sts is the day count.
  return static_cast<int>(vb::DateSerial(year, month + 1, 1).serial -
                          vb::DateSerial(year, month, 1).serial);
}

CalendarCell CellOfDay(int year, int month, int day) {
  const int pos = day + FirstDayCellNumber(year, month) - 1;
  // Example, March 2025 (1st on a Saturday, first 7), day 31: pos 37, column 36 % 7 + 1 = 2, row
  // 36 / 7 + 1 = 6.
  return {(pos - 1) % 7 + 1, (pos - 1) / 7 + 1};
}

int DayInCell(int year, int month, CalendarCell cell) {
  const int first = FirstDayCellNumber(year, month);
  const int pos = 7 * (cell.row - 1) + cell.column;
  const int day = pos - first + 1;
  // A pos below first is a cell before the 1st; a day past the month's length is a cell after the
  // last day.
  if (pos < first || day > DaysOfMonth(year, month)) return 0;
  return day;
}

CalendarCell CellAtPoint(double x, double y) {
  return {1 + static_cast<int>(std::floor(x)), 1 + static_cast<int>(std::floor(y))};
}

int MonthScrollValue(int year, int month) { return (year - 1) * 12 + (month - 1); }

CalendarMonth MonthOfScrollValue(int value) {
  // Floor division, so that the month stays 1-12 for any value.
  const int whole_years = value >= 0 ? value / 12 : -((-value + 11) / 12);
  // For example -1 gives whole_years -1, so year 0 and month -1 + 12 + 1 = 12.
  return {whole_years + 1, value - whole_years * 12 + 1};
}

std::vector<int> YearListEntries(int start_year) {
  std::vector<int> years;
  for (int year = start_year + 1; year >= start_year - 10; --year) years.push_back(year);
  return years;
}

int YearListPosition(const std::vector<int>& years, int year) {
  int position = 0;
  while (position < static_cast<int>(years.size()) && years[position] > year) ++position;
  // Stops at the first entry not above year; it returns the size when every entry is newer.
  return position;
}

std::array<std::string, 7> WeekdayHeaderNames() {
  std::array<std::string, 7> names;
  // The dates 1 to 7 fall on Sunday to Saturday.
  for (int i = 0; i < 7; ++i) names[i] = vb::Format(static_cast<double>(i + 1), "ddd");
  return names;
}

std::string MonthTitle(int year, int month) {
  const std::string long_date = vb::LongDateText(vb::DateSerial(year, month, 1));
  // Past the weekday: skip the comma, the blank, the day "1." and land on the blank before
  // the month name.
  const std::string rest = vb::Mid(long_date, vb::InStr(long_date, ",") + 4);
  const int blank = vb::InStr(rest, " ");
  if (blank == 0) return rest;
  // Since rest starts at the blank before the month name, blank is 1, Left gives nothing and the
  // result is rest's last 14 characters.
  return vb::Left(rest, blank - 1) + vb::Right(rest, 14);
}

std::string CalendarResultText(int year, int month, int day, int hour) {
  return vb::Format(vb::DateSerial(year, month, day), "dd.mm.yyyy") +
         vb::Format(static_cast<double>(hour), "  00") + ":00";
}

std::string HourLabelText(int hour) { return vb::Format(static_cast<double>(hour), "00") + ":00"; }

}  // namespace orvo
