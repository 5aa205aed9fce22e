/*
 * Exercises FlexGridModel through its public members: resizing, error numbers for refused values,
 * selection rules, Clip in both directions, AddItem, RemoveItem, Clear and sorting. Numbered and
 * NameList build grids whose cell texts reveal where each cell ended up, and Column reads one
 * column back for comparison. ErrorOf runs an action and returns the raised error number, or 0
 * when nothing is raised.
 */
#include "platform/ui/flex_grid_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/flex_grid_errors.h"
#include "platform/vb/error.h"

namespace platform::ui {
namespace {

// A grid of `rows` x `cols` whose cells read "r,c"; one fixed row and column.
FlexGridModel Numbered(int32_t rows, int32_t cols) {
  FlexGridModel grid;
  // Rows are set before columns. Shrinking below the default 2 x 2 clamps the current cell, and
  // either order leaves every cell empty before the loop fills it.
  grid.SetRows(rows);
  grid.SetCols(cols);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) {
      grid.SetTextMatrix(r, c, std::to_string(r) + "," + std::to_string(c));
    }
  }
  return grid;
}

// The texts of column `col`, top to bottom.
std::vector<std::string> Column(const FlexGridModel& grid, int32_t col) {
  std::vector<std::string> texts;
  for (int32_t r = 0; r < grid.Rows(); ++r) texts.push_back(grid.TextMatrix(r, col));
  return texts;
}

// A description is required with every raised error. An action that raises nothing returns 0,
// which then fails the caller's comparison with the expected number.
int32_t ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const vb::VbError& error) {
    EXPECT_FALSE(error.Description().empty());
    return error.Number();
  }
  return 0;
}

TEST(FlexGridModelTest, NewGridIsTwoByTwoWithOneFixedRowAndColumn) {
  FlexGridModel grid;
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.Cols(), 2);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.ColAlignment(0), flexAlignGeneral);
  EXPECT_EQ(grid.ColWidth(0), -1);
}

TEST(FlexGridModelTest, ResizingKeepsRemainingCellsAndAddsEmptyOnes) {
  FlexGridModel grid = Numbered(5, 4);
  // The current cell sits at (4, 3) so that both shrinks below must clamp it, to (2, 1).
  grid.SetRow(4);
  grid.SetCol(3);
  grid.SetRows(3);
  grid.SetCols(2);
  EXPECT_EQ(grid.TextMatrix(2, 1), "2,1");
  // The current cell moves onto the last row and column left.
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 1);

  grid.SetRows(4);
  grid.SetCols(3);
  EXPECT_EQ(grid.TextMatrix(2, 1), "2,1");
  EXPECT_EQ(grid.TextMatrix(3, 0), "");
  EXPECT_EQ(grid.TextMatrix(0, 2), "");
}

TEST(FlexGridModelTest, GridCanBeEmptiedAndRefilledAsTheLoadersDo) {
  FlexGridModel grid = Numbered(3, 3);
  // SetRows(0) shrinks FixedRows from 1 to 0; SetCols(0) does the same for FixedCols.
  grid.SetRows(0);
  grid.SetCols(0);
  EXPECT_EQ(grid.FixedRows(), 0);
  EXPECT_EQ(grid.FixedCols(), 0);
  EXPECT_EQ(grid.Clip(), "");
  // With no rows, every row number is refused.
  EXPECT_EQ(ErrorOf([&] { grid.SetRow(0); }), kFlexErrBadRowValue);

  grid.SetCols(1);
  grid.AddItem("first");
  // Only one column exists, so the part after the TAB is dropped.
  grid.AddItem("second\tdropped");
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"first", "second"}));
  // Accepted because Rows is now 2 and one fixed row leaves one that is not fixed.
  grid.SetFixedRows(1);
  EXPECT_EQ(grid.FixedRows(), 1);
}

TEST(FlexGridModelTest, RowsOneKeepsOnlyTheHeaderRow) {
  FlexGridModel grid = Numbered(5, 2);
  // FixedRows stays 1 although it equals Rows, and the current row clamps from 1 to 0.
  grid.SetRows(1);
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.TextMatrix(0, 1), "0,1");
}

