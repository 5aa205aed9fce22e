/*
 * Tests the gap tools on small in-memory grids. LueckeBerechnen must fill two gap rows between a
 * start row and an end row, stop at a falling column, and leave the grid untouched when the range
 * lacks a start row, an end row or a positive span. FehlendeZeilenEinfuegen must add whole
 * quarter-hour rows below "Von Zeile" and return the moved "Bis Zeile". Each grid is built with
 * FillGrid, with row 0 as its header, and is then checked cell by cell through TextMatrix.
 */
#include "orvomaster/rawtools/raw_grid_gaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::FillGrid;
using testing::GridTexts;

// The base Tm that every time in these tests is an offset of.
constexpr int32_t T = 1704067200;

// Tm as the grid holds it: the plain decimal number of seconds.
std::string Tm(int32_t t) { return std::to_string(t); }

// Start row 100 / 200 at T (row 1), gap rows at T + 900 and T + 1800 (rows 2, 3), end row at
// T + 2700 (row 4) with `ende1` / `ende2`; a further column (TmRest) after the two inputs.
void Luecke(ui::FlexGrid& grid, const std::string& ende1, const std::string& ende2) {
  // Columns 0 to 4 are NR, DateiNr, DT, Tm and SatzNr, so the inputs start at column 5, as the
  // eingaenge + 4 rule expects; with two inputs, TmRest at column 7 lies outside the fill.
  FillGrid(grid, {{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001", "E002", "TmRest"},
                  {"1", "0", "", Tm(T), "10", "100", "200", "7"},
                  {"", "", "", Tm(T + 900), "", "", "", ""},
                  {"", "", "", Tm(T + 1800), "", "", "", ""},
                  {"2", "0", "", Tm(T + 2700), "13", ende1, ende2, "7"}});
  // Row 0 becomes the header, so data rows count from 1, as von and bis do.
  grid.SetFixedRows(1);
}

// CellBackColor reads the current cell, so SetRow and SetCol first move the current cell to column
// 3 of the row.
int32_t Farbe(ui::FlexGrid& grid, int32_t row) {
  grid.SetRow(row);
  grid.SetCol(3);
  return grid.CellBackColor();
}

// E001 rises from 100 to 103 over 2700 s, so row 2 (900 s) gets 100 + 1 = 101 and row 3 (1800 s)
// gets 102; E002 rises from 200 to 201, giving increments of 1/3 and 2/3, both cut to 0.
TEST(RawGridGapsTest, ValuesAreInterpolatedOverTimeAndCutToWholeUnits) {
  ui::FlexGrid grid;
  Luecke(grid, "103", "201");
  // File 3 with two inputs; "" means no column fell.
  EXPECT_EQ(LueckeBerechnen(grid, 2, 3, 3, 2), "");
  EXPECT_EQ(grid.TextMatrix(2, 5), "101");
  EXPECT_EQ(grid.TextMatrix(3, 5), "102");
  // A third and two thirds: the increment keeps its whole part only.
  EXPECT_EQ(grid.TextMatrix(2, 6), "200");
  EXPECT_EQ(grid.TextMatrix(3, 6), "200");
  for (int32_t r : {2, 3}) {
    EXPECT_EQ(grid.TextMatrix(r, kSpalteSatzNr), "-2");
    EXPECT_EQ(grid.TextMatrix(r, kSpalteDateiNr), "3");
    EXPECT_EQ(grid.TextMatrix(r, 7), "");  // beyond the file's inputs
    EXPECT_EQ(Farbe(grid, r), kFarbeBerechnet);
  }
  // Only the gap rows are painted; the start row keeps colour 0.
  EXPECT_EQ(Farbe(grid, 1), 0);
}

TEST(RawGridGapsTest, FallingReadingStopsAtItsColumn) {
  ui::FlexGrid grid;
  Luecke(grid, "103", "198");
  // E002 falls from 200 to 198, so the difference -2 is returned; E001 was filled before the stop
  // and E002 stays empty.
  EXPECT_EQ(LueckeBerechnen(grid, 2, 3, 0, 2), "negative diff ; -2");
  EXPECT_EQ(grid.TextMatrix(2, 5), "101");
  EXPECT_EQ(grid.TextMatrix(2, 6), "");
}

TEST(RawGridGapsTest, RangesWithoutStartRowEndRowOrSpanChangeNothing) {
  struct Fall {
    int32_t von, bis;
    int32_t endTm;
  };
  // The cases are von 0, bis 0, von 1 (no start row above it), bis 4 (the last row, so no end
  // row), an end Tm equal to the start (span 0) and an end Tm before the start (negative span).
  const Fall faelle[] = {{0, 3, T + 2700}, {2, 0, T + 2700}, {1, 3, T + 2700},
                         {2, 4, T + 2700}, {2, 3, T},        {2, 3, T - 900}};
  for (const Fall& f : faelle) {
    ui::FlexGrid grid;
    Luecke(grid, "103", "201");
    grid.SetTextMatrix(4, 3, Tm(f.endTm));
    const GridTexts vorher = testing::GridCells(grid);
    EXPECT_EQ(LueckeBerechnen(grid, f.von, f.bis, 0, 2), "");
    EXPECT_EQ(testing::GridCells(grid), vorher) << f.von << " " << f.bis << " " << f.endTm;
  }
}

TEST(RawGridGapsTest, InsertButtonAddsWholeQuarterHoursBelowVonZeile) {
  ui::FlexGrid grid;
  FillGrid(grid, {{"NR", "DateiNr", "DT", "Tm", "SatzNr"},
                  {"1", "0", "", Tm(T), "1"},
                  {"2", "0", "", Tm(T + 2700 + 100), "4"}});
  grid.SetFixedRows(1);
  // Rows at T and T + 2800: 2800 / 900 = 3.11, cut to 3 rows below row 1, so "Bis Zeile" becomes 2
  // + 3 = 5.
  EXPECT_EQ(FehlendeZeilenEinfuegen(grid, 1, 2), 5);
  ASSERT_EQ(grid.Rows(), 6);
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(grid.TextMatrix(1 + i, 3), Tm(T + 900 * i));
    EXPECT_EQ(grid.TextMatrix(1 + i, 4), "-1");
    // DT (column 2) gets filled for each inserted row.
    EXPECT_FALSE(grid.TextMatrix(1 + i, 2).empty());
  }
  // The former end row has moved from row 2 to row 5.
  EXPECT_EQ(grid.TextMatrix(5, 0), "2");
  // No time at "Von Zeile", times running backwards, rows outside the grid: nothing.
  const std::vector<std::vector<int32_t>> faelle{{1, 9}, {9, 1}, {0, 2}};
  // bis 9 and von 9 lie outside the six rows, and von 0 is refused; each case returns its bis
  // unchanged.
  for (const auto& f : faelle) EXPECT_EQ(FehlendeZeilenEinfuegen(grid, f[0], f[1]), f[1]);
  grid.SetTextMatrix(1, 3, "");
  // With row 1's Tm cleared, t0 is 0, so nothing is inserted.
  EXPECT_EQ(FehlendeZeilenEinfuegen(grid, 1, 5), 5);
  // Row 5's Tm (T + 2800) lies after row 2's (T + 900), so t1 is before t0.
  EXPECT_EQ(FehlendeZeilenEinfuegen(grid, 5, 2), 2);
  EXPECT_EQ(grid.Rows(), 6);
}

}  // namespace
}  // namespace orvo
