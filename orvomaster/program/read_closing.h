#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/program/fetch_output.h"

// The closing sequence on a collector's still open link after its read or its version read:
// the device clock, a central station's day set-up, and the link's release.
namespace orvo {

// Which read the closing follows: a read sets up a station's day, a version read does not.
enum class LeseArt { kDatenholen, kVersion };

// With `uhrzeitsetzen` 1 only: sets the device clock and reports it in the log grid and the
// mail text; after a read, a station of type "Quelm" exactly then has its opening hours and
// optimisation initialised and today's opening hours read, and node 7501 between 21:00 and
// 08:59 gets its restart (B1). Then the link: the selected collector's own record (AktTolv,
// same iernr) with an open link takes the record and keeps its link; otherwise a link that
// was not open before the read (`link_war_offen`) is closed. Last the modem frame is hidden.
// Device failures are reported, never thrown.
void LeseAbschluss(Datenholen& d, TolvTyp& record, int32_t uhrzeitsetzen, bool link_war_offen,
                   LeseArt art);

// The link of `record` closed on the way out of a read that opened it and was ended by a
// run-time error, wherever the error came (the closing sequence too). An error of this closing
// is passed over: the read's own error is the one reported.
void LinkNachFehlerSchliessen(Datenholen& d, TolvTyp& record);

// True when node 7501's night restart is due at hour `stunde` (0 to 23) of the present time.
bool NeustartFaellig(const TolvTyp& record, int stunde);

}  // namespace orvo
