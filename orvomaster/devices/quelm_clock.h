#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace orvo {

// Sets a Quelm station's clock (command 05) to the PC's time in standard time, as seconds
// since 01.01.1980: "y", node, "05", the seconds, ";x" (no ";" before the seconds); a node of
// numeric value 0 becomes "0000" in the record first. On the last Sunday of October before
// 06:00 it sends nothing and returns -4 ("Kein Uhrzeitsetzen während der Umschaltung auf
// Winterzeit" in LetzterFehler); otherwise LetzterFehler is cleared and the result is the
// exchange's. With AdminLog the request and answer go to the daily log. With `withB2`, a
// station whose type text does not hold "KESK" also gets B2 (its outcome ignored).
int32_t Quelm_Zeitsetzen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                         TolvTyp& collector, bool withB2);

}  // namespace orvo
