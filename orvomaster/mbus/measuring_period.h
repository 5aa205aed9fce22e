#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/quelm_mp.h"

// The current measuring period of the load-management station 4651: the parse of its reply to
// "GM;G5;" into the measuring-period record and the station module's values (state.h).
namespace orvo {

// Takes the station's G5 reply apart into `mp`, P_Sicherheit, P_SicherheitMom, GM_Status20mA
// and G5StatusFlag. The reply's ';'-fields are read after removing "y" with the current
// collector's node address (AktTolv, four digits) and "G5;" from a copy. A field that does not
// convert leaves its target as it was; P_Rest is computed from P_Max, W_Mom and TRest of the
// previous reading before this reply's fields are stored.
// Result: 0 parsed; -1 fewer than 32 fields; -2 not from station 4651; -3 no "G5;" in the reply;
// -88 a fault before the fields were read. On -1, -3 and -88 LetzterFehler holds the reason;
// on any result but 0 nothing is stored.
int16_t Quelm_G5_MessperiodeZerlegen(const std::string& reply, QuelmMPTyp& mp);

}  // namespace orvo
