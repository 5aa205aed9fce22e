#pragma once

#include <compare>

namespace platform::vb {

// A VB Date: days since 30.12.1899 00:00 as a double, the time of day in the fraction.
// Before the epoch the whole part counts back and the fraction still counts forward from
// midnight (-1.25 is 29.12.1899 06:00), as VB and OLE automation store it.
struct VbDate {
  double serial = 0;
  auto operator<=>(const VbDate&) const = default;
};

// A calendar date and time of day, fields as written (month 1-12, day 1-31).
struct CivilDateTime {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
  bool operator==(const CivilDateTime&) const = default;
};

// Days since 30.12.1899 of a proleptic Gregorian date; month and day may lie outside their
// range and carry over (month 13 is January of the next year, day 0 the last of the month
// before), which is how DateSerial counts.
long DaysFromCivil(int year, int month, int day);

// The serial of a date and time; fields carry over as in DaysFromCivil, and the time adds
// to the day (hour 25 is 01:00 of the next day).
VbDate SerialFromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                       int second = 0);

// The calendar fields of a serial, the time rounded to the nearest second.
CivilDateTime CivilFromSerial(VbDate date);

}  // namespace platform::vb
