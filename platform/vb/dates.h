#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/vb/vb_date.h"

namespace platform::vb {

// VB's first-day-of-week codes (the argument of Weekday and DateDiff).
enum FirstDayOfWeek : int {
  vbUseSystemDayOfWeek = 0,  // the culture's first day (Monday under German settings)
  vbSunday = 1,
  vbMonday = 2,
  vbTuesday = 3,
  vbWednesday = 4,
  vbThursday = 5,
  vbFriday = 6,
  vbSaturday = 7,
};

// The date of year/month/day; month and day carry over (month 13 is January of the next
// year, day 0 the last day of the month before). Years 0-29 mean 2000-2029, 30-99 mean
// 1930-1999. A result outside 01.01.100-31.12.9999 raises error 5.
VbDate DateSerial(int year, int month, int day);

// The time hour:minute:second on 30.12.1899; the fields carry over (hour 25 is 01:00 of the
// next day, as VB computes it).
VbDate TimeSerial(int hour, int minute, int second);

// Adds number (its fraction cut off) intervals to date. Intervals: "yyyy", "q", "m" (the day
// is clamped to the end of the resulting month: 31.01. plus one month is 28./29.02.), "y",
// "d", "w" (all three add days), "ww" (weeks), "h", "n", "s". An unknown interval or a result
// outside VB's date range raises error 5.
VbDate DateAdd(std::string_view interval, double number, VbDate date);

// The number of interval boundaries between date1 and date2 (negative when date2 is
// earlier): DateDiff("yyyy", 31.12.2020, 01.01.2021) is 1, "d" counts midnights, "h" full
// hours of the clock. "w" counts whole weeks (days \ 7); "ww" counts the first days of the
// week passed (date2 counted, date1 not). An unknown interval raises error 5.
int64_t DateDiff(std::string_view interval, VbDate date1, VbDate date2,
                 int first_day_of_week = vbSunday);

// The day of the week, 1 for first_day_of_week through 7; vbUseSystemDayOfWeek takes the
// culture's first day. A code outside 0-7 raises error 5.
int Weekday(VbDate date, int first_day_of_week = vbSunday);

// The calendar fields of a date, the time rounded to the nearest second.
int Year(VbDate date);
int Month(VbDate date);
int Day(VbDate date);
int Hour(VbDate date);
int Minute(VbDate date);
int Second(VbDate date);

// The current local date and time in whole seconds, the clock's fraction of a second cut
// off (VB's Now: 23:59:59.6 is still 23:59:59 of that day), today at midnight (Date), the
// time of day alone on 30.12.1899 (Time), all three cut off alike, and the seconds since
// midnight with their fraction (Timer). All read the same clock, which tests may replace.
VbDate Now();
VbDate Date();
VbDate Time();
double Timer();

// Replaces the wall clock behind Now/Date/Time/Timer, so that tests can set "now".
void SetClockForTesting(std::function<VbDate()> clock);
// Returns to the local wall clock.
void ResetClock();

// Reads a date text the way CDate and IsDate recognise it under the current culture:
// "15.08.2021", "15.8.21" (years 0-29 are 2000s, 30-99 1900s), "15.08.2021 12:30",
// "15.08.2021  12:30:45" (any blanks between), a time alone ("12:30:00"), and the ISO forms
// "2021-08-15" and "2021-08-15 10:00:00". "/" and "-" may separate the date as well.
// Returns false for anything else, including dates that do not exist (31.02.2021).
bool ParseDateText(std::string_view text, VbDate& out);

}  // namespace platform::vb
