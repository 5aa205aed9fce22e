#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// The counter-reading corrections of the raw-data panel that change the raw table directly:
// the back-calculation of older readings onto a chosen row ("ZaehlerStaendeZurueckRechnen")
// and the fixed correction of station Z3112's auxiliary table (BerechneEingangNeu).
namespace orvo {

// The counter range of the loggers' inputs: readings that fall below 0 wrap by it.
inline constexpr double kZaehlerUmlauf = 1000000000;

// For each input a..b of memory file `dateiNr` of collector `sammler`: z1 the reading of the
// newest row at or before `abZeit` (a date text; t1 its Tm), z2 the reading of the row before
// it. After the operator's Yes to "Repariere ab …" (logged), in one transaction every older
// reading of that file is raised by z1 - z2, a reading below 0 by the wrap, and when z1 is 0
// the row before is set to the wrap. No ends the walk. Returns 0 when the walk ended, -1 when
// the query could not be opened (logged), -2 after a failure (shown as "Fehler in
// ZurueckRechnen : " and logged); inputs finished before stay corrected.
int32_t ZaehlerStaendeZurueckRechnen(platform::db::Connection& rohdaten, const std::string& sammler,
                                     int32_t dateiNr, int32_t a, int32_t b,
                                     const platform::vb::Variant& abZeit);

// Sets Verb to E046 - E046Alt in every row of Z3112E046Korr; a failure is logged. Empty.
platform::vb::Variant BerechneEingangNeu(platform::db::Connection& rohdaten);

}  // namespace orvo
