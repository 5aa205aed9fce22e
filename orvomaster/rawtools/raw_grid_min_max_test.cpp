/*
 * Checks the four summary rows SummenBerechnen appends and the statement texts MinMaxSql builds,
 * on small grids. The expected numbers carry the comma decimal separator the formatting produces
 * here.
 */
#include "orvomaster/rawtools/raw_grid_min_max.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

TEST(ColumnSumsTest, SumsConsumptionFactorAndMeterNumber) {
  ui::FlexGrid grid;
  testing::FillGrid(grid, {{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001", "E002", "TmRest"},
                           {"1", "0", "", "", "", "1", "0", ""},
                           {"2", "0", "", "", "", "2", "", ""},
                           {"3", "0", "", "", "", "3,5", "", ""}});
  grid.SetFixedRows(1);
  TolvTyp sammler;
  // Eing[1] belongs to E001 at column 5 and Eing[2] to E002, whose pulse value stays 0.
  sammler.Eing[1] = {};
  sammler.Eing[1].Faktor = 1;
  sammler.Eing[1].impulse = 10;
  sammler.Eing[1].lznr = 4711;
  sammler.Eing[2].Faktor = 2;
  SummenBerechnen(grid, sammler);
  ASSERT_EQ(grid.Rows(), 8);
  // 1 + 2 + 3.5 = 6.5, formatted with two decimals; E002's sum of 0 shows only ",00".
  EXPECT_EQ(grid.TextMatrix(4, 5), "6,50");
  EXPECT_EQ(grid.TextMatrix(4, 6), ",00");
  // Consumption 6.5 × 1 ÷ 10.
  EXPECT_EQ(grid.TextMatrix(5, 5), "0,65");
  EXPECT_EQ(grid.TextMatrix(6, 5), "1/10");
  EXPECT_EQ(grid.TextMatrix(7, 5), "4711");
  // A pulse value of 0 leaves the consumption empty.
  EXPECT_EQ(grid.TextMatrix(5, 6), "");
  EXPECT_EQ(grid.TextMatrix(6, 6), "2/0");
  EXPECT_EQ(grid.TextMatrix(5, 7), "");
  for (int32_t r = 4; r <= 7; ++r) {
    EXPECT_EQ(grid.TextMatrix(r, 4),
              (std::array<const char*, 4>{"Summe", "Verbrauch", "Faktor/Index", "lznr"})[r - 4]);
  }
}

TEST(MinMaxTest, StatementsAsTheOperatorReadsThem) {
  ui::FlexGrid grid;
  testing::FillGrid(grid, {{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001"},
                           {"5", "3", "", "", "", "100"},
                           {"9", "3", "", "", "", "12,5"}});
  // L is bounded by row 1's reading 100 and H by the last row's "12,5", written with a point; the
  // NR bounds 5 and 9 and DateiNr 3 come from the first and last rows.
  EXPECT_EQ(MinMaxSql(grid, "[S]", 1, false),
            "Update [S] set E001 = 0 where   nr >= 5 and nr <= 9 and E001 < 100 and DateiNr = 3");
  EXPECT_EQ(MinMaxSql(grid, "[S]", 1, true),
            "Update [S] set E001 = 0 where   nr >= 5 and nr <= 9 and E001 > 12.5 and DateiNr = 3");
}

}  // namespace
}  // namespace orvo
