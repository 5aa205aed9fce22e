#pragma once

#include <cstdint>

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

// Puts every value above back to its start value.
void ResetMBusState();

}  // namespace orvo
