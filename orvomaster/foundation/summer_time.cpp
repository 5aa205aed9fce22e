/*
 * Summer-time and UTC offset helpers on the program's tm second counts. The last Sundays of March
 * and October come from day names, and GetSommerzeitOffset uses them to decide whether a tm falls
 * in summer time. UhrzeitSetzenGesperrt blocks clock setting in the switch hours and writes
 * LetzterFehler. The UTC offset is read from two clocks and is the basis of the MEZ time that
 * GetTmMEZ returns.
 */
#include "orvomaster/foundation/summer_time.h"

#include <ctime>
#include <limits>
#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The last day from the 31st down to the 20th of the month whose date text
// ("30.3.2025") the culture reads as a date named "So"; the zero date when none is.
vb::VbDate LastSundayByName(int32_t jahr, int month) {
  // The year is formatted as a date string: month 3, year 2025 gives ".3.2025".
  const std::string suffix = "." + std::to_string(month) + "." + vb::CStr(vb::Variant(jahr));
  for (int day = 31; day >= 20; --day) {
    const std::string text = std::to_string(day) + suffix;
    // The result depends on the culture naming Sunday "So". Days such as "31.4" that are not valid
    // dates are not read as "So", so the search moves on to the next lower day.
    if (vb::Format(text, "ddd") == "So") return vb::CDate(vb::Variant(text));
  }
  return vb::VbDate{0};
}

vb::VbDate CivilToDate(const std::tm& fields) {
  // tm counts years from 1900 and months from 0, so both are shifted to civil values.
  return vb::SerialFromCivil(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                             fields.tm_hour, fields.tm_min, fields.tm_sec);
}

}  // namespace

// Returns 3600 when t lies within [start + shift, end + shift), else 0. A t that is neither a
// number nor a date returns 0 without writing start or ende.
int32_t GetSommerzeitOffset(const vb::Variant& t, int32_t& start, int32_t& ende, int32_t shift) {
  int32_t tm = 0;
  int32_t jahr = 0;
  if (vb::IsNumeric(t)) {
    tm = vb::CLng(t);
    // Negative counts are clamped to 0 before the year is taken.
    if (tm < 0) tm = 0;
    jahr = vb::Year(TmToDateTage(tm));
  } else if (vb::IsDate(t)) {
    tm = DateVarToTm(t, false);
    jahr = vb::Year(vb::CDate(t));
  } else {
    return 0;
  }
  start = DateVarToTm(LetzterSonntagMaerz(jahr), false);
  ende = DateVarToTm(LetzterSonntagOktober(jahr), false);
  // Widened to 64 bits so that adding shift cannot overflow. With shift 0, a tm equal to start is
  // summer (3600) and one equal to ende is winter (0).
  const bool summer = int64_t{start} + shift <= tm && tm < int64_t{ende} + shift;
  return summer ? 3600 : 0;
}

int32_t GetSommerzeitOffset(const vb::Variant& t, int32_t shift) {
  int32_t start = 0;
  int32_t ende = 0;
  return GetSommerzeitOffset(t, start, ende, shift);
}

vb::VbDate LetzterSonntagMaerz(int32_t jahr) { return LastSundayByName(jahr, 3); }

vb::VbDate LetzterSonntagOktober(int32_t jahr) { return LastSundayByName(jahr, 10); }

vb::VbDate LetzterSonntag(int32_t jahr, const vb::Variant& herbst) {
  // An empty or zero herbst selects March; any other value selects October.
  const bool march = herbst.IsEmpty() || vb::IsTrue(vb::Equal(herbst, vb::Variant(0)));
  const vb::VbDate last = vb::DateSerial(jahr, march ? 3 : 10, 31);
  const int weekday = vb::Weekday(last, vb::vbMonday);  // Sunday = 7
  // Weekday counts Monday 1 to Sunday 7. The 31st of March 2025 is Monday (1), and -1 % 7 = -1
  // gives the 30th. A 31st that is Sunday gives -7 % 7 = 0 and stays.
  return vb::DateAdd("d", (-weekday) % 7, last);
}

bool UhrzeitSetzenGesperrt(bool pruefen) {
  const int32_t jahr = vb::Year(vb::Now());
  if (!pruefen) return false;
  // The tm count modulo 86400 compared with 14400 treats the time as before 04:00.
  const auto beforeFour = [] { return DateToTm(vb::Now(), false) % 86400 < 14400; };
  if (vb::Date() == LetzterSonntagOktober(jahr) && beforeFour()) {
    LetzterFehler = "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit";
    return true;
  }
  if (vb::Date() == LetzterSonntagMaerz(jahr)) {
    if (beforeFour()) {
      LetzterFehler = "Kein Uhrzeitsetzen während der Umschaltung auf Sommerzeit";
      return true;
    }
    // On the March switch day after 04:00, setting is allowed, and LetzterFehler is cleared as on
    // any other day.
    LetzterFehler = "";
    return false;
  }
  LetzterFehler = "";
  return false;
}

int32_t UTCOffsetStundenAusUhren(vb::VbDate utc, vb::VbDate lokal) {
  int64_t minutes = vb::DateDiff("n", utc, lokal);
  // The local clock is read second: a minute boundary passed in between shows as one
  // minute too many.
  if (minutes % 60 != 0) minutes -= 1;
  return static_cast<int32_t>(vb::Round(static_cast<double>(minutes) / 60.0));
}

int32_t GetUTCOffsetStunden() {
  const std::time_t utcSeconds = std::time(nullptr);
  std::tm utcFields{};
  gmtime_r(&utcSeconds, &utcFields);
  const vb::VbDate utc = CivilToDate(utcFields);

  // The second std::time call may fall in a later second than the first, which is why the minute
  // correction above exists.
  const std::time_t localSeconds = std::time(nullptr);
  std::tm localFields{};
  localtime_r(&localSeconds, &localFields);
  return UTCOffsetStundenAusUhren(utc, CivilToDate(localFields));
}

vb::Variant GetTmMEZ(vb::Variant& datum) {
  const bool empty = datum.IsEmpty() || (datum.IsString() && datum.StringValue().empty());
  // Acts only when datum is empty or an empty string; any given date returns an empty Variant and
  // datum is left unchanged.
  if (!empty) return vb::Variant();
  datum = vb::Now();
  // Shifts local time to UTC+1. With a UTC offset of 2 hours, 3600 seconds are taken off; with an
  // offset of 1, nothing.
  const int64_t tm = int64_t{DateToTm(datum, false)} - (GetUTCOffsetStunden() - 1) * 3600LL;
  if (tm < std::numeric_limits<int32_t>::min() || tm > std::numeric_limits<int32_t>::max()) {
    vb::Raise(vb::kErrOverflow);
  }
  return vb::Variant(static_cast<int32_t>(tm));
}

int32_t GetTmMEZJetzt() {
  vb::Variant datum;
  return vb::CLng(GetTmMEZ(datum));
}

// MEZ is UTC+1, so one hour less gives UTC.
int32_t GetTmUTCJetzt() { return GetTmMEZJetzt() - 3600; }

bool IstInUmschaltStunde(int32_t& tm) {
  // Returns false for every tm.
  TmToDateTage(tm);  // the year's switch instant would be looked up; there is none
  return false;
}

bool IstNaheUmschaltZeit(int32_t& tm) {
  TmToDateTage(tm);
  return false;
}

}  // namespace orvo
