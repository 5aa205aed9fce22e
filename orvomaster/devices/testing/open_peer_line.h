#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/testing/peer_serial_line.h"

namespace orvo::testing {

// Opens the program's port of `line` as port 1 at 9600 N 8 1; true when it is open.
inline bool OpenPeerLine(PeerSerialLine& line) {
  int32_t baud = 9600;
  std::string parity = "N";
  uint8_t data_bits = 8, stop_bits = 1;
  return ComPortOeffnen(line.port(), 1, baud, parity, data_bits, stop_bits) == 0;
}

}  // namespace orvo::testing
