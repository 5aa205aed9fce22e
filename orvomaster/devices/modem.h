#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/devices/status_label.h"
#include "platform/serial/serial_port.h"

// The Hayes modem dialogue on an open serial port: initialising, dialling, waiting for one
// answer and hanging up. Each wait yields to the event loop on every pass and blocks on the
// port for at most 1 ms, so a cancel button stays usable while a modem dials. Faults never
// leave these operations: their text goes to LetzterFehler.
namespace orvo {

// Sends "AT" and then the init text (without trailing blanks; an empty text becomes
// "ATX1%C0L3", written back), each awaiting "OK" for 2 seconds. 0 when both came; -2 no "OK"
// to "AT", -3 none to the init text (port closed, RTS off, the failing step's caption in
// LetzterFehler); -1 a fault before the first send.
int32_t ModemInit(platform::serial::SerialPort& port, std::string& init_text, StatusLabel& label);

// Dials the dial command and telephone number (both trimmed) and waits up to `timeout_seconds`
// for the connect answer: 0 connected; -2 time-out (LetzterFehler empty), busy ("Besetzt"),
// cancelled by AbbruchWahl (LetzterFehler unchanged) or a fault.
int32_t ModemWaehlen(platform::serial::SerialPort& port, std::string_view dial_command,
                     std::string_view number, double timeout_seconds, StatusLabel& label);

// Waits up to `seconds` for `expected` (upper case) or "RELEASED" in the upper-cased text
// received meanwhile: 0 when seen, -1 otherwise.
int32_t ModemAntwortAbwarten(platform::serial::SerialPort& port, double seconds,
                             std::string_view expected);

// Hangs up with at most 2 tries of "+++" and "ATh", then reopens the port, switches RTS on
// and sends "AT". 0 once that sequence ran, whether or not the modem answered; -1 on a fault.
// `tries` is what the callers pass (2); the operation never makes more than 2.
int32_t ModemAuflegen(platform::serial::SerialPort& port, StatusLabel& label, int32_t tries);

}  // namespace orvo
