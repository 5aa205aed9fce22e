#pragma once

#include <cstdint>

#include "orvomaster/program/fetch_output.h"

// The online read of one collector of the collector grid, offered by the main window: its
// record reloaded, its link opened or the open one used, its slave information and memory
// read (a central station's memory files and the dates of its last M-Bus readouts), the
// outcome in the grid and in table IER. No clock is set.
namespace orvo {

// Alle_Tolv_OnlineZStand: reads the collector of row `TolvZeile` (grid row and TolvListe
// index); `Uhrzeitsetzen` and `MaxDatenSaetze` go to the memory reads. Columns 8 to 10 of the
// row as the fetch cycle's read writes them. Node address 4651 reads with a 5-s time-out. A
// link the pass opened is closed on every way out; one found open stays open, unless the
// slave information failed; AktTolv takes the record when it is the same collector with its
// link open. Results: 0 the pass reached its end (the read may have failed: see column 10);
// -2 the link did not open (nothing written into the grid); -3 the slave information failed;
// -99 an error (LetzterFehler).
int32_t Alle_Tolv_OnlineZStand(Datenholen& d, int32_t TolvZeile, int32_t Uhrzeitsetzen,
                               int32_t& MaxDatenSaetze);

}  // namespace orvo
