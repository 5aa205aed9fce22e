/*
 * Runs the raw-table queries against a MariaDB server, on a table whose name needs quoting, and
 * checks completeness, first and last Tm and the values of one input over a window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_queries.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"

namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;

// A raw table on the private MariaDB server as the raw-data database of engine 5.
class RawQueriesMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    // Without a reachable server the base fixture skips the test, and nothing here may run then.
    if (IsSkipped() || HasFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
    rohdaten.Open(ConnectionText());
    rohdaten.Execute("CREATE TABLE `Halle-3` (DATEINR INT, TM INT, E001 DOUBLE)");
    // Ten quarter hours from 0 to 8100 with 4500 left out gives nine rows, with input 1 holding Tm
    // / 100.
    for (int tm = 0; tm <= 8100; tm += 900) {
      if (tm == 4500) continue;
      rohdaten.Execute("INSERT INTO `Halle-3` VALUES (0, " + std::to_string(tm) + ", " +
                       std::to_string(tm / 100) + ")");
    }
  }
  void TearDown() override {
    rohdaten.Close();
    ResetDatabaseState();
    ResetFoundationState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  std::unique_ptr<MandantStartFolder> folder_;
};

TEST_F(RawQueriesMariaDbTest, QueriesOnTheServer) {
  int32_t last = 0, first = -1, missing = 0;
  // Nine whole quarter hours from 0 to 8100, less nine rows, gives 0 missing.
  EXPECT_EQ(ADO_GetPeakVollstaendigkeit(rohdaten, "Halle-3", last, first, missing, 0),
            Variant(8100));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(missing, 0);  // one quarter hour missing from a series of ten

  ADO_GetRohdatenVonBis(rohdaten, "Halle-3", first, last, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 8100);

  std::vector<std::vector<double>> values;
  // Tm 900 and 1800 fall in the window, so n is 2, and index 1 holds the second row: 18 / 3 = 6.
  EXPECT_EQ(ADO_RohdatenEingangWerteLaden("Halle-3", 900, 1800, 0, 1, values, Variant(3)),
            Variant(2));
  EXPECT_EQ(values[0][1], 1800);
  EXPECT_EQ(values[1][1], 6);
}

}  // namespace
}  // namespace orvo
