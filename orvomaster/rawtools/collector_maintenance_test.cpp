#include "orvomaster/rawtools/collector_maintenance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/database/testing/sqlite_raw_data.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// A raw-data database on SQLite whose table K1 has no DT column: the first record of a reset
// cannot be written there.
class CollectorMaintenanceUnitTest : public SqliteRawDataTest {
 protected:
  void SetUp() override {
    SqliteRawDataTest::SetUp();
    rohdaten.Execute(
        "CREATE TABLE K1 (NR COUNTER PRIMARY KEY, TM LONG, DateiNr LONG, "
        "SatzNr LONG)");
    for (int tm : {100, 200, 300}) {
      rohdaten.Execute("INSERT INTO K1 (TM, DateiNr, SatzNr) VALUES (" + std::to_string(tm) +
                       ", 0, 1)");
    }
  }
};

TEST_F(CollectorMaintenanceUnitTest, AResetWhoseFirstRecordFailsDeletesNothing) {
  const vb::Variant datum(vb::CDate(vb::Variant(std::string("01.01.1970"))));
  EXPECT_FALSE(RohtabelleRuecksetzen(rohdaten, "K1", 150, datum, true));
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM FROM K1 ORDER BY TM"),
            (std::vector<std::string>{"100", "200", "300"}));
  // Without the first record the same reset goes through.
  EXPECT_TRUE(RohtabelleRuecksetzen(rohdaten, "K1", 150, datum, false));
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM FROM K1 ORDER BY TM"), (std::vector<std::string>{"100"}));
}

}  // namespace
}  // namespace orvo
