#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/pressure_sensor_feed.h"
#include "orvomaster/portal/testing/portal_feed_mariadb.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

constexpr int32_t kB = 1700000100;

// The raw table of "Z8195" on the server as well: the quarter hours are formed by the server's
// own integer division, in time order, with the same bounds and thresholds as on the embedded
// engine.
TEST_F(PortalFeedMariaDbTest, PressureSensorQuarterHoursOnTheServer) {
  rohdaten.Close();
  rohdaten = platform::db::Connection();
  rohdaten.SetCursorLocation(platform::db::adUseClient);
  rohdaten.Open(ConnectionText());
  Raw(
      {"CREATE TABLE Z8195 (NR INT AUTO_INCREMENT PRIMARY KEY, TM INT, DateiNr INT, MEZ INT, "
       "E009 DOUBLE, f INT)"});
  for (const auto& [tm, e009] : std::vector<std::pair<int32_t, std::string>>{{kB + 4560, "520"},
                                                                             {kB + 3600, "45"},
                                                                             {kB + 4620, "526"},
                                                                             {kB + 3601, "44.9"},
                                                                             {kB + 4500, "112"}}) {
    Raw({"INSERT INTO Z8195 (TM, DateiNr, MEZ, E009) VALUES (" + std::to_string(tm) + ", 3, 1, " +
         e009 + ")"});
  }
  EXPECT_EQ(LumioDatenDruckdoseKessinEintragen(adoExport), 3) << LetzterFehler;
  EXPECT_EQ(
      RawRows(adoExport, "SELECT tm - " + std::to_string(kB) +
                             ", index_id, CAST(ROUND(value * 1000) AS SIGNED) FROM "
                             "lumio_meter_readings_8190 ORDER BY tm, index_id"),
      (Rows{"0|1|1833", "0|2|4500", "900|1|9000", "900|2|7845", "1800|1|88766", "1800|2|52300"}));
}

}  // namespace
}  // namespace orvo