TEST(FlexGridModelTest, RefusedValuesRaiseTheControlsErrorsAndChangeNothing) {
  FlexGridModel grid = Numbered(4, 3);
  struct Case {
    const char* what;
    std::function<void()> action;
    int32_t error;
  };
  // The lambdas capture grid by reference, so they run against the selection set below, not the
  // grid as it was when the vector was built.
  const std::vector<Case> cases = {
      {"Row = Rows", [&] { grid.SetRow(4); }, kFlexErrBadRowValue},
      {"Row = -1", [&] { grid.SetRow(-1); }, kFlexErrBadRowValue},
      {"RowSel = Rows", [&] { grid.SetRowSel(4); }, kFlexErrBadRowValue},
      {"Col = Cols", [&] { grid.SetCol(3); }, kFlexErrBadColValue},
      {"ColSel = -1", [&] { grid.SetColSel(-1); }, kFlexErrBadColValue},
      {"TextMatrix row", [&] { grid.TextMatrix(4, 0); }, kFlexErrBadIndex},
      {"TextMatrix col", [&] { grid.SetTextMatrix(0, 3, "x"); }, kFlexErrBadIndex},
      {"ColWidth", [&] { grid.SetColWidth(3, 100); }, kFlexErrBadIndex},
      {"ColWidth -2", [&] { grid.SetColWidth(0, -2); }, kFlexErrBadValue},
      {"RowHeight", [&] { grid.RowHeight(-1); }, kFlexErrBadIndex},
      {"ColAlignment index", [&] { grid.ColAlignment(3); }, kFlexErrBadIndex},
      {"ColAlignment 10", [&] { grid.SetColAlignment(0, 10); }, kFlexErrBadValue},
      {"AddItem index", [&] { grid.AddItem("x", 5); }, kFlexErrBadIndex},
      {"RemoveItem index", [&] { grid.RemoveItem(4); }, kFlexErrBadIndex},
      {"Rows -1", [&] { grid.SetRows(-1); }, kFlexErrBadValue},
      {"FixedRows = Rows", [&] { grid.SetFixedRows(4); }, kFlexErrBadValue},
      {"FixedCols = Cols", [&] { grid.SetFixedCols(3); }, kFlexErrBadValue},
      {"Sort numeric", [&] { grid.Sort(flexSortNumericAscending); }, kFlexErrBadValue},
  };
  // Selecting the whole 4 x 3 grid makes the Clip comparison below cover every cell.
  grid.SetRow(0);
  grid.SetCol(0);
  grid.SetRowSel(3);
  grid.SetColSel(2);
  const std::string before = grid.Clip();
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf(c.action), c.error) << c.what;
  }
  EXPECT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  EXPECT_EQ(grid.Clip(), before);
}

TEST(FlexGridModelTest, SettingRowOrColCollapsesTheSelectionOntoTheCurrentCell) {
  FlexGridModel grid = Numbered(5, 5);
  grid.SetRow(1);
  grid.SetCol(1);
  grid.SetRowSel(3);
  grid.SetColSel(4);
  // RowSel follows the new row (2) and ColSel falls back to Col (1), discarding the 3 x 4
  // extension.
  grid.SetRow(2);
  EXPECT_EQ(grid.RowSel(), 2);
  EXPECT_EQ(grid.ColSel(), 1);
  grid.SetRowSel(4);
  grid.SetColSel(3);
  // Likewise RowSel returns to Row (2) and ColSel takes the new column (2).
  grid.SetCol(2);
  EXPECT_EQ(grid.RowSel(), 2);
  EXPECT_EQ(grid.ColSel(), 2);
}

TEST(FlexGridModelTest, ClipReadsTheSelectedBlockWhicheverCornerIsCurrent) {
  FlexGridModel grid = Numbered(4, 3);
  grid.SetRow(2);
  grid.SetCol(2);
  grid.SetRowSel(1);
  grid.SetColSel(1);
  // The current cell is the bottom-right corner here, and Selection still orders the block from
  // (1, 1) to (2, 2).
  EXPECT_EQ(grid.Clip(), "1,1\t1,2\r2,1\t2,2");

  // Collapses the selection onto (3, 2), leaving a single cell.
  grid.SetRow(3);
  EXPECT_EQ(grid.Clip(), "3,2");
}

