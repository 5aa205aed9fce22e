/*
 * Builds a V2 request frame, sends it with AllgV2CommSendMsg and, unless only sending, reads the
 * answer with AllgV2CommReadMsg. The outcomes map to 0, -1 or -2, and the caller's send and error
 * counters grow along the way.
 */
#include "orvomaster/devices/v2_command.h"

#include <exception>

#include "orvomaster/devices/v2_serial_link.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

using platform::vb::Variant;

int32_t AllgV2CommBefehl(platform::serial::SerialPort& port, const Variant& address,
                         const Variant& command, const std::string& parameters, double rts_on,
                         double send_timeout, double rts_off, double read_timeout,
                         int32_t& send_count, int32_t& error_count, std::string& answer,
                         bool send_only) {
  // The relabelled text "1531" is also what the time-out branch below seeks in the read text.
  const bool relabelled = platform::vb::IsNumeric(address) && platform::vb::CDbl(address) == 1535;
  const std::string address_text = relabelled ? "1531" : platform::vb::Format(address, "0000");
  ++send_count;
  // Address 123 and command 1 without parameters give "y012301x".
  std::string frame = "y" + address_text + platform::vb::Format(command, "00") + parameters + "x";
  // Clearing the input is best effort: a fault only lands in LetzterFehler and the send still
  // runs.
  try {
    port.SetInBufferCount(0);
    port.Input();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  if (AllgV2CommSendMsg(port, frame, rts_on, send_timeout, rts_off) != 0) {
    ++error_count;
    return -1;
  }
  if (send_only) return 0;
  const Variant read_result = AllgV2CommReadMsg(port, "y", "x", read_timeout, 0);
  // A port fault ends the read with a number: a failure, counted as a silent device's.
  if (!read_result.IsString()) {
    ++error_count;
    return -2;
  }
  const std::string read = read_result.StringValue();
  // Any text without "Timeout", a "FEHLER CRC" one included, becomes the answer for the caller to
  // judge.
  if (platform::vb::InStr(read, "Timeout") == 0) {
    answer = read;
    return 0;
  }
  // A time-out text that holds the address shows the device began to answer, so it counts as
  // heard.
  if (platform::vb::InStr(read, address_text) > 0) {
    answer = "OK";
    return 0;
  }
  ++error_count;
  return -2;
}

}  // namespace orvo
