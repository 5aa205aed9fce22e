#include "orvomaster/portal/pressure_sensor_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/portal/testing/portal_feed_basis.h"
#include "platform/text/codepage.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// A quarter-hour bound of raw time; the portal stores the quarter hour ending at raw B + 3600
// at tm B.
constexpr int32_t kB = 1700000100;

class PressureSensorFeedTest : public ::testing::Test {
 protected:
  // A raw row of memory file `datei` at raw time `tm`; `e009` as SQL text ("Null" allowed).
  static void Row(int32_t tm, const std::string& e009, int32_t datei = 3) {
    PortalFeedBasis::Raw({"INSERT INTO Z8195 (TM, DateiNr, MEZ, E009) VALUES (" +
                          std::to_string(tm) + ", " + std::to_string(datei) + ", 1, " + e009 +
                          ")"});
  }
  // The readings of meter 77 as "tm|index|value in thousandths".
  static Rows Readings() {
    return RawRows(adoExport,
                   "SELECT tm, index_id, CAST(round(value * 1000) AS INTEGER) FROM "
                   "lumio_meter_readings_8190 WHERE meter_id = 77 ORDER BY tm, index_id");
  }
  static std::string At(int32_t offset, int index, int milli) {
    return std::to_string(kB + offset) + "|" + std::to_string(index) + "|" + std::to_string(milli);
  }

  PortalFeedBasis b_;
};

// The power per raw row (110 kW at 45, nothing below, 430 kW at 112), one minute each, summed
// into quarter hours that end on a bound: a row on the bound belongs to the quarter hour it
// ends, a row one second later to the next. Index 2 is the average pressure / 10. Rows of
// other memory files are not read; each row's flag f tells whether it delivered power.
TEST_F(PressureSensorFeedTest, QuarterHoursOfEnergyAndAveragePressure) {
  Row(kB + 3600, "45");
  Row(kB + 3601, "44.9");
  Row(kB + 4500, "112");
  Row(kB + 4500, "1000", 0);
  Row(kB + 4560, "520");
  Row(kB + 4620, "526");

  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 3) << LetzterFehler;
  // 110 / 60 = 1.8333; + 430 / 60 = 9.0; + (2378.6567 + 2407.3134) / 60 = 88.7662.
  EXPECT_EQ(Readings(), (Rows{At(0, 1, 1833), At(0, 2, 4500), At(900, 1, 9000), At(900, 2, 7845),
                              At(1800, 1, 88766), At(1800, 2, 52300)}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT f FROM Z8195 WHERE DateiNr = 3 ORDER BY TM"),
            (Rows{"1", "0", "1", "1", "1"}));
}

// A run continues at the newest stored quarter hour, which it computes again in full from the
// reading before it: a second run without new raw rows changes nothing, a stray reading
// within that quarter hour goes, and new raw rows carry the total on.
TEST_F(PressureSensorFeedTest, ContinuesFromTheNewestQuarterHour) {
  Row(kB + 3600, "45");
  Row(kB + 4500, "112");
  Row(kB + 4560, "45");
  ASSERT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 3) << LetzterFehler;
  const Rows first = Readings();
  ASSERT_EQ(first, (Rows{At(0, 1, 1833), At(0, 2, 4500), At(900, 1, 9000), At(900, 2, 11200),
                         At(1800, 1, 10833), At(1800, 2, 4500)}));

  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 1) << LetzterFehler;
  EXPECT_EQ(Readings(), first);

  PortalFeedBasis::Portal({"INSERT INTO lumio_meter_readings_8190 VALUES (77, 1, " +
                           std::to_string(kB + 1800 + 500) + ", 999)"});
  Row(kB + 5401, "45");
  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 2) << LetzterFehler;
  Rows expected = first;
  expected.push_back(At(2700, 1, 12667));
  expected.push_back(At(2700, 2, 4500));
  EXPECT_EQ(Readings(), expected);
}

// A quarter hour without any pressure value is left out and the ones after it are written,
// run after run; the total goes on over the gap.
TEST_F(PressureSensorFeedTest, AQuarterHourWithoutPressureIsLeftOut) {
  Row(kB + 3600, "45");
  Row(kB + 4500, "Null");
  Row(kB + 5400, "45");
  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 2) << LetzterFehler;
  const Rows expected{At(0, 1, 1833), At(0, 2, 4500), At(1800, 1, 3667), At(1800, 2, 4500)};
  EXPECT_EQ(Readings(), expected);
  Row(kB + 6300, "Null");
  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 1) << LetzterFehler;
  EXPECT_EQ(Readings(), expected);
}

// The quarter hour still being filled lies ahead of the clock: it and the ones after it wait,
// the ones before are written. Once the clock has passed them the next run writes them, with
// the totals one run over all rows would give.
TEST_F(PressureSensorFeedTest, AQuarterHourAheadOfTheClockWaitsForTheNextRun) {
  const int32_t now = GetTmUTCJetzt();
  const int32_t q = ((now + 3600) / 900) * 900;  // a raw bound at most now + 3600
  Row(q - 900, "45");
  Row(q, "112");
  Row(q + 901, "45");   // stored at q - 1800: 901 s to 1800 s ahead
  Row(q + 1801, "45");  // stored at q - 900
  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 2) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT tm - " + std::to_string(q) +
                        ", CAST(round(value * 1000) AS INTEGER) FROM lumio_meter_readings_8190 "
                        "WHERE index_id = 1 ORDER BY tm"),
            (Rows{"-4500|1833", "-3600|9000"}));

  platform::vb::SetClockForTesting(
      [] { return platform::vb::DateAdd("h", 1, MandantStartFolder::DefaultNow()); });
  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 3) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT tm - " + std::to_string(q) +
                        ", CAST(round(value * 1000) AS INTEGER) FROM lumio_meter_readings_8190 "
                        "WHERE index_id = 1 ORDER BY tm"),
            (Rows{"-4500|1833", "-3600|9000", "-1800|10833", "-900|12667"}));
}

// Failures name the step and leave the portal as it was before the run: a statement the
// portal refuses while writing (-4) takes back the run's delete and writes; no portal meter
// (-1) writes nothing. Both are logged.
TEST_F(PressureSensorFeedTest, FailuresNameTheStepAndKeepThePortal) {
  Row(kB + 3600, "45");
  Row(kB + 4500, "112");
  ASSERT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 2) << LetzterFehler;
  const Rows first = Readings();
  Row(kB + 4560, "45");
  Row(kB + 5400, "45");
  PortalFeedBasis::Portal(
      {"CREATE TRIGGER refuse BEFORE INSERT ON lumio_meter_readings_8190 WHEN NEW.tm = " +
       std::to_string(kB + 1800) + " BEGIN SELECT RAISE(ABORT, 'refused'); END"});
  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), -4);
  EXPECT_EQ(Readings(), first);

  PortalFeedBasis::Portal({"DELETE FROM lumio_meters", "DELETE FROM lumio_meter_readings_8190"});
  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), -1);
  EXPECT_TRUE(Readings().empty());
  const std::string log = platform::text::Cp1252ToUtf8(b_.Log());
  EXPECT_NE(log.find("Fehler in LumioDatenDruckdoseKessinEintragen : refused"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Fehler in LumioDatenDruckdoseKessinEintragen : Kein Zähler"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace orvo
