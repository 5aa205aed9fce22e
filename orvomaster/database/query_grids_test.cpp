/*
 * Tests ADO_SQLInFlexgrid against a Jet table of three meters. The checks cover cell texts, the
 * row counter, column alignment, append and insert placement, filtering and the result codes on
 * failure. Each test starts from the fixture's grid of a header and one old row, so a new fill can
 * be told apart from an append. The grid must stay visible whatever the result.
 */
#include "orvomaster/database/query_grids.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace db = platform::db;
using testing::FillGrid;
using testing::GridCells;
using testing::GridTexts;

// A Jet database with table Zaehler of three meters; meter 2 has no name, meter 1's name
// holds a TAB. The grid stands as a list window leaves it: a header and one old row.
class SQLInFlexgridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    connection_ = folder_.Open("basis.mdb");
    connection_.Execute("CREATE TABLE Zaehler (lznr LONG, Name TEXT(50), Art TEXT(10))");
    // The TAB inside this name shows that each value is set into its own cell rather than split as
    // a tab-joined row.
    connection_.Execute("INSERT INTO Zaehler VALUES (1, 'Pumpe\tNord', 'x')");
    // Meter 2's Null name and its number-like Art "7" feed both the empty-cell check and the
    // alignment check, where a row other than the last must not decide.
    connection_.Execute("INSERT INTO Zaehler VALUES (2, NULL, '7')");
    connection_.Execute("INSERT INTO Zaehler VALUES (3, 'Halle', 'y')");
    FillGrid(grid_, {{"Alt"}, {"alte Zeile"}});
    grid_.SetFixedRows(1);
  }
  void TearDown() override { ResetDatabaseState(); }

  int16_t Fill(std::string sql, bool append = false, int32_t maxRows = 0,
               const std::string& filter = "", int32_t insertPosition = 0) {
    // Cursor and engine type 0, aliases rewritten; counter_ is never reset here, so it keeps
    // growing over several fills in one test.
    return ADO_SQLInFlexgrid(connection_, sql, grid_, append, maxRows, filter, counter_, 0, 0,
                             false, insertPosition);
  }

  JetConnectionFolder folder_;
  db::Connection connection_;
  platform::ui::FlexGrid grid_;
  int32_t counter_ = 0;
};

TEST_F(SQLInFlexgridTest, NewFillShowsEveryValueInItsOwnCell) {
  EXPECT_EQ(Fill("SELECT lznr, Name, Art FROM Zaehler ORDER BY lznr"), 0);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"lznr", "Name", "Art"},
                                         {"1", "Pumpe\tNord", "x"},
                                         {"2", "", "7"},
                                         {"3", "Halle", "y"}}));
  EXPECT_EQ(counter_, 3);
  EXPECT_FALSE(grid_.isHidden());
  EXPECT_EQ(LetzterFehler, "");
  // The last row decides: "y" is no number, though "7" above it was.
  EXPECT_EQ(grid_.ColAlignment(2), 2);
  // Meter 2 alone: Art is "7" and the alias n is 2, both numbers, so columns 1 and 2 turn
  // right-aligned (7).
  EXPECT_EQ(Fill("SELECT lznr, Art, lznr AS n FROM Zaehler WHERE lznr = 2"), 0);
  EXPECT_EQ(grid_.ColAlignment(1), 7);
  EXPECT_EQ(grid_.ColAlignment(2), 7);
}

TEST_F(SQLInFlexgridTest, NoRowsLeavesHeaderAndOneEmptyRow) {
  EXPECT_EQ(Fill("SELECT lznr, Name FROM Zaehler WHERE lznr > 10"), 0);
  // With no rows the grid keeps the header and one empty data row; the old "alte Zeile" is gone.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"lznr", "Name"}, {"", ""}}));
  EXPECT_FALSE(grid_.isHidden());
}

