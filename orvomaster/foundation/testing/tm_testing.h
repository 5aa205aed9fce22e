#pragma once

#include <chrono>
#include <cstdint>

#include "platform/vb/vb_date.h"

// For tests of Tm arithmetic: expected values counted independently of the code under test.
namespace orvo {

// The Tm of a wall-clock reading: seconds from 01.01.1970 00:00:00, counted with std::chrono.
inline int32_t TmOf(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  using namespace std::chrono;
  const sys_days day = year{y} / month{static_cast<unsigned>(m)} / static_cast<unsigned>(d);
  return static_cast<int32_t>(day.time_since_epoch().count() * 86400LL + hh * 3600 + mm * 60 + ss);
}

// The VB date of a wall-clock reading.
inline platform::vb::VbDate DateOf(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  return platform::vb::SerialFromCivil(y, m, d, hh, mm, ss);
}

}  // namespace orvo
