#pragma once

#include <string>
#include <vector>

#include "platform/ui/flex_grid.h"

// Helpers for the tests of the grid operations: fill a grid from a table of texts and read it
// back, so a test states its grid in one literal.
namespace orvo::testing {

using GridTexts = std::vector<std::vector<std::string>>;

// Sets the grid to the table's size (the columns of its first row) and its texts.
inline void FillGrid(platform::ui::FlexGrid& grid, const GridTexts& texts) {
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  grid.SetRows(static_cast<int32_t>(texts.size()));
  grid.SetCols(texts.empty() ? 0 : static_cast<int32_t>(texts[0].size()));
  for (size_t r = 0; r < texts.size(); ++r) {
    for (size_t c = 0; c < texts[r].size(); ++c) {
      grid.SetTextMatrix(static_cast<int32_t>(r), static_cast<int32_t>(c), texts[r][c]);
    }
  }
}

// All cell texts, row by row.
inline GridTexts GridCells(const platform::ui::FlexGrid& grid) {
  GridTexts texts(grid.Rows(), std::vector<std::string>(grid.Cols()));
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Cols(); ++c) texts[r][c] = grid.TextMatrix(r, c);
  }
  return texts;
}

}  // namespace orvo::testing
