/*
 * Tests the Z2519 and Z2520 fault checks: the repair order over rows stored out of Tm order, the
 * columns each station copies, where a run starts (from the argument or from the side table), and
 * the list-only mode. Each test writes rows with StationRow and reads the outcome back through
 * Rows as texts.
 */
#include "orvomaster/readings/station_fault_check.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/readings/station_checks.h"
#include "orvomaster/readings/testing/station_tables.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using testing::StationRow;

class StationFaultCheckTest : public ::testing::Test {
 protected:
  static std::vector<std::string> Rows(const std::string& sql) { return RawRows(rohdaten, sql); }

  testing::StationBasis basis_;
  QWidget form_;
  platform::ui::FlexGrid grid_;
};

// Rows stored out of Tm order: the faulty rows 2000, 2500 and 3000 follow the good row 1000;
// 3000 is stored first. Rows of memory file 1 are neither checked nor taken as the previous
// row, and the faulty first row has no previous row to take values from.
TEST_F(StationFaultCheckTest, Z2519RepairsEveryFaultyRowInTmOrderFromTheLastGoodRow) {
  StationRow("Z2519", 500, {{"E009", "99"}, {"E028", "1"}});
  StationRow("Z2519", 1000, {{"E009", "1"}, {"E028", "0"}, {"E045", "5"}, {"E046", "0"}});
  StationRow("Z2519", 3000, {{"E009", "97"}, {"E028", "7"}, {"E045", "97"}, {"E046", "0"}});
  StationRow("Z2519", 1500, {{"E009", "77"}, {"E028", "0"}}, 1);
  StationRow("Z2519", 4000, {{"E009", "4"}, {"E028", "0"}, {"E045", "4"}, {"E046", "0"}});
  StationRow("Z2519", 2000, {{"E009", "98"}, {"E028", "0"}, {"E045", "98"}, {"E046", "2"}});
  StationRow("Z2519", 3500, {{"E009", "66"}, {"E028", "1"}}, 1);
  StationRow("Z2519", 2500, {{"E009", "96"}, {"E028", "3"}, {"E045", "96"}, {"E046", "0"}});

  // Three repairs, not four, because 500 is faulty but has no earlier row. Row 2000 takes 1000's
  // values (1500 is memory file 1), then 2500 takes them from the repaired 2000 and 3000 from the
  // repaired 2500, so each ends as 1|0|5.
  EXPECT_EQ(Z2519_FehlerPruefen(form_, rohdaten, grid_, 0, 9, 45, false), 3);

  // E046 lies outside the repaired range: row 2000 keeps its fault mark there.
  EXPECT_EQ(Rows("SELECT TM, DateiNr, E009, E028, E045, E046 FROM Z2519 ORDER BY TM"),
            (std::vector<std::string>{
                "500|0|99|1|NULL|NULL", "1000|0|1|0|5|0", "1500|1|77|0|NULL|NULL", "2000|0|1|0|5|2",
                "2500|0|1|0|5|0", "3000|0|1|0|5|0", "3500|1|66|1|NULL|NULL", "4000|0|4|0|4|0"}));
  // The side table keeps the original values of all four faulty rows, 500 included, because the
  // INSERT runs before any repair.
  EXPECT_EQ(
      Rows("SELECT TM, E009, E028, E046 FROM Z2519_Fehler ORDER BY TM"),
      (std::vector<std::string>{"500|99|1|NULL", "2000|98|0|2", "2500|96|3|0", "3000|97|7|0"}));

  // A second run starts after the side table's newest row and finds nothing new.
  EXPECT_EQ(Z2519_FehlerPruefen(form_, rohdaten, grid_, 0, 9, 45, false), 0);
  // Still 4: the second INSERT selects only faulty rows after Tm 3000, and row 4000 is good.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM Z2519_Fehler"), (std::vector<std::string>{"4"}));
}

TEST_F(StationFaultCheckTest, Z2520AlsoCopiesItsTwoFaultColumns) {
  StationRow("Z2520", 1000,
             {{"E009", "1"}, {"E010", "2"}, {"E018", "0"}, {"E034", "3"}, {"E035", "0"}});
  StationRow("Z2520", 2000,
             {{"E009", "50"}, {"E010", "51"}, {"E018", "5"}, {"E034", "52"}, {"E035", "6"}});
  StationRow("Z2520", 3000, {{"E010", "60"}, {"E035", "1"}});

  // Two repairs. Row 2000 takes E010 to E034 plus E018 and E035 from 1000, then 3000 takes them
  // from the repaired 2000. E009 lies below the range, so 2000 keeps 50 and 3000 keeps NULL.
  EXPECT_EQ(Z2520_FehlerPruefen(form_, rohdaten, grid_, 0, 10, 34, false), 2);

  EXPECT_EQ(Rows("SELECT TM, E009, E010, E018, E034, E035 FROM Z2520 ORDER BY TM"),
            (std::vector<std::string>{"1000|1|2|0|3|0", "2000|50|2|0|3|0", "3000|NULL|2|0|3|0"}));
}

