#pragma once

#include <cstdint>
#include <functional>

#include "orvomaster/program/fetch_output.h"

// The two maintenance runs over rows of the collector grid outside the fetch cycle: the
// re-read of records missing from the raw tables, and the version query.
namespace orvo {

// Re-reads the missing records of the collector of row `erste` (0 counts as 1), or with `alle`
// of every collector from there to the last. `abgebrochen` is asked before each collector; once
// it answers true the run ends with "Speicher auslesen Alle abbgebrochen" in the status label
// and the log grid.
void SpeicherAuslesenAlle(Datenholen& d, int32_t erste, bool alle,
                          const std::function<bool()>& abgebrochen);

// The version query of every grid row: `auswaehlen(row)` makes the row the selected collector
// (the grid's click), then the version pass runs without clock setting and the row turns green
// (65280) on 0, else red (255). An error of a row is logged as "Fehler in
// Alle_Tolv_GetVersionUndRTCTime : " and counts as failed.
void VersionAbfrage(Datenholen& d, const std::function<int32_t(int32_t)>& auswaehlen);

}  // namespace orvo
