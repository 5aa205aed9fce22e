#pragma once

#include <cstdint>
#include <string_view>

#include "platform/vb/variant.h"

// The coarser time units beside Tm: day numbers (Juldat, whole days since 01.01.1900, so
// 01.01.1970 is day 25567), month indexes ((year - 1990) * 12 + month - 1, January 1990 is
// 0) and interval boundaries on the Tm scale; the weekday table and the month list.
namespace orvo {

// The German month names, each followed by ";", as the month combos list them.
inline constexpr std::string_view kMonatsListe =
    "Januar;Februar;März;April;Mai;Juni;Juli;August;September;Oktober;November;Dezember;";

// The Tm of 00:00:00 of day `dayNr`; 0 for days before 01.01.1970 (and after the last Tm);
// -1 when dayNr is not numeric.
int32_t JuldatToTm(const platform::vb::Variant& dayNr);

// The date 01.01.1900 plus dayNr days (the leading number of its text, read with the point
// as decimal separator); the Integer -1 when dayNr is not numeric.
platform::vb::Variant JuldatToDate(const platform::vb::Variant& dayNr);

// The day number of a date or date text, or of a Tm given as a number or numeric text (a
// negative Tm counts as 0). Dates are tested first. -1 for anything else.
int32_t DateToJuldat(const platform::vb::Variant& value);

// The next multiple of `interval` after tm (a tm on a boundary gives the following one); 0
// when interval is 0. A tm of 0 is first replaced by the Tm of the current local time, in
// the caller's variable. A result beyond the Long range raises error 6.
int32_t NaechsteIntervallGrenze(int32_t& tm, int32_t interval);

// The month index of the date's month; 0 when the date's year is not positive (which
// includes an Empty or unreadable value).
int32_t MonatsIndex(const platform::vb::Variant& datum);

// Year and month (1-12) of the month with index `index`.
void MonatAusIndex(int32_t index, double& jahr, double& monat);

// Fills Wochentage with "Mo" ... "So", Monday first; the main window calls it at start.
void WochentageInit();

}  // namespace orvo
