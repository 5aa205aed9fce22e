#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace orvo {

// Reads a Quelm station's general online information (command G1, "y", node, "G1;;x" and eight
// blanks, read with 2 s, 5 s for node "4651", left in `TmOutRead`): the summer-time flag
// (field 11, into QuelmSommerOffset), the station clock (field 1) as `Uhrzeit` and `GeraetTm`
// in standard time, the start time (17), the last power-off (37) and, below node 9001, the
// inside and outside temperature texts (20, 19). A station clock more than 200 days behind
// the PC is replaced by the PC's standard time, the gap kept in `TimeDiff` (else 0). Each
// field that does not convert is skipped, its error text in LetzterFehler. An answer of 30
// fields or fewer, or a failed exchange, is followed by the station-number query ("y!!!!x"
// and eight blanks; logged when it is answered) and gives -2; 0 when read.
int32_t Quelm_OnlineAllgemein(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                              TolvTyp& collector);

// Reads the opening period of a station whose type text is exactly "Quelm" (command G7:
// "y", node, "G7;x;"): the summer-time flag (field 7, into QuelmSommerOffset) and
// `OeffnungVonTm`, `OeffnungBisTm` (fields 1 and 2, with that summer hour); a field that does
// not convert is skipped. 0 read or not such a station (nothing sent); -1 the exchange failed.
int32_t Quelm_OeffnungszeitenLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                   TolvTyp& collector);

}  // namespace orvo
