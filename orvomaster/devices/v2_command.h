#pragma once

#include <cstdint>
#include <string>

#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

namespace orvo {

// One V2 command on a serial line: frames "y", the address with four digits (1535 goes out as
// "1531"), the command with two digits, the parameters and "x"; sends it with the RTS timing
// given and, unless `send_only`, reads the answer (start "y", end "x", `read_timeout`).
// `send_count` grows with every call, `error_count` with every failure. Results: 0 the read
// result is in `answer` (a failed check included: the caller judges it; a time-out whose text
// holds the address gives "OK", the device was heard); -1 the send failed; -2 time-out with
// no trace of the device, or a port fault during the read (its text in LetzterFehler). With
// `send_only` the answer is not touched.
int32_t AllgV2CommBefehl(platform::serial::SerialPort& port, const platform::vb::Variant& address,
                         const platform::vb::Variant& command, const std::string& parameters,
                         double rts_on, double send_timeout, double rts_off, double read_timeout,
                         int32_t& send_count, int32_t& error_count, std::string& answer,
                         bool send_only);

}  // namespace orvo
