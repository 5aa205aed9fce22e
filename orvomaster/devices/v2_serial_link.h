#pragma once

#include <string>
#include <string_view>

#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// The serial road of the ASCII devices (Kesk and Brask V2 modules, Quelm stations, Tolv
// loggers): a text is sent with the collector's RTS timing, and an answer is gathered between
// a start mark and an end mark until the line has been silent too long. Every wait yields to
// the event loop; the device's time-outs read the system timer (seconds since midnight, with
// the midnight rule), the overall read limit the steady clock.
namespace orvo {

// Sends `text` on `port` after dropping stale input (at most 20 takes, so that a line that
// keeps delivering does not hold the send): RTS rises `rts_on` seconds before the text and
// drops `rts_off` seconds after its last byte has left (not at all when `rts_off` is 0). With a
// lead time the text goes out trimmed and padded with six blanks on each side (written back).
// Results: 0
// sent; -1 refused because a send is running while the carrier is held (V2SendeStatus), or
// bytes still unsent after `send_timeout` seconds (0 waits for ever); -9 a port fault, its
// text in LetzterFehler.
int32_t AllgV2CommSendMsg(platform::serial::SerialPort& port, std::string& text, double rts_on,
                          double send_timeout, double rts_off);

// Gathers the answer from `port` until the text holds `start_mark` ... `end_mark` (the last
// end mark and the last start mark before it) and cuts that frame out. Read mode 1 hands it
// back unchecked; otherwise it passes the V2 check, or comes back as "FEHLER CRC : " and the
// frame (frames holding "y1.92" or "y; " pass anyway). `timeout` seconds of silence, or the
// overall read limit (on the steady clock), give "FEHLER Timeout : ", what had arrived, two
// blanks and the seconds since the last arrival. kMaxAnswerBytes without a frame end the read
// as garbage: "FEHLER CRC : " and what arrived. A port fault ends the read with the number -1
// (or the frame when it was already cut), its text in LetzterFehler.
platform::vb::Variant AllgV2CommReadMsg(platform::serial::SerialPort& port,
                                        std::string_view start_mark, std::string_view end_mark,
                                        double timeout, int32_t read_mode);

// Waits, yielding to the event loop, until the system timer has moved past its value at the
// call (a timer found below it after midnight takes a new start).
void WaitForTimerTick();

}  // namespace orvo