TEST_F(SQLInFlexgridTest, RowLimitCountsTheRowItDoesNotShow) {
  // 22 more meters give 25 rows, well above the limit of 10.
  for (int i = 4; i <= 25; ++i) {
    connection_.Execute("INSERT INTO Zaehler (lznr) VALUES (" + std::to_string(i) + ")");
  }
  EXPECT_EQ(Fill("SELECT lznr FROM Zaehler ORDER BY lznr", false, 10), 0);
  // Header plus 10 rows: the 11th row read raises the counter to 11, above 10, and stops the fill
  // before that row is shown.
  EXPECT_EQ(grid_.Rows(), 11);
  EXPECT_EQ(grid_.TextMatrix(10, 0), "10");
  EXPECT_EQ(counter_, 11);
}

TEST_F(SQLInFlexgridTest, AppendAddsRowsAndOnlyMissingHeaders) {
  EXPECT_EQ(Fill("SELECT lznr FROM Zaehler WHERE lznr = 1"), 0);
  // Renaming the existing header shows that append writes a header only for the new column 1
  // (Art).
  grid_.SetTextMatrix(0, 0, "Nr");
  EXPECT_EQ(Fill("SELECT lznr, Art FROM Zaehler WHERE lznr > 1 ORDER BY lznr", true), 0);
  // The first fill gave meter 1 no Art value, so its cell stays empty.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Nr", "Art"}, {"1", ""}, {"2", "7"}, {"3", "y"}}));
}

TEST_F(SQLInFlexgridTest, InsertPositionPutsRowsInReverseOrder) {
  // Each row is inserted at index 1 and pushes the one before it down: rows read as 1, 2, 3 end up
  // as 3, 2, 1 above the old row.
  EXPECT_EQ(Fill("SELECT lznr FROM Zaehler ORDER BY lznr", true, 0, "", 1), 0);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Alt"}, {"3"}, {"2"}, {"1"}, {"alte Zeile"}}));
}

TEST_F(SQLInFlexgridTest, FilterAndAFilterTheRecordsetCannotRead) {
  EXPECT_EQ(Fill("SELECT lznr FROM Zaehler ORDER BY lznr", false, 0, "lznr >= 2"), 0);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"lznr"}, {"2"}, {"3"}}));
  // "Invalid argument" beeps and the fill goes on unfiltered.
  EXPECT_EQ(Fill("SELECT lznr FROM Zaehler ORDER BY lznr", false, 0, "lznr >>> ("), 0);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"lznr"}, {"1"}, {"2"}, {"3"}}));
  // The unreadable filter leaves no error text, unlike a failed query.
  EXPECT_EQ(LetzterFehler, "");
}

TEST_F(SQLInFlexgridTest, FailuresLeaveTheGridVisible) {
  const GridTexts before = GridCells(grid_);
  db::Connection closed;
  std::string sql = "SELECT lznr FROM Zaehler";
  // The short overload on a connection that was never opened returns -1 and leaves the grid
  // untouched.
  EXPECT_EQ(ADO_SQLInFlexgrid(closed, sql, grid_), -1);
  EXPECT_EQ(LetzterFehler, "Keine Verbindung zur Datenbank");
  EXPECT_EQ(GridCells(grid_), before);
  EXPECT_FALSE(grid_.isHidden());

  // A missing table makes the query fail: -99, with an error text and the grid unchanged.
  EXPECT_EQ(Fill("SELECT nichtda FROM Fehlt"), -99);
  EXPECT_NE(LetzterFehler, "");
  EXPECT_EQ(GridCells(grid_), before);
  EXPECT_FALSE(grid_.isHidden());
}

// A single field that is Null cannot be shown: -4, and the rows shown before it stay.
TEST_F(SQLInFlexgridTest, SingleNullFieldFails) {
  EXPECT_EQ(Fill("SELECT Name FROM Zaehler ORDER BY lznr"), -4);
  EXPECT_NE(LetzterFehler, "");
  // Meter 1's row was shown before meter 2's Null stopped the fill; in the first test a Null among
  // several columns still showed as an empty cell.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Name"}, {"Pumpe\tNord"}}));
  EXPECT_FALSE(grid_.isHidden());
}

}  // namespace
}  // namespace orvo
