#include "orvomaster/foundation/grid_column_widths.h"

#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <string>

#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

const std::string kLong = "Ein sehr langer Zellentext, viel breiter als ein x";

// A form with a grid whose every cell holds "x"; the tests put longer texts where the fitting
// must, or must not, look.
class GridColumnWidthsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_ = new ui::FlexGrid(&form_);
    label_ = new QLabel(&form_);
  }

  void Fill(int32_t rows, int32_t cols) {
    grid_->SetRows(rows);
    grid_->SetCols(cols);
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < cols; ++c) grid_->SetTextMatrix(r, c, "x");
    }
  }

  QWidget form_;
  ui::FlexGrid* grid_ = nullptr;
  QLabel* label_ = nullptr;
};

TEST_F(GridColumnWidthsTest, AnpassenMeasuresTheFirstAndTheLastRowsOnly) {
  Fill(500, 5);
  grid_->SetTextMatrix(101, 1, kLong);  // rows 101 to 399 are not measured
  grid_->SetTextMatrix(399, 1, kLong);
  grid_->SetTextMatrix(400, 2, kLong);  // the first of the last 100 rows
  grid_->SetTextMatrix(100, 3, kLong);  // the last of the top rows
  grid_->SetColWidth(4, 0);
  int32_t total = -1;
  FlexGridSpaltenBreiteAnpassen(form_, *grid_, total, 0);

  const int32_t reference = grid_->ColWidth(0);
  EXPECT_GT(reference, 0);
  EXPECT_EQ(grid_->ColWidth(1), reference);
  EXPECT_GT(grid_->ColWidth(2), 3 * reference);
  EXPECT_EQ(grid_->ColWidth(3), grid_->ColWidth(2));
  EXPECT_EQ(grid_->ColWidth(4), 0);  // hidden stays hidden
  // The total counts the hidden column's width as measured.
  EXPECT_EQ(total, 3 * reference + 2 * grid_->ColWidth(2) + 380);
}

TEST_F(GridColumnWidthsTest, AnpassenHonoursTheRowBoundAndTheGridsFont) {
  Fill(300, 2);
  grid_->SetTextMatrix(10, 1, kLong);
  int32_t total = 0;
  FlexGridSpaltenBreiteAnpassen(form_, *grid_, total, 5);
  EXPECT_EQ(grid_->ColWidth(1), grid_->ColWidth(0));

  QFont small = grid_->Font();
  small.setPointSizeF(8);
  grid_->SetFont(small);
  FlexGridSpaltenBreiteAnpassen(form_, *grid_, total, 0);
  const int32_t width_small = grid_->ColWidth(1);
  QFont large = small;
  large.setPointSizeF(24);
  grid_->SetFont(large);
  FlexGridSpaltenBreiteAnpassen(form_, *grid_, total, 0);
  EXPECT_GT(grid_->ColWidth(1), 2 * width_small);

  // Without columns nothing happens, the total included.
  grid_->SetCols(0);
  total = 123;
  FlexGridSpaltenBreiteAnpassen(form_, *grid_, total, 0);
  EXPECT_EQ(total, 123);
}

TEST_F(GridColumnWidthsTest, AusTextMeasuresRowsZeroToHundredAndShowsTheGrid) {
  Fill(150, 4);
  grid_->SetTextMatrix(120, 1, kLong);
  grid_->SetTextMatrix(50, 2, kLong);
  grid_->SetColWidth(3, 0);
  form_.show();
  FlexGridSpaltenBreiteAusText(form_, *grid_);

  EXPECT_EQ(grid_->ColWidth(1), grid_->ColWidth(0));
  EXPECT_GT(grid_->ColWidth(2), 3 * grid_->ColWidth(0));
  EXPECT_EQ(grid_->ColWidth(3), 0);
  EXPECT_TRUE(grid_->isVisible());
}

TEST_F(GridColumnWidthsTest, MitLabelMeasuresInEachCellsFont) {
  Fill(3, 3);
  for (int32_t c = 0; c < 3; ++c) {
    for (int32_t r = 0; r < 3; ++r) grid_->SetTextMatrix(r, c, "Zählerstand");
  }
  grid_->SetColWidth(0, 30);  // 30 twips or less: left as it is
  grid_->SetRow(1);
  grid_->SetCol(2);
  grid_->SetCellFontBold(true);
  grid_->SetCellFontSize(20);

  EXPECT_TRUE(FlexGridSpaltenBreiteMitLabel(*grid_, *label_).IsEmpty());
  EXPECT_EQ(grid_->ColWidth(0), 30);
  EXPECT_GT(grid_->ColWidth(1), 100);
  EXPECT_GT(grid_->ColWidth(2), grid_->ColWidth(1));
  EXPECT_EQ(grid_->Row(), 2);  // left at the last cell measured
  EXPECT_EQ(grid_->Col(), 2);
}

}  // namespace
}  // namespace orvo
