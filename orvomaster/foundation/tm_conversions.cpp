/*
 * Converts Tm values, seconds from 01.01.1970 00:00:00, to and from VB dates, and turns them into
 * measurement-period indexes. The MEZ variants add one hour plus the offset from
 * GetSommerzeitOffset, so they depend on the program's own summer-time rule. The period functions
 * round a time to a slot, and Mandant 2600 uses its own rule.
 */
#include "orvomaster/foundation/tm_conversions.h"

#include <array>
#include <exception>
#include <limits>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

constexpr int32_t kSecondsPerDay = 86400;

vb::VbDate TmEpoch() { return vb::DateSerial(1970, 1, 1); }

// The Mandant whose quarter hours are the ones that contain a time, not the nearest end.
bool IsMandant2600() {
  const vb::Variant mandant(MandantNr);
  // Compared as a number, so "2600" and "02600" both count.
  return vb::IsNumeric(mandant) && vb::CDbl(mandant) == 2600;
}

}  // namespace

vb::Variant TmToDate(int32_t& tm) {
  // A negative tm is written back as 0 and gives Empty.
  if (tm < 0) {
    tm = 0;
    return vb::Variant();
  }
  return vb::DateAdd("s", tm, TmEpoch());
}

vb::VbDate TmToDateTage(int32_t& tm) {
  if (tm < 0) tm = 0;
  // Whole days are added first and then the remaining seconds.
  const vb::VbDate day = vb::DateAdd("d", tm / kSecondsPerDay, TmEpoch());
  return vb::DateAdd("s", tm % kSecondsPerDay, day);
}

vb::Variant TmToDateMEZ(int32_t& tm) {
  if (tm < 0) {
    tm = 0;
    return vb::Variant("n.T.");
  }
  // 3600 turns UTC into MEZ and the summer offset adds the MEZ-to-MESZ hour; the window test uses
  // the unshifted tm.
  const int64_t shown = int64_t{tm} + 3600 + GetSommerzeitOffset(vb::Variant(tm));
  return vb::DateAdd("s", static_cast<double>(shown), TmEpoch());
}

int32_t DateVarToTm(const vb::Variant& value, bool sommerzeitAbziehen) {
  // Whatever goes wrong here, the caller gets a Tm: 0 when there is none.
  try {
    if (!vb::IsDate(value)) return 0;
    const int64_t count = vb::DateDiff("s", TmEpoch(), vb::CDate(value));
    // Dates before 1970 or past the int32 range give 0 rather than a wrapped count.
    if (count < 0 || count > std::numeric_limits<int32_t>::max()) return 0;
    int32_t tm = static_cast<int32_t>(count);
    if (sommerzeitAbziehen) tm -= GetSommerzeitOffset(vb::Variant(tm));
    return tm;
  } catch (const std::exception&) {
    return 0;
  }
}

int32_t DateToTm(const vb::Variant& value, bool sommerzeitAbziehen) {
  return DateVarToTm(value, sommerzeitAbziehen);
}

std::string WochentagKurz(vb::VbDate datum) {
  static const std::array<const char*, 7> kNames{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  // With Sunday as first day Weekday returns 1 to 7, so Sunday takes index 0; the names do not
  // depend on the culture.
  return kNames[vb::Weekday(datum, vb::vbSunday) - 1];
}

std::string DatumMitWochentag(vb::VbDate datum) {
  return WochentagKurz(datum) + vb::Format(datum, "  dd.mm.yyyy  hh:mm:ss");
}

std::string TmToText(int32_t& tm) { return DatumMitWochentag(TmToDateTage(tm)); }

int32_t MessperiodeDesTages(int32_t tm) {
  const bool mandant2600 = IsMandant2600();
  const int32_t nearLimit = mandant2600 ? 30 : 450;
  const int32_t farLimit = mandant2600 ? 29 : 449;

  const int32_t secondsIntoDay = tm % kSecondsPerDay;  // negative for a negative tm
  // 08:00:00 gives quarter 32 with rest 0 and so period 31, the quarter ending at 08:00; 08:07:30
  // has rest 450 and gives 32. For Mandant 2600 a rest of 1 to 29 still gives quarter.
  if (secondsIntoDay < nearLimit) return 95;
  const int32_t quarter = secondsIntoDay / 900;
  const int32_t rest = tm % 900;
  if (rest > farLimit) return quarter;
  if (!mandant2600 || rest == 0) return quarter - 1;
  return quarter;
}

int32_t MessperiodeAbStart(const vb::Variant& zeit, int32_t& start, int32_t slotLaenge,
                           int32_t periode) {
  const int64_t seconds = vb::IsDate(zeit) ? DateToTm(zeit, false) : vb::CLng(zeit);
  if (slotLaenge == 0) vb::Raise(vb::kErrDivisionByZero);
  if (start == 0) {
    const int64_t firstSlotEnd = seconds / kSecondsPerDay * kSecondsPerDay + slotLaenge;
    if (firstSlotEnd > std::numeric_limits<int32_t>::max() ||
        firstSlotEnd < std::numeric_limits<int32_t>::min()) {
      vb::Raise(vb::kErrOverflow);
    }
    start = static_cast<int32_t>(firstSlotEnd);
  }
  // Slot indexes relative to start: with slot 900 and start at midnight + 900, 08:07:30 gives b -
  // a = 31, and c = 450 reaches periode / 2 for 900, so the result is 32.
  const int64_t a = start / slotLaenge;
  const int64_t b = seconds / slotLaenge;
  const int64_t c = seconds % slotLaenge;
  // A time in the slot just before start gives 0 before rounding is considered.
  if (b - a == -1) return 0;
  int64_t result = b - a;
  if (c >= periode / 2.0) ++result;
  return static_cast<int32_t>(result);
}

}  // namespace orvo
