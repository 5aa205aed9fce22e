/*
 * Projects the running period's energy to an hourly trend rate, with -1 when no time has passed.
 */
#include "orvomaster/devices/trend_projection.h"

namespace orvo {

int16_t PTrendBerechnen(double& trend, double energy, double power, int32_t period, int32_t hour,
                        int32_t elapsed) {
  if (elapsed <= 0) return -1;
  const double h = hour;
  const double p = period;
  // A quarter hour half gone with 10 energy at 40 power: (3600 / 900) x (10 + 450 x 40 / 3600) = 4
  // x 15 = 60.
  trend = (h / p) * (energy + (p - elapsed) * power / h);
  return 0;
}

}  // namespace orvo
