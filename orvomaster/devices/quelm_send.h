#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace orvo {

// Sends one complete request of a Quelm central station ("y", node, command, "x", built by the
// caller) and collects its answer, repeating the whole exchange at once (no pause) up to
// `attempts` times (0 and 1 both give one) while the exchange fails or the answer holds
// "FEHLER" or "TIMEOUT" in any case. `link_kind` is 0 serial, 1 TCP or -1: chosen from the
// collector's `VERBINDUNG` and written back. On the serial line the answer must start with
// `start_mark` and the four-digit node; its text is taken whatever it says (a wrong check or a
// time-out shows as "FEHLER ..."). Over TCP node "4651" reads with 5 s (left in `TmOutRead`),
// and a failed exchange on a link no longer connected sets `Status` to "Fehler" and ends the
// repeats. The collector keeps the last request (`MsgSend`) and the last answer delivered
// (`MsgRead`) and counts attempts (`AnzSend`) and answers with a failure word (`AnzFehler`).
// Results: 0 answer without a failure word (or sent with `send_only`); -2 the last exchange
// failed; -3 the last answer held a failure word. Writes no log line.
int32_t Quelm_SendeBefehl(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                          int16_t& link_kind, std::string_view request, std::string_view start_mark,
                          std::string_view end_mark, TolvTyp& collector, std::string& answer,
                          bool send_only, int32_t attempts);

// One single exchange of the station commands through Brask_SendBefehlTCP: the link kind
// chosen from the collector's connection, marks "y" and "x", the check field verified. Its
// result is Brask_SendBefehlTCP's (0, -2 or -3).
int32_t QuelmEinzelBefehl(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                          TolvTyp& collector, std::string_view request, std::string& answer,
                          bool send_only = false);

// "y" and the node address in four digits: the start of every request to the station.
std::string QuelmRequestStart(const TolvTyp& collector);

// Replaces a node address of numeric value 0 by "0000" in the record (the clock and the
// current-values commands do so before they build their request).
void NodeZeroAsFourZeros(TolvTyp& collector);

}  // namespace orvo
