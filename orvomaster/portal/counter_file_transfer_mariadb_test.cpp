#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/counter_file_transfer.h"
#include "orvomaster/portal/customer_raw_data_path.h"
#include "orvomaster/portal/testing/counter_file_fixtures.h"
#include "orvomaster/portal/testing/portal_feed_mariadb.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

constexpr int32_t kT = 1700000100;

class CounterFileTransferMariaDbTest : public PortalFeedMariaDbTest {
 protected:
  static int32_t InsertStatements() {
    platform::db::Recordset rs = adoExport.Execute("SHOW SESSION STATUS LIKE 'Com_insert'");
    return platform::vb::CLng(rs.Fields(1).Value());
  }
  static Rows Summary() {
    return RawRows(adoExport, "SELECT COUNT(*), MIN(tm) - " + std::to_string(kT) + ", MAX(tm) - " +
                                  std::to_string(kT) +
                                  ", CAST(SUM(value) AS SIGNED) FROM lumio_meter_readings_005 "
                                  "WHERE meter_id = 77 AND index_id = 1");
  }
  int32_t Rb6(const std::string& file) {
    return RB6_In_LumioUebertragen(adoExport, "005", file, 77, 1, label_, 3600, false);
  }
  PlainStatusLabel label_;
};

// 10,050 new records go in two INSERTs (10,000 and the rest, sent after the last record also
// when that record is older than the one before it); a second run sends nothing. A batch that
// meets a stored key goes again row by row without that row.
TEST_F(CounterFileTransferMariaDbTest, Rb6BatchesOnTheServer) {
  std::vector<RB6Satz> records;
  for (int32_t k = 0; k < 10050; ++k) records.push_back({kT + 900 * k, 1.0});
  records.push_back({kT, 5.0});  // older than the one before: left out
  const std::string file = *folder_ / "DB005/000077.orvo";
  testing::WriteRb6(file, records);
  const int32_t before = InsertStatements();
  EXPECT_EQ(Rb6(file), 10050) << LetzterFehler;
  EXPECT_EQ(InsertStatements() - before, 2);
  EXPECT_EQ(Summary(), (Rows{"10050|-3600|" + std::to_string(900 * 10049 - 3600) + "|10050"}));
  EXPECT_EQ(Rb6(file), 0) << LetzterFehler;
  EXPECT_EQ(InsertStatements() - before, 2);

  Portal({"DELETE FROM lumio_meter_readings_005",
          "ALTER TABLE lumio_meter_readings_005 ADD UNIQUE KEY one_time (meter_id, tm)",
          "INSERT INTO lumio_meter_readings_005 VALUES (77, 2, " + std::to_string(kT - 2700) +
              ", 9)"});
  testing::WriteRb6(file, {{kT, 1}, {kT + 900, 2}, {kT + 1800, 3}});
  EXPECT_EQ(Rb6(file), 2) << LetzterFehler;
  EXPECT_EQ(Summary(), (Rows{"2|-3600|-1800|4"}));
}

// A wrapped ring on the server: the samples up to the newest slot in running totals.
TEST_F(CounterFileTransferMariaDbTest, P15RingOnTheServer) {
  const std::string file = *folder_ / "DB005/00000077.15p";
  testing::WriteP15(file, 4, 1, 2,
                    {{kT + 900, 900, 4}, {kT + 1800, 900, 99}, {kT - 900, 900, 1}, {kT, 900, 2}});
  EXPECT_EQ(MBus_RB_DateiIn_Lumio_MeterReadingsUebertragen(adoExport, "005", file, 77, 1, label_,
                                                           3600, false, 10),
            0)
      << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport, "SELECT tm - " + std::to_string(kT) +
                                   ", CAST(value AS SIGNED) FROM lumio_meter_readings_005 "
                                   "ORDER BY tm"),
            (Rows{"-4500|11", "-3600|13", "-2700|17"}));
}

// The portal schema has no raw-data path: the column is added and the default written.
TEST_F(CounterFileTransferMariaDbTest, CustomerRawDataPathOnTheServer) {
  int32_t customer = 50;
  const std::string path = ".\\DB005\\Rohdaten.mdb";
  EXPECT_EQ(LumioGetCustomer_db_RohdatenPath(adoExport, customer, path), path);
  EXPECT_EQ(LetzterFehler, "Neuanlage");
  EXPECT_EQ(LumioGetCustomer_db_RohdatenPath(adoExport, customer, "D:\\anders.mdb"), path);
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT customer_id, coalesce(customer_db_rohdatenpath, 'Null') FROM "
                    "lumio_customers ORDER BY customer_id"),
            (Rows{"50|" + path, "81|Null"}));
}

}  // namespace
}  // namespace orvo