TEST(FlexGridModelTest, SettingClipFillsTheBlockAndNoMore) {
  FlexGridModel grid = Numbered(4, 4);
  grid.SetRow(1);
  grid.SetCol(1);
  grid.SetRowSel(2);
  grid.SetColSel(2);
  // Three rows of three cells for a 2 x 2 block: the surplus is dropped.
  grid.SetClip("a\tb\tx\rc\td\tx\rx\tx\tx");
  EXPECT_EQ(grid.Clip(), "a\tb\rc\td");
  EXPECT_EQ(grid.TextMatrix(1, 3), "1,3");
  EXPECT_EQ(grid.TextMatrix(3, 1), "3,1");

  // Too little text: the cells it doesn't reach keep theirs.
  grid.SetClip("e\rf\tg");
  EXPECT_EQ(grid.Clip(), "e\tb\rf\tg");
}

TEST(FlexGridModelTest, ClipOfTheWholeGridRestoresIntoAnotherGrid) {
  FlexGridModel source = Numbered(3, 2);
  // An empty cell must survive the round trip as an empty part between separators.
  source.SetTextMatrix(1, 1, "");
  source.SetRow(0);
  source.SetCol(0);
  source.SetRowSel(2);
  source.SetColSel(1);

  FlexGridModel copy;
  // The copy is emptied, given its columns while it has no rows, then grown, so all three new rows
  // get two empty cells and no fixed rows remain.
  copy.SetRows(0);
  copy.SetCols(2);
  copy.SetRows(3);
  copy.SetRow(0);
  copy.SetCol(0);
  copy.SetRowSel(2);
  copy.SetColSel(1);
  copy.SetClip(source.Clip());
  EXPECT_EQ(Column(copy, 0), Column(source, 0));
  EXPECT_EQ(Column(copy, 1), Column(source, 1));
}

TEST(FlexGridModelTest, AddItemSplitsAtTabsAndInsertsBeforeTheIndex) {
  FlexGridModel grid;
  grid.SetCols(3);
  grid.SetRows(1);
  // Three columns, so "d" is dropped. Later calls insert "top" before row 1, then append at
  // indexes 3 and 4, which equal Rows at that moment.
  grid.AddItem("a\tb\tc\td");
  grid.AddItem("top", 1);
  grid.AddItem("", 3);
  grid.AddItem("x\t\ty", 4);
  ASSERT_EQ(grid.Rows(), 5);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"", "top", "a", "", "x"}));
  EXPECT_EQ(grid.TextMatrix(2, 2), "c");
  EXPECT_EQ(grid.TextMatrix(1, 1), "");
  EXPECT_EQ(grid.TextMatrix(4, 2), "y");
}

TEST(FlexGridModelTest, AddItemLeavesTheCurrentRowNumberAlone) {
  FlexGridModel grid = Numbered(4, 2);
  grid.SetRow(2);
  grid.AddItem("new", 1);
  EXPECT_EQ(grid.Row(), 2);
  // The old row 1 moved down to number 2, so the unchanged Row now reads its text in column 1.
  EXPECT_EQ(grid.Text(), "1,1");
}

TEST(FlexGridModelTest, RemoveItemKeepsTheLastRowThatIsNotFixed) {
  FlexGridModel grid = Numbered(4, 2);
  grid.SetRow(3);
  // The current row 3 clamps to 2 once Rows drops to 3.
  grid.RemoveItem(1);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"0,0", "2,0", "3,0"}));
  EXPECT_EQ(grid.Row(), 2);
  grid.RemoveItem(2);
  // Rows is 2 with one fixed row, so this removal would leave no row that is not fixed.
  EXPECT_EQ(ErrorOf([&] { grid.RemoveItem(1); }), kFlexErrRemoveLastRow);
  EXPECT_EQ(grid.Rows(), 2);
}

