#pragma once

#include <cstdint>
#include <string>

#include "platform/serial/serial_port.h"

// Opening and closing the serial port of a link with the collector's settings.
namespace orvo {

// Opens `port` as port number `com` with the given settings; empty or zero settings take the
// defaults 19200, "N", 8 and 1, written back into the caller's variables. Result 0 when the
// port is open (also when it was open already), -1 when a fault came before the open attempt,
// -2 when the open failed; faults leave their text in LetzterFehler. A close of a port that
// was not open (8012) is no fault here.
int32_t ComPortOeffnen(platform::serial::SerialPort& port, int32_t com, int32_t& baud,
                       std::string& parity, uint8_t& data_bits, uint8_t& stop_bits);

// Closes `port`; a fault leaves its text in LetzterFehler and is otherwise ignored.
void ComPortSchliessen(platform::serial::SerialPort& port);

}  // namespace orvo
