#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/meter_readings_store.h"
#include "orvomaster/portal/testing/portal_feed_mariadb.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// On the server too, a second reading of the same key is told apart from other failures by
// the server's own error: -2 "Datensatz schon vorhanden", the first value kept; a table that
// is not there is -1.
TEST_F(PortalFeedMariaDbTest, ReadingOfAStoredKeyOnTheServer) {
  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "005", 12, 1000, 2.5, 1), 0)
      << LetzterFehler;
  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "005", 12, 1000, 6, 1), -2);
  EXPECT_EQ(LetzterFehler, "Datensatz schon vorhanden");
  EXPECT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "006", 12, 1000, 6, 1), -1);
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_id, index_id, tm, CAST(value AS CHAR) FROM "
                    "lumio_meter_readings_005"),
            Rows{"12|1|1000|2.5"});
}

}  // namespace
}  // namespace orvo