TEST(FlexGridModelTest, ClearEmptiesCellsAndFormattingButKeepsTheLayout) {
  FlexGridModel grid = Numbered(3, 3);
  grid.SetColWidth(2, 1200);
  grid.SetColAlignment(1, flexAlignRightCenter);
  grid.SetRow(1);
  grid.SetCol(1);
  // Both changes go to the current cell (1, 1), which CellFormat reads back after Clear.
  grid.MutableCellFormat().back_color = 0xFF;
  grid.MutableCellFormat().bold = true;
  grid.Clear();
  EXPECT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.Cols(), 3);
  EXPECT_EQ(grid.TextMatrix(0, 0), "");
  EXPECT_EQ(grid.TextMatrix(2, 2), "");
  EXPECT_EQ(grid.CellFormat().back_color, 0);
  EXPECT_FALSE(grid.CellFormat().bold.has_value());
  EXPECT_EQ(grid.ColWidth(2), 1200);
  EXPECT_EQ(grid.ColAlignment(1), flexAlignRightCenter);
}

// A list as the program's windows sort it: header row 0, names in column 1.
FlexGridModel NameList(const std::vector<std::string>& names) {
  FlexGridModel grid;
  grid.SetCols(3);
  grid.SetRows(1);
  grid.SetTextMatrix(0, 1, "Name");
  for (size_t i = 0; i < names.size(); ++i) {
    // Each row gets its number in column 0 and its name in column 1; column 2 stays empty.
    grid.AddItem(std::to_string(i + 1) + "\t" + names[i]);
  }
  return grid;
}

TEST(FlexGridModelTest, SortByOneColumnSortsAllRowsBelowTheHeader) {
  struct Case {
    int32_t kind;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> names = {"b", "Äpfel", "a", "C", "B", "ab"};
  const std::vector<Case> cases = {
      // Case ignored: "b" and "B" are equal and keep their order.
      {flexSortStringNoCaseAscending, {"Name", "a", "ab", "Äpfel", "b", "B", "C"}},
      {flexSortStringNoCaseDescending, {"Name", "C", "b", "B", "Äpfel", "ab", "a"}},
      {flexSortStringAscending, {"Name", "a", "ab", "Äpfel", "b", "B", "C"}},
      {flexSortStringDescending, {"Name", "C", "B", "b", "Äpfel", "ab", "a"}},
  };
  for (const Case& c : cases) {
    FlexGridModel grid = NameList(names);
    // The program's header click: the current row stays where it was, Col is the column.
    grid.SetRow(3);
    grid.SetCol(1);
    grid.Sort(c.kind);
    EXPECT_EQ(Column(grid, 1), c.expected) << "kind " << c.kind;
  }
}

TEST(FlexGridModelTest, SortedRowsTakeTheirCellsAndFormattingAlong) {
  FlexGridModel grid = NameList({"b", "a"});
  grid.SetRow(1);
  grid.SetCol(2);
  // The colour goes to (1, 2) of the "b" row, and the height to row 1. SetCol(1) then collapses
  // the selection, so the whole list is sorted by column 1.
  grid.MutableCellFormat().back_color = 0x00FF00;
  grid.SetRowHeight(1, 500);
  grid.SetCol(1);
  grid.Sort(flexSortStringNoCaseAscending);
  EXPECT_EQ(grid.TextMatrix(2, 0), "1");
  EXPECT_EQ(grid.TextMatrix(2, 1), "b");
  EXPECT_EQ(grid.CellAt(2, 2).format().back_color, 0x00FF00);
  EXPECT_EQ(grid.RowHeight(2), 500);
  EXPECT_EQ(grid.RowHeight(1), -1);
}

TEST(FlexGridModelTest, SortOfABlockSortsItsRowsByItsColumnsLeftToRight) {
  FlexGridModel grid;
  grid.SetCols(3);
  grid.SetRows(1);
  for (const char* item : {"x\tb\t2", "y\ta\t9", "z\tb\t1", "w\ta\t3", "v\ta\t0"}) {
    grid.AddItem(item);
  }
  // Rows 1 to 4, keys column 1 then column 2; row 5 stays out.
  grid.SetRow(4);
  grid.SetCol(2);
  grid.SetRowSel(1);
  grid.SetColSel(1);
  grid.Sort(flexSortStringNoCaseAscending);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"", "w", "y", "z", "x", "v"}));
}

}  // namespace
}  // namespace platform::ui
