#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/portal_readings_import.h"
#include "orvomaster/readings/portal_style_import.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/testing/mariadb_test_database.h"

namespace orvo {
namespace {

namespace db = platform::db;
using Rows = std::vector<std::string>;

// Raw rows of station "Z12" on SQLite, the portal of customer 5 on the private MariaDB server:
// databoxes "Z12" (meter 12) and "Z123" (meter 123), both with a meter on input 1, and a
// readings table with a unique key per meter and tm.
class PortalReadingsMariaDbTest : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    b_ = std::make_unique<ReadingsBasis>();
    adoExport.Close();
    adoExport = db::Connection();
    adoExport.SetCursorLocation(db::adUseClient);
    adoExport.Open(ConnectionText());
    ReadingsBasis::Portal(
        {"CREATE TABLE lumio_customers (customer_id INT, customer_db_number INT)",
         "CREATE TABLE lumio_databoxes (databox_id INT, databox_customer_id INT, "
         "databox_name VARCHAR(50))",
         "CREATE TABLE lumio_meters (meter_id INT, meter_databox_id INT, meter_io_nr INT)",
         "CREATE TABLE lumio_meter_readings_005 (meter_id INT, index_id INT, tm INT, "
         "value DOUBLE, UNIQUE KEY one_tm (meter_id, tm))",
         "INSERT INTO lumio_customers VALUES (50, 5)"});
    ReadingsBasis::PortalMeter(1, "Z123", 123, 1);
    ReadingsBasis::PortalMeter(2, "Z12", 12, 1);
    testing::CreateRawTable("Z12", 1, false);
    b_->record.iername = "Z12";
    b_->record.ZStandAbsolut = true;
    for (int32_t k = 0; k < 3; ++k) {
      b_->Raw({"INSERT INTO Z12 (TM, MEZ, DateiNr, E001, Databox_ID) VALUES (" +
               std::to_string(10000 + 900 * k) + ", 1, 0, " + std::to_string(1234.5 + k) + ", 0)"});
    }
  }
  void TearDown() override {
    b_.reset();
    MariaDbTest::TearDown();
  }

  std::unique_ptr<ReadingsBasis> b_;
};

// Readings of "Z12" reach "Z12"'s meter only, with a decimal point; a batch refused for a
// duplicate key is resent row by row and the duplicate skipped uncounted.
TEST_F(PortalReadingsMariaDbTest, ExactDataboxAndDuplicateKeys) {
  ReadingsBasis::Portal({"INSERT INTO lumio_meter_readings_005 VALUES (12, 2, 7300, 1)"});
  EXPECT_EQ(LumioZaehlerstaendeAusRohdatenImportierenEingangV2(rohdaten, adoExport, b_->record,
                                                               b_->log_grid, 1, 0, 0, b_->label),
            2)
      << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_id, tm, CAST(value AS CHAR) FROM lumio_meter_readings_005 "
                    "WHERE index_id = 1 ORDER BY tm"),
            (Rows{"12|6400|1234.5", "12|8200|1236.5"}));
}

// V3 into a portal-style table of the INI on the server, for the same exact databox.
TEST_F(PortalReadingsMariaDbTest, PortalStyleTable) {
  ReadingsBasis::SetIni("005", "ExportZaehlerStaendeTabelle", "zst_export");
  ReadingsBasis::Portal(
      {"CREATE TABLE zst_export (Meter_id INT, Value DOUBLE, Index_id INT, tm INT)"});
  EXPECT_EQ(ZaehlerstaendeAusRohdatenImportierenEingangV3(rohdaten, adoExport, b_->record, 1, 0, 0,
                                                          b_->label),
            3)
      << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport, "SELECT DISTINCT Meter_id FROM zst_export"), Rows{"12"});
}

}  // namespace
}  // namespace orvo
