#pragma once

#include "orvomaster/program/fetch_cycle.h"
#include "orvomaster/program/fetch_output.h"

// The single fetch run: the operator reads the collector selected in the collector grid, its
// readings are entered and the portal's read times written.
namespace orvo {

// Reads the collector of row `f.AktTolvZeile` with the cycle's record limit
// (`z.MaxDatensaetzeProLauf`, 0 before any cycle); after a successful read enters its readings
// (`f.ImportZStand` as the readings-table switch) and writes the portal read times of all raw
// tables. A failed read skips both. Every step runs under its own trap. At its end the cancel
// click puts the buttons back, Beschaeftigt is 0 and Timer2 runs again when it ran before.
void cmdASCIIDatenholen(Datenholen& d, ZyklusFenster& f, ZyklusFelder& z);

// The single run's second half alone, without a readout: enters the readings of the collector
// of row `f.AktTolvZeile` (`f.ImportZStand` as the readings-table switch), shows its last read
// time and position in columns 8 and 9 of the collector grid and writes the portal read times
// of all raw tables. No trap of its own: an error reaches the caller.
void Lumio_AlleDatensammerEintragen(Datenholen& d, const ZyklusFenster& f);

}  // namespace orvo
