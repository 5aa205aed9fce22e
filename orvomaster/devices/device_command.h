#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace orvo {

// The node address as requests carry it and serial answers start with it: four digits when
// numeric ("42  " reads as "0042"), else the four characters as stored.
std::string NodeAddressText(const TolvTyp& collector);

// One exchange on the serial line: sends the request with the collector's RTS timing and,
// unless `send_only`, reads the answer that starts with `start_mark` and the node address
// (NodeAddressText) in `read_mode` (0 checked) into `answer` and `MsgRead`, whatever it says
// ("FEHLER CRC : ...", "FEHLER Timeout : ...", or "FEHLER Port : " and LetzterFehler when a
// port fault ended the read); `answered` tells whether it read. Result: the send's code, 0
// once sent.
int32_t ExchangeSerialV2(platform::serial::SerialPort& comm, std::string_view request,
                         std::string_view start_mark, std::string_view end_mark, TolvTyp& collector,
                         std::string& answer, bool send_only, int32_t read_mode, bool& answered);

// True when the upper-cased answer holds "FEHLER" or "TIMEOUT": the device reported a failure.
bool HoldsFailureWord(std::string_view answer);

// Carries one complete request of a Kesk or Brask module or a Quelm station (built by the
// caller, "y" ... "x") over the open link and hands back the device's answer. `link_kind` is
// 0 serial, 1 TCP or -1: chosen from the collector's `VERBINDUNG` and written back. On the
// serial line the answer must start with `start_mark` and the node address (four digits when
// numeric); over TCP with `start_mark` alone, and a "KeskV5" answer that fails its check is
// taken whole. The collector keeps the request and answer (`MsgSend`, `MsgRead`) and counts
// requests (`AnzSend`) and answers holding "FEHLER" or "TIMEOUT" (`AnzFehler`); with
// AdminLog or SERLOG on, both go to the daily log. Results: 0 answer taken (or only sent);
// -2 the link failed ("Fehler Brask_SendBefehlTCP  rc=..." before the link's own error text
// in LetzterFehler); -3 the answer holds "FEHLER" or "TIMEOUT" in any case. The two unused
// arguments of the original are left out.
int32_t Brask_SendBefehlTCP(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                            int16_t& link_kind, std::string_view request,
                            std::string_view start_mark, std::string_view end_mark,
                            TolvTyp& collector, std::string& answer, bool send_only,
                            int32_t read_mode, bool check);

}  // namespace orvo
