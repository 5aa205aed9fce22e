#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// Hanging up a collector's modem when its link closes.
namespace orvo {

// Hangs the modem on `port` up through ModemAuflegen with `tries` and returns its result.
// A fault on the way stores its text in LetzterFehler and gives Empty, which the collector's
// close does not take as its result.
platform::vb::Variant ModemTrennen(platform::serial::SerialPort& port, StatusLabel& label,
                                   int32_t tries);

}  // namespace orvo