// Which rows a check reaches, by its start: the faulty rows (E009 99) that stay unrepaired.
// Each faulty row follows a good one (E009 1).
struct StartCase {
  const char* name;
  int32_t start_tm;
  std::vector<std::string> side_table;  // statements run before the check
  std::vector<std::string> unrepaired;
};

class StationCheckStartTest : public StationFaultCheckTest,
                              public ::testing::WithParamInterface<StartCase> {};

TEST_P(StationCheckStartTest, ChecksTheRowsAfterTheStart) {
  // These statements run before the check, so a side table made here already exists when the check
  // tries to create it, and that create fails quietly.
  for (const std::string& sql : GetParam().side_table) rohdaten.Execute(sql);
  // The row at exactly kStationCheckStart is good and serves as the earlier row of `later`.
  // `later` lies after every start used below, so it is repaired in each case.
  const int32_t later = kStationCheckStart + 100;
  StationRow("Z2519", 1000, {{"E009", "1"}, {"E028", "0"}});
  StationRow("Z2519", 2000, {{"E009", "99"}, {"E028", "1"}});
  StationRow("Z2519", 2600, {{"E009", "1"}, {"E028", "0"}});
  StationRow("Z2519", 3000, {{"E009", "99"}, {"E046", "1"}});
  StationRow("Z2519", kStationCheckStart, {{"E009", "1"}, {"E028", "0"}});
  StationRow("Z2519", later, {{"E009", "99"}, {"E028", "1"}});

  // The count is not checked; only which faulty rows remain.
  Z2519_FehlerPruefen(form_, rohdaten, grid_, GetParam().start_tm, 9, 45, false);

  EXPECT_EQ(Rows("SELECT TM FROM Z2519 WHERE E009 = 99 ORDER BY TM"), GetParam().unrepaired);
}

// With an empty side table, max(Tm) is null and the check starts at 0. A given 2500 or a
// side-table row at 2000 leaves only 2000 behind. A side table without a Tm column cannot be
// queried, so the start falls back to kStationCheckStart and both 2000 and 3000 stay. The lambda
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Starts, StationCheckStartTest,
    ::testing::Values(
        StartCase{"EmptySideTableFromTheFirstRow", 0, {}, {}},
        StartCase{"GivenStart", 2500, {}, {"2000"}},
        StartCase{"AfterTheSideTablesNewestRow",
                  0,
                  {"SELECT * INTO Z2519_Fehler FROM Z2519 WHERE Nr = 0",
                   "INSERT INTO Z2519_Fehler (TM, DateiNr, Databox_ID) VALUES (2000, 0, 0)"},
                  {"2000"}},
        StartCase{"UnreadableSideTableAfterNewYear2023",
                  0,
                  {"CREATE TABLE Z2519_Fehler (Anders LONG)"},
                  {"2000", "3000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationFaultCheckTest, ListOnlyShowsTheFaultyRowsAndChangesNothing) {
  StationRow("Z2519", 1000, {{"E009", "1"}, {"E028", "0"}});
  StationRow("Z2519", 2000, {{"E009", "99"}, {"E028", "1"}});
  StationRow("Z2519", 3000, {{"E009", "98"}, {"E046", "1"}});
  StationRow("Z2519", 4000, {{"E009", "97"}, {"E046", "1"}}, 1);
  const std::vector<std::string> before = Rows("SELECT * FROM Z2519 ORDER BY NR");

  // Two rows are listed. Row 4000 also has a fault mark but belongs to memory file 1, so it is not
  // included.
  EXPECT_EQ(Z2519_FehlerPruefen(form_, rohdaten, grid_, 0, 9, 45, true), 2);

  EXPECT_EQ(Rows("SELECT * FROM Z2519 ORDER BY NR"), before);
  // The side table is made but stays empty, because list-only returns before the INSERT.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM Z2519_Fehler"), (std::vector<std::string>{"0"}));
  // Row 0 holds the field names, so two faulty rows make three grid rows.
  ASSERT_EQ(grid_.Rows(), 3);
  int32_t tm_column = -1;
  // The TM column is found by its header text, since its position follows the table layout.
  for (int32_t c = 0; c < grid_.Cols(); ++c) {
    if (grid_.TextMatrix(0, c) == "TM") tm_column = c;
  }
  ASSERT_GE(tm_column, 0);
  EXPECT_EQ(grid_.TextMatrix(1, tm_column), "2000");
  EXPECT_EQ(grid_.TextMatrix(2, tm_column), "3000");
  // A width above 0 shows the columns were fitted.
  EXPECT_GT(grid_.ColWidth(tm_column), 0);
}

}  // namespace
}  // namespace orvo
