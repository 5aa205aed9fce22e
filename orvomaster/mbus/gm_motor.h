#pragma once

#include <array>
#include <cstdint>

// One load (motor) that the load-management controller of a central station switches, as the
// station's motor-status reply reports it. Plain data; times are Tm.
namespace orvo {

struct GM_Motor {
  int32_t TmBtrh = 0;  // operating-hours value
  int32_t AnzEin = 0;  // number of switch-ons
  int32_t PMom = 0;    // momentary power, never negative
  int32_t PKorr = 0;
  int32_t PKorrNeg = 0;
  int32_t TmStart = 0;
  int32_t PSoll = 0;  // set-point power
  uint8_t Status = 0;
  int32_t TmAusgeschaltet = 0;  // last switch-off
  double ArbeitMP = 0;          // energy in the current measuring period
  uint8_t Grund = 0;            // reason code

  bool operator==(const GM_Motor&) const = default;
};

// The motor table of the station module: motors 0 to 5, of which the reply fills 0 to 3.
using GM_MotorTabelle = std::array<GM_Motor, 6>;

}  // namespace orvo
