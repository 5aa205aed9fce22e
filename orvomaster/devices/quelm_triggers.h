#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The short commands with which the collection run nudges a Quelm station: B1 (a trigger sent
// without waiting), B2 (initialise the opening hours) and B5 (initialise the optimisation).
// What the station does on them is its own business; only the exchange's outcome counts.
namespace orvo {

// Sends "y", node, "B1x" and waits for nothing: 0 sent, -1 the transport failed.
int32_t Quelm_B1Senden(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                       TolvTyp& collector);

// Sends B2, then B5 whatever B2 gave; 1 for an answered B2 plus 10 for an answered B5 (0, 1,
// 10 or 11). LetzterFehler holds both outcome texts, each followed by two CR LF.
int32_t Quelm_InitOeffnungszeitUndOptimierung(platform::net::Winsock& tcp,
                                              platform::serial::SerialPort& comm,
                                              TolvTyp& collector);

}  // namespace orvo
