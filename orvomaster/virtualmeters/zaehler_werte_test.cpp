/*
 * Checks that the device layer reaches only entries inside the table's bounds, and loses its
 * access after the reset.
 */
#include "orvomaster/virtualmeters/zaehler_werte.h"

#include <gtest/gtest.h>

#include "orvomaster/devices/meter_working_table.h"

namespace orvo {
namespace {

TEST(ZaehlerWerteTest, TheDeviceLayerReachesEntriesWithinTheBounds) {
  ZaehlerWerteAnbinden();
  MeterWorkingTable& access = ZaehlerWerteZugang();
  EXPECT_FALSE(access.period(7));  // no table yet
  // Bound 100 with three entries covers meters 100 to 102, so entry 1 is meter 101.
  ZaehlerWerteUntergrenze = 100;
  ZaehlerWerte.resize(3);
  ZaehlerWerte[1].Messperiode = 3600;
  EXPECT_EQ(access.period(101), 3600);
  EXPECT_EQ(access.period(100), 900);
  EXPECT_FALSE(access.period(99));
  EXPECT_FALSE(access.period(103));
  EXPECT_TRUE(access.set_trend(102, 12.5));
  EXPECT_DOUBLE_EQ(ZaehlerWerte[2].Trend, 12.5);
  EXPECT_FALSE(access.set_trend(200, 1));
  ResetVirtualMeterState();
  // After the reset the period callable is empty and tests false.
  EXPECT_FALSE(ZaehlerWerteZugang().period);
}

}  // namespace
}  // namespace orvo
