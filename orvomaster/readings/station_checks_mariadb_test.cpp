// The station checks on the private MariaDB server (engine 5), where the side table is made
// with CREATE TABLE ... AS, the rounding uses FLOOR and the newest rows are taken with LIMIT.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_data_mariadb.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/station_checks.h"
#include "orvomaster/readings/station_fault_check.h"
#include "orvomaster/readings/testing/station_tables.h"
#include "orvomaster/readings/z2520_fault_list.h"
#include "orvomaster/readings/z2520_rounding.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using testing::StationRow;

// Runs the station checks against the fixture's rohdaten. SetUp stops right after the base SetUp
// when that skipped the test or failed fatally, so the station tables are only made when the base
// is ready.
class StationChecksMariaDbTest : public RawDataMariaDbTest {
 protected:
  void SetUp() override {
    RawDataMariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing::CreateStationTables(true);
  }

  // Each row of the query as one text, with fields joined by '|', NULL for a null and decimals
  // written with a comma, as the expectations show.
  static std::vector<std::string> Rows(const std::string& sql) { return RawRows(rohdaten, sql); }

  QWidget form_;
  platform::ui::FlexGrid grid_;
};

TEST_F(StationChecksMariaDbTest, Z2519RepairsInTmOrderAndKeepsTheFaultyRows) {
  StationRow("Z2519", 1000, {{"E009", "1"}, {"E028", "0"}, {"E046", "0"}});
  StationRow("Z2519", 3000, {{"E009", "97"}, {"E028", "7"}, {"E046", "0"}});
  StationRow("Z2519", 2000, {{"E009", "98"}, {"E028", "0"}, {"E046", "2"}});

  // List-only runs first. Two faulty rows plus the header row make three grid rows, and the side
  // table stays empty, so the repair run below still starts at Tm 0.
  EXPECT_EQ(Z2519_FehlerPruefen(form_, rohdaten, grid_, 0, 0, 0, true), 2);
  EXPECT_EQ(grid_.Rows(), 3);
  EXPECT_EQ(Z2519_FehlerPruefen(form_, rohdaten, grid_, 0, 9, 45, false), 2);

  // Row 2000 takes 1000's E009 and E028, then 3000 takes them from the repaired 2000. E046 lies
  // outside the input columns 9 to 45, so row 2000 keeps its 2.
  EXPECT_EQ(Rows("SELECT TM, E009, E028, E046 FROM Z2519 ORDER BY TM"),
            (std::vector<std::string>{"1000|1|0|0", "2000|1|0|2", "3000|1|0|0"}));
  EXPECT_EQ(Rows("SELECT TM, E009 FROM Z2519_Fehler ORDER BY TM"),
            (std::vector<std::string>{"2000|98", "3000|97"}));
}

TEST_F(StationChecksMariaDbTest, Z2520RoundsMarksAndListsDescendingValues) {
  const int32_t start = kStationCheckStart;
  StationRow("Z2520", start + 100, {{"E012", "1.2344"}});
  StationRow("Z2520", start + 300, {{"E012", "1.2326"}});
  StationRow("Z2520", start + 200, {{"E012", "1.2346"}});
  StationRow("Z2520", start + 400, {{"E012", "1.2344"}}, 1);

  // The memory-file-1 row at start+400 keeps four decimals and a null Fehler. The other three are
  // expected with three decimals, with Fehler 0 on the row that rose and 99 on the row that fell.
  EXPECT_EQ(Z2520_WerteRunden(rohdaten), 1);
  EXPECT_EQ(Rows("SELECT TM - " + std::to_string(start) + ", E012, Fehler FROM Z2520 ORDER BY TM"),
            (std::vector<std::string>{"100|1,234|NULL", "200|1,235|0", "300|1,233|99",
                                      "400|1,2344|NULL"}));

  // From the newest: 1.2344, 1.233, 1.235 (fell: lowered to 1.233), 1.234 (fell).
  EXPECT_EQ(Z2520_FehlerlisteLaden(rohdaten, "Z2520", "12"), 2);
  EXPECT_EQ(Rows("SELECT DISTINCT Fehler FROM Z2520"), (std::vector<std::string>{"-1"}));
  // The entry names Tm 1672531500, which is kStationCheckStart 1672531200 plus 300.
  EXPECT_NE(
      folder_->Log().find("Zeile = 1 Nr = 2 Tm = 1672531500 SatzNr = 1 Value = 1,233 Fehler = 1 "
                          "Old Value = 1,233New Value = 1,235"),
      std::string::npos);
}

}  // namespace
}  // namespace orvo
