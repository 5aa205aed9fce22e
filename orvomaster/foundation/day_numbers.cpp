/*
 * Converts between day numbers counted from 01.01.1900, dates and Tm values, finds the next
 * interval boundary on the Tm scale and maps dates to month indexes counted from January 1990. The
 * day number functions answer -1 for input that is neither a number nor a date.
 */
#include "orvomaster/foundation/day_numbers.h"

#include <limits>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

vb::VbDate DayZero() { return vb::DateSerial(1900, 1, 1); }

int32_t DaysSinceDayZero(vb::VbDate date) {
  // DateDiff with "d" counts the midnights crossed, so the time of day drops out: 01.01.1970
  // 23:59:59 is still day 25567.
  return static_cast<int32_t>(vb::DateDiff("d", DayZero(), date));
}

}  // namespace

int32_t JuldatToTm(const vb::Variant& dayNr) {
  if (!vb::IsNumeric(dayNr)) return -1;
  return DateVarToTm(vb::DateAdd("d", vb::CDbl(dayNr), DayZero()), false);
}

vb::Variant JuldatToDate(const vb::Variant& dayNr) {
  if (!vb::IsNumeric(dayNr)) return vb::Variant::Integer(-1);
  // Val of the text takes its leading number, unlike CDbl in JuldatToTm.
  return vb::DateAdd("d", vb::Val(vb::CStr(dayNr)), DayZero());
}

int32_t DateToJuldat(const vb::Variant& value) {
  // Dates are tested first, so a date text such as "01.01.1970" is not read as a number.
  if (vb::IsDate(value)) return DaysSinceDayZero(vb::CDate(value));
  if (!vb::IsNumeric(value)) return -1;
  int32_t tm = vb::CLng(vb::Variant(vb::Val(vb::CStr(value))));
  if (tm < 0) tm = 0;
  return DaysSinceDayZero(TmToDateTage(tm));
}

int32_t NaechsteIntervallGrenze(int32_t& tm, int32_t interval) {
  if (interval == 0) return 0;
  if (tm == 0) tm = DateToTm(vb::Now(), false);
  // The program's Long arithmetic overflows here; compute wide, then raise as it did.
  const int64_t next = int64_t{tm} / interval * interval + interval;
  if (next < std::numeric_limits<int32_t>::min() || next > std::numeric_limits<int32_t>::max()) {
    vb::Raise(vb::kErrOverflow);
  }
  return static_cast<int32_t>(next);
}

int32_t MonatsIndex(const vb::Variant& datum) {
  const int16_t jahr = vb::CInt(vb::Variant(vb::Val(vb::Format(datum, "yyyy"))));
  const int16_t monat = vb::CInt(vb::Variant(vb::Val(vb::Format(datum, "mm"))));
  if (jahr <= 0) return 0;
  // For example March 2025: (2025 - 1990) * 12 + 2 = 422.
  return (jahr - 1990) * 12 + (monat - 1);
}

void MonatAusIndex(int32_t index, double& jahr, double& monat) {
  // Index -1 steps back to December 1989.
  const vb::VbDate d = vb::DateAdd("m", index, vb::DateSerial(1990, 1, 1));
  jahr = vb::Year(d);
  monat = vb::Month(d);
}

void WochentageInit() { Wochentage = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}; }

}  // namespace orvo
