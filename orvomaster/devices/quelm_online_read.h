#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/quelm_mp.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace orvo {

// Reads the state of a Quelm station's running measuring period (command G9: "y", node,
// "G9;;x", three attempts, read time-out 1 s left in `TmOutRead`) into `mp`: P_KorrPlus (field
// 13), P_LastMP, St_b and St_r, then the values of Quelm_MPAntwortZerlegen. The collector keeps
// the answer (`MsgRead`) and the PC time of the read (`GeraetTm`). `trace` receives
// "  ('name', date and time of Tm, MPNummer, TRestWert, PMaxWert, PTrendWert, PMomWert,
// WMomWert, PRestWert, PAbgeschaltetWert, MPZusatz17, MPZusatz16, MPZusatz18, MPZusatz19,
// MPZusatz20, AusgStatusAlle, EingStatusByte) " with the numbers in German text. The answer is
// logged as "Opt=;" and the answer in the day's file "yymmdd" + name + "Opt.txt" of the log
// folder (refused and logged for a name that cannot stand in a file name), and written as a
// row of the station's online log.
// Results: 0 read; -2 or -3 the exchange failed (Quelm_SendeBefehl); -2 also for an answer of
// fewer than 19 fields; `mp` stays as it was after a failure. A field that does not convert
// before the scaling of P_LastMP raises VbError (the answer is in `MsgRead` already, the fields
// set before stay); once the scaling ran, later faults are ignored.
int32_t Quelm_MPLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                      TolvTyp& collector, QuelmMPTyp& mp, std::string& trace);

}  // namespace orvo
