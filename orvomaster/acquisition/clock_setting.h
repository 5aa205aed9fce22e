#pragma once

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// Setting a collector's clock by its device family, kept out of the first hours of a day on
// which the clocks change.
namespace orvo {

// With UhrzeitMESZ -1, refuses before 04:00 on the last Sunday of October (-4) or of March
// (-5), the reason in LetzterFehler and nothing sent. Otherwise, by the type text in capitals:
// "TOLV" sets a Tolv logger's clock; else "KESK" or "BRASK" without "MB" and "MOD" sets a Kesk
// or Brask clock, and then, independently, "QUELM", "MULTI", "MOD" or "MB" a central
// station's clock (with B2). The result is that of the last command sent (0 set), Empty when
// the type names no family. The link must be open.
platform::vb::Variant ADO_Tolv_UhrzeitSetzen(platform::net::Winsock& tcp,
                                             platform::serial::SerialPort& comm, TolvTyp& record);

}  // namespace orvo
