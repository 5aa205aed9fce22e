/*
 * Tests FillGridFromResult on a grid prepared like a list window before a fill: two rows, two
 * columns, and "alt" in the top-left cell, so each test can see whether the clear took place. The
 * cases cover values that hold TABs and line breaks, Null, formats and header colours, an empty
 * result, and appending with keepRows.
 */
#include "orvomaster/foundation/grid_result_fill.h"

#include <gtest/gtest.h>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;
using testing::GridCells;
using testing::GridTexts;

// The grid as the list windows prepare it before a fill: a header row and one empty row.
class GridResultFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    // Row 1 is the empty row that a fill without keepRows removes after appending the records.
    grid_.SetRows(2);
    grid_.SetCols(2);
    grid_.SetTextMatrix(0, 0, "alt");
  }
  void TearDown() override { ResetFoundationState(); }

  ui::FlexGrid grid_;
};

TEST_F(GridResultFillTest, ValuesGoIntoTheirOwnCells) {
  GridQueryResult result;
  result.field_names = {"Nr", "Name", "Stand"};
  result.records = {
      {vb::Variant(1), vb::Variant("Pumpe\tNord"), vb::Variant(12.5)},
      {vb::Variant::Null(), vb::Variant("Zeile\r\nzwei"), vb::Variant(3)},
  };
  // The expected "12,5" depends on the run time's number format using a decimal comma.
  FillGridFromResult(grid_, result, "", "", "", false);
  // A TAB or a line break in a value moves nothing; Null shows as an empty cell.
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Nr", "Name", "Stand"},
                                         {"1", "Pumpe\tNord", "12,5"},
                                         {"", "Zeile\r\nzwei", "3"}}));
  EXPECT_EQ(grid_.Row(), 1);
  // The final row selection spans all three fields, so ColSel ends at column 2.
  EXPECT_EQ(grid_.ColSel(), 2);
}

TEST_F(GridResultFillTest, FormatsAndHeaderColours) {
  GridQueryResult result;
  result.field_names = {"Datum", "Wert"};
  result.records = {{vb::Variant(vb::DateSerial(2026, 3, 29)), vb::Variant(2.0)}};
  // Only two fields: "zuviel" is dropped, and ";255" colours only the header of column 1. The
  // value 2.0 formatted with "0.000" gives "2,000".
  FillGridFromResult(grid_, result, "dd.mm.yy;0.000;zuviel", "", ";255", false);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Datum", "Wert"}, {"29.03.26", "2,000"}}));
  grid_.SetRow(0);
  grid_.SetCol(0);
  // Column 0 had an empty colour entry, so its header keeps colour 0.
  EXPECT_EQ(grid_.CellBackColor(), 0);
  grid_.SetCol(1);
  EXPECT_EQ(grid_.CellBackColor(), 255);
}

TEST_F(GridResultFillTest, NoRecordsLeavesTheGridCleared) {
  grid_.SetTextMatrix(1, 1, "alt");
  // After the clear, "alt" is gone and the two columns stay; "Nr" is never written because there
  // are no records.
  FillGridFromResult(grid_, GridQueryResult{{"Nr"}, {}}, "", "", "", false);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"", ""}, {"", ""}}));
}

TEST_F(GridResultFillTest, KeepRowsAppends) {
  GridQueryResult first{{"Nr"}, {{vb::Variant(1)}}};
  FillGridFromResult(grid_, first, "", "", "", false);
  GridQueryResult second{{"Nr"}, {{vb::Variant(2)}, {vb::Variant(3)}}};
  // With keepRows nothing is cleared or removed: 2 and 3 follow the rows from the first fill, and
  // the header is written again.
  FillGridFromResult(grid_, second, "", "", "", true);
  EXPECT_EQ(GridCells(grid_), (GridTexts{{"Nr"}, {"1"}, {"2"}, {"3"}}));
}

}  // namespace
}  // namespace orvo
