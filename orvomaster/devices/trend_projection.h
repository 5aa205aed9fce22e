#pragma once

#include <cstdint>

namespace orvo {

// The trend of a running measuring period as an hourly rate: what the period reaches when the
// present power stays, trend = (hour / period) x (energy + (period - elapsed) x power / hour).
// 0 computed; -1 when `elapsed` is not above 0 (the period has just begun), and `trend` keeps
// its value. `period` and `hour` must not be 0 (the callers pass 900 or 3600, and 3600).
int16_t PTrendBerechnen(double& trend, double energy, double power, int32_t period, int32_t hour,
                        int32_t elapsed);

}  // namespace orvo
