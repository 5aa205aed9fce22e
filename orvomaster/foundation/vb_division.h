#pragma once

#include "platform/vb/error.h"

// Division of Doubles as the VB run time does it, for the value scaling that must fail where
// the program's did (a meter with Impulse 0).
namespace orvo {

// a / b; a divisor of 0 raises error 11 (division by zero), or 6 (overflow) for 0 / 0.
inline double VbGeteilt(double a, double b) {
  if (b == 0) platform::vb::Raise(a == 0 ? 6 : 11);
  return a / b;
}

}  // namespace orvo
