/*
 * Opens and closes a serial port, running each property change of the open through OpenStep so
 * that a thrown fault becomes a result code and leaves its text in LetzterFehler. ComPortOeffnen
 * closes the port, selects the number, fills empty settings and writes them back, sets the buffers
 * and handshake lines, and opens it last.
 */
#include "orvomaster/devices/com_port.h"

#include <functional>

#include "orvomaster/foundation/state.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

using platform::serial::SerialPort;

// Runs one step of the open. A fault keeps its text in LetzterFehler; "port not open" lets
// the open go on (true), any other fault ends it (false).
bool OpenStep(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const platform::vb::VbError& error) {
    LetzterFehler = error.what();
    // Letting the not-open fault pass is what lets the opening close of an already closed port go
    // on.
    return error.Number() == platform::serial::kCommNoOpen;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
}

}  // namespace

int32_t ComPortOeffnen(SerialPort& port, int32_t com, int32_t& baud, std::string& parity,
                       uint8_t& data_bits, uint8_t& stop_bits) {
  const auto port_number = static_cast<int16_t>(com);
  // The close comes first so the number and settings below can be changed.
  if (!OpenStep([&] { port.SetPortOpen(false); })) return -1;
  if (!OpenStep([&] { port.SetCommPort(port_number); })) return -1;
  // A port that still reports open here counts as opened, and nothing below is set.
  if (port.PortOpen()) return 0;
  if (!OpenStep([&] { port.SetCommPort(port_number); })) return -1;
  if (baud == 0) baud = 19200;
  if (parity.empty()) parity = "N";
  if (data_bits == 0) data_bits = 8;
  if (stop_bits == 0) stop_bits = 1;
  // Example: baud 0, parity "", 0 and 0 give "19200,N,8,1".
  const std::string settings = std::to_string(baud) + "," + parity + "," +
                               std::to_string(data_bits) + "," + std::to_string(stop_bits);
  if (!OpenStep([&] { port.SetSettings(settings); })) return -1;
  if (!OpenStep([&] { port.SetInBufferSize(8000); })) return -1;
  // Only 1200 baud gets an output buffer of 1; every other rate gets 8000.
  if (!OpenStep([&] { port.SetOutBufferSize(baud == 1200 ? 1 : 8000); })) return -1;
  if (!OpenStep([&] {
        port.SetDTREnable(true);
        port.SetRTSEnable(false);
      }))
    return -1;
  // A fault in the open itself gives -2, unlike the earlier steps' -1.
  if (!OpenStep([&] { port.SetPortOpen(true); })) return -2;
  return port.PortOpen() ? 0 : -2;
}

void ComPortSchliessen(SerialPort& port) {
  try {
    port.SetPortOpen(false);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
}

}  // namespace orvo
