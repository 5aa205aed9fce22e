#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// Setting a device's clock to the PC's time: the Kesk and Brask modules (command 05, then 15
// to take it) on a serial line or over TCP, and the Tolv loggers (function 6). With
// UhrzeitMESZ -1 the devices get standard time all year, with 0 the PC's local time. The link
// must be open; nothing here opens or closes it.
namespace orvo {

// A Kesk or Brask clock over the link its connection type names ("V11", "MODEM", "LOGEM",
// "232" serial; "TCP"). 0 set, or nothing to do for any other connection type; -4 refused
// before 06:00 on the last Sunday of October, with the reason in LetzterFehler; else the
// failing code of the serial command or of the TCP setting. The serial way keeps a short
// request and outcome text in MsgSend and MsgRead.
int32_t Kesk_UhrzeitSetzen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                           TolvTyp& tolv);

// The same over TCP, one second later than the serial way (the exchange takes it); both
// requests wait for their answers. 0, or the failing exchange's code.
int32_t Kesk_UhrzeitSetzenTCP(platform::net::Winsock& tcp, TolvTyp& tolv);

// A Tolv logger's clock, shifted by the years its firmware (and Mandant "1100") keeps it
// behind or ahead. -1 not attempted (the hours 23 and 0, or no firmware text known); 0 set
// (also whenever the answer reports "OK" after its first character); else the send's code.
int32_t Tolv_UhrzeitSetzen(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                           TolvTyp& tolv);

}  // namespace orvo
