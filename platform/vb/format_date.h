#pragma once

#include <string>
#include <string_view>

#include "platform/vb/culture.h"
#include "platform/vb/vb_date.h"

namespace platform::vb {

// Writes a date with a VB date pattern, letters read without regard to case:
// d, dd (day), ddd, dddd (weekday name, abbreviated or full), ddddd (short date),
// dddddd (long date); m, mm (month), mmm, mmmm (month name); yy, yyyy (year), y (day of the
// year); h, hh; n, nn; s, ss; w (weekday, Sunday = 1), ww (week of the year); q (quarter);
// ttttt (long time); c (general date); AM/PM, am/pm, A/P, a/p (the half day in the letters'
// case) and AMPM (the culture's designators), any of which puts the hours on the 12-hour
// clock (12 for noon and midnight). "m" and "mm" are minutes right after an hour or right
// before seconds ("hh:mm:ss"). ":" and "/" are the culture's time and date separators;
// "\x" and "..." are literal; every other character stands as written ("hh:00:00").
std::string FormatDate(VbDate date, std::string_view pattern, const Culture& culture);

// The long date of the current culture: "Sonntag, 1. März 2026".
std::string LongDateText(VbDate date);

// A date as CStr writes it: short date and long time ("01.03.2026 12:05:00"), the time left
// out at midnight ("01.03.2026") and the date left out on 30.12.1899, the day of serial 0
// ("12:05:00").
std::string GeneralDateText(VbDate date);

}  // namespace platform::vb
