/*
 * Checks the portal's list grids against a MariaDB portal. The fixture adds four meters and stores
 * three readings through the readings store. Each test then fills a FlexGrid with one list
 * function, compares the cells (each row flattened with "|" between columns) and saves an
 * offscreen picture. The last two tests run the shared name-rule check, first on the plain schema
 * and then after the server indexes are created.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/meter_readings_store.h"
#include "orvomaster/portal/portal_list_grids.h"
#include "orvomaster/portal/testing/meter_list_names.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// The portal lists of customer "001" (meters 100 to 102 on its databoxes) and customer 2500
// (meter 110), with readings stored through the readings store.
class PortalListGridsTest : public PortalMariaDbTest {
 protected:
  void SetUp() override {
    PortalMariaDbTest::SetUp();
    // The base SetUp skips the test when no server is reachable, or it may fail; inserting then
    // would only add errors, so the fixture stops there.
    if (IsSkipped() || HasFailure()) return;
    Portal(
        {"INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, meter_io_nr, "
         "meter_nr, meter_name, meter_lznr) VALUES (100, 1, 3, 2, 'Z-100', 'Halle', 7), "
         "(101, 1, 3, 1, 'Z-101', 'Büro', 8), (102, 1, 5, 1, 'Z-102', 'Lager', 9), "
         "(110, 25, 7, 1, 'F-1', 'Formel', 20)"});
    // Meter 101 gets two readings, at Tm 1000 and at Tm 1700000000. The span test therefore
    // expects TmMin 1000 and TmMax 1700000000, and the meter list shows the later value. Meters
    // 100 and 102 have no readings.
    ASSERT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "001", 101, 1000, 5, 1), 0);
    ASSERT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "001", 101, 1700000000, 1234.5, 1),
              0);
    ASSERT_EQ(Lumio_MeterReadings_DatenSatzSpeichern(adoExport, "2500", 110, 1700000000, 9, 1), 0);
  }

  static Rows Cells(const platform::ui::FlexGrid& grid) {
    Rows rows;
    for (int32_t r = 0; r < grid.Rows(); ++r) {
      std::string row;
      // The first column gets no separator, so the cells "a", "b", "c" become "a|b|c". An empty
      // last cell leaves a trailing "|".
      for (int32_t c = 0; c < grid.Cols(); ++c) row += (c ? "|" : "") + grid.TextMatrix(r, c);
      rows.push_back(row);
    }
    return rows;
  }

  // Shows the grid offscreen and keeps its picture (in ORVO_PORTAL_GRID_PNG when set).
  void Picture(platform::ui::FlexGrid& grid, const std::string& name) {
    grid.resize(900, 220);
    const QPixmap picture = grid.grab();
    EXPECT_FALSE(picture.isNull());
    const char* folder = std::getenv("ORVO_PORTAL_GRID_PNG");
    // A value from ORVO_PORTAL_GRID_PNG is put directly in front of the name, so it must end in a
    // path separator. Without the variable, the picture goes into the fixture's folder_.
    const std::string path = (folder ? std::string(folder) : *folder_ / "") + name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
  }
};

TEST_F(PortalListGridsTest, CustomerOverview) {
  platform::ui::FlexGrid grid;
  Lumio_KundenDataboxenMeterInGrid(adoExport, MandantNr, "", grid);
  const Rows cells = Cells(grid);
  // The header row and two data rows.
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0],
            "customer_name|databox_id|databox_name|customer_db_number|meter_io_nr|meter_lznr|"
            "meter_id|Tm|LastZStand");
  EXPECT_EQ(grid.Cols(), 9);
  Picture(grid, "portal_customer_overview");
}

// The meters of a customer with their last readings, from the readings table of the customer
// number passed in (not MandantNr's); "1" lists customer "001".
TEST_F(PortalListGridsTest, MetersOfACustomerWithTheirLastReadings) {
  // MandantNr is set to another customer so that the rows below can only come from the number
  // passed in.
  MandantNr = "2500";
  platform::ui::FlexGrid grid;
  Lumio_DataboxMeterListeInGrid(adoExport, "001", "", grid);
  // Meter 102 on "Z25" comes first. On "Z2519", input 1 comes before input 2. Meter 101 shows its
  // later reading, 1234.5, written with a decimal comma, and the time of Tm 1700000000.
  EXPECT_EQ(Cells(grid),
            (Rows{"customer_name|databox_name|customer_db_number|meter_io_nr|meter_lznr|meter_id|"
                  "Tm|LastZStand|",
                  "Stadtwerke|Z25|001|1|9|102|||",
                  "Stadtwerke|Z2519|001|1|8|101|14.11.2023 "
                  "22:13:20|1234,5|",
                  "Stadtwerke|Z2519|001|2|7|100|||"}));
  Picture(grid, "portal_customer_meters");

  // The filter "Z25" keeps only meter 102; "Z2519", which merely contains it, is left out.
  Lumio_DataboxMeterListeInGrid(adoExport, "1", "Z25", grid);
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, 5), "102");
  // A filter that matches nothing still leaves one data row, with empty cells.
  Lumio_DataboxMeterListeInGrid(adoExport, "001", "Nix", grid);
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, 5), "");

  // Only the meters of databox 3 are listed: 101 (input 1) before 100 (input 2).
  Lumio_MeterListe_DataboxInGrid(adoExport, 3, grid);
  EXPECT_EQ(Cells(grid),
            (Rows{"meter_id|meter_io_nr|meter_nr|meter_name|meter_lznr|meter_customer_id|"
                  "meter_databox_id",
                  "101|1|Z-101|Büro|8|1|3", "100|2|Z-100|Halle|7|1|3"}));
}

// The span columns are appended once; 300 rows are no limit; a meter without readings shows 0,
// 0 and the local time of Tm 0.
TEST_F(PortalListGridsTest, SpanOfEveryListedMeter) {
  MandantNr = "001";
  platform::ui::FlexGrid grid;
  // The grid starts with 300 data rows. Row 2 holds meter 100 and every other row holds meter 101.
  grid.SetCols(2);
  grid.SetRows(301);
  grid.SetTextMatrix(0, 0, "meter_id");
  grid.SetTextMatrix(0, 1, "meter_name");
  for (int32_t r = 1; r <= 300; ++r) grid.SetTextMatrix(r, 0, r == 2 ? "100" : "101");
  EXPECT_EQ(Lumio_meter_TmMinMax_InGridEintragen(adoExport, grid), 0);
  // The second call must not append the three columns again, so Cols stays at 5.
  EXPECT_EQ(Lumio_meter_TmMinMax_InGridEintragen(adoExport, grid), 0);
  EXPECT_EQ(grid.Cols(), 5);
  EXPECT_EQ(Cells(grid)[0], "meter_id|meter_name|TmMin|TmMax|DTMax");
  EXPECT_EQ(Cells(grid)[1], "101||1000|1700000000|14.11.2023 23:13:20");
  // The expected DTMax texts assume a local zone one hour ahead of UTC: Tm 0 shows as 01:00:00,
  // and Tm 1700000000 as 23:13:20 rather than 22:13:20.
  EXPECT_EQ(Cells(grid)[2], "100||0|0|01.01.1970 01:00:00");
  EXPECT_EQ(Cells(grid)[300], Cells(grid)[1]);
  Picture(grid, "portal_span");

  platform::ui::FlexGrid empty;
  empty.SetRows(1);
  // A grid with only its header row has no meter to fill in, so the result holds no value.
  EXPECT_FALSE(Lumio_meter_TmMinMax_InGridEintragen(adoExport, empty).has_value());
}

// The server's collation would list "Süd " for "Sud "; the list follows the one name rule.
using MeterListNamesMariaDbTest = PortalMariaDbTest;

TEST_F(MeterListNamesMariaDbTest, DataboxNamesFollowTheNameRule) {
  testing::ExpectMeterListFollowsTheNameRule();
}

TEST_F(MeterListNamesMariaDbTest, IndexedPortalListsTheSameRows) {
  testing::CreateServerIndexes(adoExport);
  testing::ExpectMeterListFollowsTheNameRule();
}

}  // namespace
}  // namespace orvo
