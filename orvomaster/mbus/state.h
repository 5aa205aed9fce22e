#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "orvomaster/mbus/gm_motor.h"
#include "orvomaster/mbus/mbus_record.h"
#include "platform/automation/object.h"

// The program-wide values of the station module that the measuring-period parse sets and the
// portal online log and the readings entry read. Every parse overwrites them. Tests reset what
// they touch (ResetMBusState).
namespace orvo {

// The station's safety power from field 38 of the last measuring-period reply.
inline double P_Sicherheit = 0;
// Field 39 of that reply times 4: the quarter-hour safety energy as an average power.
inline double P_SicherheitMom = 0;
// The 20-mA status word from field 42 of that reply.
inline int32_t GM_Status20mA = 0;
// Field 5 of that reply; 1 marks the period so that bit 31 of EingStatusAlle is set. 0 until a
// parse sets it.
inline uint8_t G5StatusFlag = 0;

// The motors of the load-management controller as the last motor-status reply gave them;
// an entry keeps its values until a later reply overwrites it.
inline GM_MotorTabelle GM_Motoren{};
// Per motor the Tm of its current status.
inline std::array<int32_t, 6> GM_TmAktStatus{};
// PMom of motors 0 to 3 of the last parsed reply, each followed by ";" ("12;0;7;0;").
inline std::string GM_PMomTxt;

// The telegram decoded last by the station M-Bus road.
inline MBusSatzTyp MBusSatz{};
// The four-channel M-Bus control of the last store run; each run creates a new one, which
// releases the one before.
inline platform::automation::Object MBusCtrl;

// Puts every value above back to its start value (the control is released).
void ResetMBusState();

}  // namespace orvo
