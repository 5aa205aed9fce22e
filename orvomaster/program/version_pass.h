#pragma once

#include <cstdint>

#include "orvomaster/program/fetch_output.h"

// The version and clock pass over one collector: its record reloaded, its link opened, its
// slave information read and its version and newest record time stored in IER, without a
// memory readout; then the clock (when asked) and the link's release.
namespace orvo {

// Visits the collector of row `zeile`. On slave information read with result 0 it writes
// IER.SlaveVersion (20 characters) and IER.ErfassungBis: the newest time the readout stored
// (PeakLastReadTm), else that of memory file 0 as the record was loaded; with neither it is
// left as it was. Results: the result of that write (0 written, also when nothing needed
// writing); -2 the link did not open (closed again); -3 the slave information failed (silent).
// Errors reach the caller, after the link that the pass opened has been closed.
int32_t Alle_Tolv_GetVersionUndRTCTime(Datenholen& d, int32_t zeile, int32_t uhrzeitsetzen);

}  // namespace orvo
