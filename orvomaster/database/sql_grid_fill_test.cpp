/*
 * Tests both grid fillers on real database files. The ADO path sets each cell on its own, applies
 * Format patterns, returns the SQL rewritten, keeps the grid on a failing query and clears it on
 * an empty result. The DAO path treats a blank second header as none, appends with keepRows, and
 * clears on failure unless rows are kept.
 */
#include "orvomaster/database/sql_grid_fill.h"

#include <gtest/gtest.h>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using testing::FillGrid;
using testing::GridCells;
using testing::GridTexts;

// The grid as the list windows prepare it: a header row and one empty row.
void PrepareGrid(platform::ui::FlexGrid& grid) {
  // The "alt" header and the empty row let the tests see whether a call cleared, kept or filled
  // the grid.
  FillGrid(grid, {{"alt", "alt"}, {"", ""}});
  grid.SetFixedRows(1);
}

// adobasis on a Jet database with table Ort of two rows, one name holding a TAB.
class FlexGridAusSQLADOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state is reset both here and in TearDown, so an adobasis from one test never reaches the
    // next.
    ResetDatabaseState();
    adobasis = folder_.Open("basis.mdb");
    adobasis.Execute("CREATE TABLE Ort (Nr LONG, Name TEXT(50), Wert DOUBLE)");
    // A TAB inside a value checks that cells are set one by one rather than through a TAB-joined
    // row text.
    adobasis.Execute("INSERT INTO Ort VALUES (1, 'Ulm\tSüd', 2.5)");
    // The NULL name must show as an empty cell.
    adobasis.Execute("INSERT INTO Ort VALUES (2, NULL, 3)");
    PrepareGrid(grid_);
  }
  void TearDown() override { ResetDatabaseState(); }

  JetConnectionFolder folder_;
  platform::ui::FlexGrid grid_;
};

TEST_F(FlexGridAusSQLADOTest, FillsCellByCell) {
  std::string sql = "SELECT Nr, Name, Wert FROM Ort ORDER BY Nr;";
  // Only the third column has a pattern, so "0.00" turns 2.5 into "2,50" with a comma as the
  // decimal separator, and 3 into "3,00".
  FlexGridAusSQLADO(sql, grid_, ";;0.00");
  EXPECT_EQ(GridCells(grid_),
            (GridTexts{{"Nr", "Name", "Wert"}, {"1", "Ulm\tSüd", "2,50"}, {"2", "", "3,00"}}));
  // No ";" is left in sql, which shows that the text came back rewritten.
  EXPECT_EQ(sql.find(';'), std::string::npos);
  EXPECT_EQ(grid_.Row(), 1);
}

TEST_F(FlexGridAusSQLADOTest, NoRecordsClearsAndAFailingQueryLeavesTheGrid) {
  const GridTexts before = GridCells(grid_);
  std::string sql = "SELECT Nr FROM Fehlt";
  FlexGridAusSQLADO(sql, grid_, "");
  // A query on a missing table must leave the prepared grid exactly as it was.
  EXPECT_EQ(GridCells(grid_), before);

  sql = "SELECT Nr FROM Ort WHERE Nr > 5";
  FlexGridAusSQLADO(sql, grid_, "");
  // An empty result clears the texts but keeps the two rows and two columns.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"", ""}, {"", ""}}));
}

// daoBasis with the same table.
class FlexGridAusSQLDAOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Execute({"CREATE TABLE Ort (Nr LONG, Name TEXT(50))",
                     "INSERT INTO Ort VALUES (1, 'Ulm')", "INSERT INTO Ort VALUES (2, 'Kiel')"});
    PrepareGrid(grid_);
  }

  DaoBasisFolder folder_;
  platform::ui::FlexGrid grid_;
};

TEST_F(FlexGridAusSQLDAOTest, BlankSecondHeaderMeansNoneAndKeepRowsAppends) {
  std::string sql = "SELECT Nr, Name FROM Ort ORDER BY Nr";
  std::string second = " ";
  FlexGridAusSQLDAO(sql, grid_, "", second, "", false);
  // The blank second header comes back as "", and no second fixed row is added.
  EXPECT_EQ(second, "");
  EXPECT_EQ(grid_.FixedRows(), 1);
  // With keepRows the two records are appended after the existing rows, and the header row is not
  // repeated.
  FlexGridAusSQLDAO(sql, grid_, "", second, "", true);
  EXPECT_EQ(GridCells(grid_),
            (GridTexts{{"Nr", "Name"}, {"1", "Ulm"}, {"2", "Kiel"}, {"1", "Ulm"}, {"2", "Kiel"}}));
}

TEST_F(FlexGridAusSQLDAOTest, FailingQueryClearsUnlessRowsAreKept) {
  std::string sql = "SELECT Nr FROM Fehlt";
  std::string second;
  grid_.SetTextMatrix(1, 0, "x");
  FlexGridAusSQLDAO(sql, grid_, "", second, "", true);
  // keepRows with a failing query leaves the typed cell in place.
  EXPECT_EQ(grid_.TextMatrix(1, 0), "x");
  FlexGridAusSQLDAO(sql, grid_, "", second, "", false);
  // Without keepRows the same failure clears the grid to blanks.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"", ""}, {"", ""}}));
}

}  // namespace
}  // namespace orvo
