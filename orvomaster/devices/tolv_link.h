#pragma once

#include <string_view>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/tolv_frame.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// One Tolv exchange over the collector's link: the request frame goes out on the serial line
// (direct, modem or LOGEM adapter) or over TCP, and the answer frame comes back as text.
namespace orvo {

// Sends `befehl` (its Pruefsumme and Text set here) over the link `tolv.VERBINDUNG` names
// and gives the answer text, also kept in MsgRead; the frame goes to MsgSend. A failed send or
// TCP exchange gives its number, a connection type naming no link an empty text, a fault -9.
platform::vb::Variant AllgTolv_SendMsg(platform::serial::SerialPort& port,
                                       platform::net::Winsock& socket, TolvBefehlTyp& befehl,
                                       TolvTyp& tolv);

// Gathers a serial answer and cuts it from the last `start_mark` before the last `end_mark`.
// `timeout` seconds without new text, or the overall read limit, give "Timeout : ", what came,
// two blanks and the seconds passed; kMaxAnswerBytes without a frame end the read with what
// came (garbage, which the answer check refuses). Empty when a read is running already; -1 on
// a fault.
platform::vb::Variant AllgTolv_ReadMsg(platform::serial::SerialPort& port,
                                       std::string_view start_mark, std::string_view end_mark,
                                       double timeout);

}  // namespace orvo
