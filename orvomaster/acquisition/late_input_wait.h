#pragma once

#include <cstddef>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// After a request has timed out, its answer may still be on its way; a request sent now would
// take it for its own. The readouts wait such late input out before they send again.
namespace orvo {

// Takes and drops what arrives on the link of `collector` (TCP when its VERBINDUNG says so,
// else the serial line) until nothing has come for `quiet_seconds`, and stops after
// `most_seconds` however much keeps coming. Measured on a steady clock; yields to the event
// loop on every pass. Returns the number of bytes dropped. A link that is not open drops
// nothing and ends at once.
size_t WaitOutLateInput(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                        const TolvTyp& collector, double quiet_seconds, double most_seconds);

}  // namespace orvo
