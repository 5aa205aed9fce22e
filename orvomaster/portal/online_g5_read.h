#pragma once

#include <cstdint>

#include "orvomaster/devices/quelm_mp.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"

namespace platform::net {
class Winsock;
}
namespace platform::serial {
class SerialPort;
}
namespace platform::ui {
class FlexGrid;
}

// The read of a load-management station's current measuring period for the online log.
namespace orvo {

// Asks `station` for its current measuring period ("y", node in four digits, "GM;G5;;x", read
// time-out 6 s, left in the record) over its link, shows the exchange in `protocol` (row limit
// 500) and, when the exchange succeeded, writes "GM;G5=;" and the reply to the trace file
// <yymmdd><station name>OptG5.txt of the log folder (only for a plain name) and parses the
// reply into `mp` and the station module's values. `label` shows the progress.
// Result: the parse's (0 parsed, its negative codes); the exchange's code - 10 when the
// exchange failed (then `protocol` gets the line " Fehler lesen rc=<code>  <LetzterFehler>"
// on top); -99 an error (LetzterFehler its text, "  err=" and its number, logged as
// "FEHLER endefehlerLumioOnlineGM_G5_Lesen ..." while AdminLog is on).
int32_t LumioOnlineGM_G5_Abfragen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                  QuelmMPTyp& mp, TolvTyp& station, StatusLabel& label,
                                  platform::ui::FlexGrid& protocol);

// LumioOnlineGM_G5_Abfragen with a plain result: 0 read and parsed, -2 anything else.
int32_t LumioOnlineGM_G5_Lesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                               QuelmMPTyp& mp, TolvTyp& station, StatusLabel& label,
                               platform::ui::FlexGrid& protocol);

}  // namespace orvo
