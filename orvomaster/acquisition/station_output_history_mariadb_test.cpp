// The station output history copied into the portal table on the private MariaDB server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/station_output_history.h"
#include "orvomaster/acquisition/testing/raw_data_mariadb.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/daily_log.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Station Z2519 with a switching action at Tm 1000 and a counter row; station Z25 with one
// of its own. Customer 7 (number "005") has the databox "Z2519" only.
class StationOutputHistoryMariaDbTest : public RawDataMariaDbTest {
 protected:
  void SetUp() override {
    RawDataMariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string raw_columns =
        " (DateiNr INT, SatzNr INT, Tm INT, E001 DOUBLE, E002 DOUBLE, E003 DOUBLE, E004 DOUBLE, "
        "E005 DOUBLE, E006 DOUBLE, E007 DOUBLE, E008 DOUBLE)";
    Sql({"CREATE TABLE Z2519" + raw_columns, "CREATE TABLE Z25" + raw_columns,
         "INSERT INTO Z2519 VALUES (1, 1, 1000, 1, 1234, 50, 70, 30, 60, 500, 2), "
         "(0, 9, 1000, 5, 5, 5, 5, 5, 5, 5, 5)",
         "INSERT INTO Z25 VALUES (1, 1, 1000, 1, 1, 1, 1, 1, 1, 1, 1)",
         "CREATE TABLE lumio_customers (customer_id INT, customer_db_number VARCHAR(20))",
         "INSERT INTO lumio_customers VALUES (7, '005'), (8, '006')",
         "CREATE TABLE lumio_databoxes (databox_id INT, databox_customer_id INT, "
         "databox_name VARCHAR(50))",
         "INSERT INTO lumio_databoxes VALUES (12, 7, 'Z2519'), (13, 8, 'Z25')"});
    LogSchreiben("Start");  // the Mandant's log folder, where the file goes
  }
  static std::string Copy(const std::string& station) {
    return vb::CStr(ADO_Lumio_QuelmOutputHistorieEintragen(rohdaten, adoExport, station, "005"));
  }
  static std::vector<std::string> Portal() {
    return RawRows(adoExport,
                   "SELECT Nr, databox_id, TmUTC, Status, PMax, PMom, PTrend, PKorr, MPNr, TRest, "
                   "Arbeit FROM lumio_quelm_output_historie_005 ORDER BY Nr");
  }
};

TEST_F(StationOutputHistoryMariaDbTest, NewRowsReachThePortalOnce) {
  EXPECT_EQ(Copy("Z2519"), "0");
  EXPECT_EQ(Portal(), std::vector<std::string>{"1|12|4600|1|500|123,4|5|3|2|60|7"});
  // The table as created: Nr the key, every other column nullable.
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT LOWER(COLUMN_NAME), DATA_TYPE, IS_NULLABLE, COLUMN_KEY FROM "
                    "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                    "LOWER(TABLE_NAME) = 'lumio_quelm_output_historie_005' AND "
                    "LOWER(COLUMN_NAME) IN ('nr', 'tmutc', 'pmom') ORDER BY ORDINAL_POSITION"),
            (std::vector<std::string>{"nr|int|NO|PRI", "tmutc|int|YES|", "pmom|double|YES|"}));

  // Nothing new: nothing copied again; a new action: only it.
  EXPECT_EQ(Copy("Z2519"), "0");
  Sql({"INSERT INTO Z2519 VALUES (1, 2, 1900, 0, 10, 0, 0, 0, 0, 0, 3)"});
  EXPECT_EQ(Copy("Z2519"), "0");
  EXPECT_EQ(Portal(), (std::vector<std::string>{"1|12|4600|1|500|123,4|5|3|2|60|7",
                                                "2|12|5500|0|0|1|0|0|3|0|0"}));

  // "Z25" has no databox of its very name at its customer; the one whose name contains it
  // (Z2519's) is not its own: nothing is copied.
  EXPECT_EQ(Copy("Z25"), "");
  EXPECT_EQ(Portal().size(), 2u);
}

}  // namespace
}  // namespace orvo
