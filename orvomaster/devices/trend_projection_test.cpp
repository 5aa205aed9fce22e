#include "orvomaster/devices/trend_projection.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(TrendProjectionTest, ProjectsThePeriodAsAnHourlyRate) {
  struct Case {
    double energy, power;
    int32_t period, elapsed;
    double trend;
  };
  const Case cases[] = {
      {10, 40, 900, 450, 60},       // a quarter hour half gone: 4 x (10 + 450 x 40 / 3600)
      {12.5, 0, 3600, 3599, 12.5},  // an hour period with no power left to add
      {10, -40, 900, 450, 20},      // a counter running back: below the energy, not clamped
      {0, 36, 900, 1, 35.96},       // one second in: nearly the whole period at that power
  };
  for (const Case& c : cases) {
    double trend = -1;
    EXPECT_EQ(PTrendBerechnen(trend, c.energy, c.power, c.period, 3600, c.elapsed), 0);
    EXPECT_DOUBLE_EQ(trend, c.trend) << c.energy << " " << c.power << " " << c.elapsed;
  }
}

TEST(TrendProjectionTest, APeriodThatHasNotBegunLeavesTheTrend) {
  for (int32_t elapsed : {0, -5}) {
    double trend = 7.25;
    EXPECT_EQ(PTrendBerechnen(trend, 10, 40, 900, 3600, elapsed), -1);
    EXPECT_EQ(trend, 7.25);
  }
}

}  // namespace
}  // namespace orvo
