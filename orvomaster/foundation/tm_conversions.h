#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"
#include "platform/vb/vb_date.h"

// Conversions between Tm (a signed 32-bit count of seconds since 01.01.1970 00:00:00 on the
// program's own wall clock, no time zone attached) and calendar dates, the display text of a
// Tm and the quarter hour a Tm falls into. Stateless; nothing here reports an error. The
// conversions that take a Tm by reference set a negative Tm to 0 in the caller's variable.
namespace orvo {

// 01.01.1970 00:00:00 plus tm seconds; an Empty value for a negative tm (set to 0).
platform::vb::Variant TmToDate(int32_t& tm);

// 01.01.1970 plus tm \ 86400 days, then plus tm Mod 86400 seconds: the same instant as
// TmToDate. A negative tm is set to 0 first and gives 01.01.1970 00:00:00.
platform::vb::VbDate TmToDateTage(int32_t& tm);

// The Tm shown as German local time: 01.01.1970 plus tm + 3600 seconds, plus another 3600
// while tm lies in the program's summer time. A negative tm is set to 0 and gives the text
// "n.T.".
platform::vb::Variant TmToDateMEZ(int32_t& tm);

// The Tm of a date or a date text (day.month.year with an optional time). Anything else,
// plain numbers included, gives 0, as does a date before 1970 or after the last Tm
// (19.01.2038 03:14:07). With `sommerzeitAbziehen` the summer-time hour is subtracted inside
// summer time. Never raises.
int32_t DateVarToTm(const platform::vb::Variant& value, bool sommerzeitAbziehen = false);

// The same conversion as DateVarToTm, under the name most callers use.
int32_t DateToTm(const platform::vb::Variant& value, bool sommerzeitAbziehen = false);

// "Do  01.01.1970  00:00:00": WochentagKurz, two blanks, dd.mm.yyyy, two blanks, hh:mm:ss.
std::string DatumMitWochentag(platform::vb::VbDate datum);

// The two-letter German weekday ("So" ... "Sa"), whatever the regional settings say.
std::string WochentagKurz(platform::vb::VbDate datum);

// DatumMitWochentag of TmToDateTage(tm); a negative tm is set to 0.
std::string TmToText(int32_t& tm);

// The quarter hour of the day (0 to 95) whose end lies nearest to tm, half past counting to
// the later end; seconds up to 449 after midnight still belong to quarter hour 95 of the day
// before. For Mandant 2600 the quarter hour that contains tm, a time on a boundary counting
// to the quarter hour that ends there.
int32_t MessperiodeDesTages(int32_t tm);

// The number of slots from `start` to `zeit` (a date, a date text or a Tm number), rounded
// up when the rest reaches half a period; a time up to one slot before start gives 0. A
// start of 0 is first set to the end of the first slot of zeit's day. slotLaenge must not be
// 0 (error 11).
int32_t MessperiodeAbStart(const platform::vb::Variant& zeit, int32_t& start, int32_t slotLaenge,
                           int32_t periode);

}  // namespace orvo
