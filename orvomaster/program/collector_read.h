#pragma once

#include <cstdint>

#include "orvomaster/program/fetch_output.h"

// The read of one collector of the collector grid: its record reloaded, its link opened, its
// slave information and its memory read by device family, the outcome in the grid and in
// table IER, then the clock and the link's release.
namespace orvo {

// Reads the collector of row `zeile` (grid row and TolvListe index). `uhrzeitsetzen` 1 sets
// its clock; `max_datensaetze` goes to the readouts. Column 10 of the row gets "Ok",
// "Fehler" (a successful read that brought no newer time than the one shown) or "Fehler " and
// the error text; column 8 the last-read time or the error text, column 9 the last position.
// A link this read opened is closed on every way out; a link found open stays open, unless the
// slave information failed. Results: 0 every step ran (the readout may have failed: see
// column 10); -1 the collector is removed ("ausgebaut" in MODEMNR); -2 the link did not open;
// -3 the slave information failed; -99 an error (LetzterFehler).
int32_t Alle_Tolv_Datenholen(Datenholen& d, int32_t zeile, int32_t uhrzeitsetzen,
                             int32_t& max_datensaetze);

}  // namespace orvo
