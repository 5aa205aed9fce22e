/*
 * Runs ADO_Lumio_GetPeakWerte against a real MariaDB table. It checks the Tm window, the
 * quarter-hour numbers, that rows are left alone for one result or none, and that a suffix other
 * than digits is refused. SetUp stops early when the base fixture skipped or failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/portal_peak_values.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;
using Rows = std::vector<std::vector<Variant>>;

// A portal readings table of Mandant 5 on the private MariaDB server: meter 7, index 1 with
// readings at the given Tms (value = Tm / 10), and one reading of another meter. The
// connection uses client-side cursors, as the portal connection does.
class PortalPeakValuesTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    // When the base fixture skipped or failed, the connection must not be touched.
    if (IsSkipped() || HasFailure()) return;
    connection_.SetCursorLocation(db::adUseClient);  // as the portal connection is opened
    connection_.Open(ConnectionText());
    connection_.Execute(
        "CREATE TABLE lumio_meter_readings_5 (meter_id INT, index_id INT, tm INT, value DOUBLE)");
    // The readings sit on each side of a rounding edge: 1349 and 1350 straddle 900 + 450, 2249 and
    // 2250 straddle the next edge, and 4049 and 4050 straddle the window's end at 3600 + 449.
    for (int tm : {1349, 1350, 2249, 2250, 4049, 4050}) {
      connection_.Execute("INSERT INTO lumio_meter_readings_5 VALUES (7, 1, " +
                          std::to_string(tm) + ", " + std::to_string(tm / 10) + ")");
    }
    // This reading of another meter lies inside the window and must not be counted.
    connection_.Execute("INSERT INTO lumio_meter_readings_5 VALUES (8, 1, 2000, 1)");
  }
  void TearDown() override {
    connection_.Close();
    MariaDbTest::TearDown();
  }

  db::Connection connection_;
  db::Recordset recordset_;
};

TEST_F(PortalPeakValuesTest, NumbersReadingsByTheirQuarterHour) {
  Rows rows;
  // The window runs from 1800 − 450 to 3600 + 449, so it takes Tm 1350 to 4049. That leaves out
  // 1349, 4050 and meter 8, for four readings.
  const Variant count = ADO_Lumio_GetPeakWerte(connection_, recordset_, Variant("5"), Variant(7),
                                               Variant(1800), Variant(3600), rows, Variant(1));
  EXPECT_EQ(platform::vb::CLng(count), 4);
  ASSERT_EQ(rows.size(), 5u);
  std::vector<int32_t> tms, numbers, rests;
  for (size_t r = 0; r < rows[0].size(); ++r) {
    tms.push_back(platform::vb::CLng(rows[0][r]));
    numbers.push_back(platform::vb::CLng(rows[3][r]));
    rests.push_back(platform::vb::CLng(rows[4][r]));
    EXPECT_EQ(platform::vb::CLng(rows[2][r]), 0);
  }
  EXPECT_EQ(tms, (std::vector<int32_t>{1350, 2249, 2250, 4049}));
  EXPECT_EQ(numbers, (std::vector<int32_t>{0, 0, 1, 2}));
  // TmRest of Tm 1350 is 1350 − 900 + 1 * 900 = 1350.
  EXPECT_EQ(rests[0], 1350);
  // State 1 is the open state: the result stays open for the caller.
  EXPECT_EQ(recordset_.State(), 1);
}

TEST_F(PortalPeakValuesTest, OneReadingOrNoneLeavesTheRows) {
  const Rows before = {{Variant(1)}};
  struct Case {
    int t1, t2, count;
  };
  // A window of 900 to 900 takes Tm 450 to 1349, so only 1349 is found. A window of 9000 to 9900
  // finds nothing.
  for (const Case& c : {Case{900, 900, 1}, Case{9000, 9900, 0}}) {
    Rows rows = before;
    EXPECT_EQ(platform::vb::CLng(ADO_Lumio_GetPeakWerte(connection_, recordset_, Variant("5"),
                                                         Variant(7), Variant(c.t1),
                                                         Variant(c.t2), rows, Variant(1))),
              c.count);
    EXPECT_EQ(rows, before);
  }
}

TEST_F(PortalPeakValuesTest, ASuffixOtherThanDigitsIsRefused) {
  Rows rows;
  for (const char* suffix : {"5 WHERE 1=1; DROP TABLE lumio_meter_readings_5", "", "5a"}) {
    EXPECT_THROW(ADO_Lumio_GetPeakWerte(connection_, recordset_, Variant(suffix), Variant(7),
                                        Variant(1800), Variant(3600), rows, Variant(1)),
                 platform::vb::VbError)
        << suffix;
  }
  // The six readings and meter 8's one are all still there, so none of the refused suffixes ran
  // any SQL.
  db::Recordset rs = connection_.Execute("SELECT COUNT(*) FROM lumio_meter_readings_5");
  EXPECT_EQ(platform::vb::CLng(rs.Fields(0).Value()), 7);
}

}  // namespace
}  // namespace orvo
