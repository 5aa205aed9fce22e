#pragma once

#include <cstdint>

#include "platform/vb/variant.h"
#include "platform/vb/vb_date.h"

// The program's own summer-time rule and the PC's offset from UTC. Summer time runs from
// 00:00:00 on the last Sunday of March up to, not including, 00:00:00 on the last Sunday of
// October, both as Tm counts of the wall clock; a caller's shift moves both bounds alike
// (7200 puts them at 02:00:00). Not the system's time-zone data: the rule is part of the
// stored data's meaning. The Sunday searches go by the culture's weekday name, so they need
// German regional settings (day-first dates, "So" for Sunday).
namespace orvo {

// 3600 when t lies in the summer-time window of its own year, else 0. t is a Tm (a number or
// a numeric text; negative counts as 0) or a date (or a date text); numbers are tested
// first. Writes the window's bounds of that year to `start` and `ende` as Tm; for a t that
// is neither a number nor a date it returns 0 and leaves them as they were.
int32_t GetSommerzeitOffset(const platform::vb::Variant& t, int32_t& start, int32_t& ende,
                            int32_t shift);
// The same for callers that want the offset alone.
int32_t GetSommerzeitOffset(const platform::vb::Variant& t, int32_t shift = 0);

// The last Sunday of March or October of the year, 00:00:00, found by the culture's
// abbreviated weekday name "So"; the zero date when no day from the 31st down to the 20th
// carries that name (as under a culture that calls Sunday otherwise).
platform::vb::VbDate LetzterSonntagMaerz(int32_t jahr);
platform::vb::VbDate LetzterSonntagOktober(int32_t jahr);

// The last Sunday of March (herbst equals 0 or is Empty) or October (otherwise), by
// weekday arithmetic, whatever the culture.
platform::vb::VbDate LetzterSonntag(int32_t jahr, const platform::vb::Variant& herbst);

// True while the first four hours (00:00:00 to 03:59:59 local) of a switch Sunday run, with
// the reason in LetzterFehler; False otherwise, LetzterFehler then "". With `pruefen` False it
// answers False and leaves LetzterFehler alone.
bool UhrzeitSetzenGesperrt(bool pruefen);

// Local time minus UTC in whole hours, read from the system clock (1 in German winter, 2 in
// German summer, 0 on a PC set to UTC).
int32_t GetUTCOffsetStunden();

// The same from two readings of the clock; a minute boundary passed between the UTC and the
// local reading does not change the result.
int32_t UTCOffsetStundenAusUhren(platform::vb::VbDate utc, platform::vb::VbDate lokal);

// The current instant as a Tm on the standard-time clock (MEZ): when `datum` is Empty or "",
// it receives the current local date and time (Now) and the result is its Tm less
// (GetUTCOffsetStunden() - 1) hours, as a Long. Any other datum stays and gives Empty.
platform::vb::Variant GetTmMEZ(platform::vb::Variant& datum);
// GetTmMEZ of an Empty value.
int32_t GetTmMEZJetzt();
// GetTmMEZJetzt less 3600: the current instant in UTC.
int32_t GetTmUTCJetzt();

// Whether tm lies in the hour after the clock switch of its year, or from 449 s before to
// 4050 s after it. The program keeps no table of switch instants, so both answer False; a
// negative tm is set to 0 in the caller's variable.
bool IstInUmschaltStunde(int32_t& tm);
bool IstNaheUmschaltZeit(int32_t& tm);

}  // namespace orvo
