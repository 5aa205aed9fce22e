#include "platform/vb/vb_date.h"

#include <cmath>

namespace platform::vb {
namespace {

// Days from 01.01.1970 of a proleptic Gregorian date (Howard Hinnant's civil calendar
// algorithm); month must be 1-12 here.
long DaysFromUnixEpoch(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of DaysFromUnixEpoch.
void CivilFromUnixDays(long z, int& year, int& month, int& day) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long y = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

constexpr long kUnixEpochSerial = 25569;  // 01.01.1970

}  // namespace

long DaysFromCivil(int year, int month, int day) {
  // Carry the month into the year first, then let the day count from the first.
  long y = year;
  long m = month - 1;
  y += m >= 0 ? m / 12 : (m - 11) / 12;
  m = ((m % 12) + 12) % 12;
  return DaysFromUnixEpoch(y, static_cast<unsigned>(m + 1), 1) + (day - 1) + kUnixEpochSerial;
}

VbDate SerialFromCivil(int year, int month, int day, int hour, int minute, int second) {
  const long seconds = static_cast<long>(hour) * 3600 + static_cast<long>(minute) * 60 + second;
  long days = DaysFromCivil(year, month, day);
  // Whole days of the time go to the day; the rest is the fraction.
  long day_carry = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  long rest = seconds - day_carry * 86400;
  days += day_carry;
  const double fraction = rest / 86400.0;
  // Before the epoch the fraction counts forward from midnight of a negative whole part.
  return VbDate{days >= 0 ? days + fraction : days - fraction};
}

CivilDateTime CivilFromSerial(VbDate date) {
  double whole = std::trunc(date.serial);
  long seconds = std::lround(std::fabs(date.serial - whole) * 86400.0);
  long days = static_cast<long>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += 1;  // the next midnight, on either side of the epoch
  }
  CivilDateTime out;
  CivilFromUnixDays(days - kUnixEpochSerial, out.year, out.month, out.day);
  out.hour = static_cast<int>(seconds / 3600);
  out.minute = static_cast<int>(seconds / 60 % 60);
  out.second = static_cast<int>(seconds % 60);
  return out;
}

}  // namespace platform::vb
