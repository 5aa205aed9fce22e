#pragma once

#include <cstdint>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace orvo {

// Reads the current counter values of all inputs of a Quelm station (command A0: "y", node,
// "A0;0;", n - 1, ";;x" for n inputs; `AnzEing`, or when 0 the input count of memory file 0,
// which then becomes `AnzEing`). `values` is made 0 to n (larger when the answer holds more):
// element 0 the local time of the readings (station time plus 315532800 plus the summer hour
// of that moment), element k the counter of input k. Each input record k shifts its counter
// (`ZStandAlt`, `ZStandAkt`, `ImpDiff`) and gets `PMom` = ImpDiff / Faktor * impulse for a
// rising counter with a Faktor, else 0; an input past the record's last is skipped, and an
// input whose value does not convert keeps its previous values (element k its counter).
// Results: 0 read; -1 no link (a beep); -4 the exchange failed, or the answer is for another
// range of inputs (LetzterFehler says so, no value taken).
int32_t Quelm_AktuelleWerteLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                 TolvTyp& collector, std::vector<int32_t>& values);

}  // namespace orvo
