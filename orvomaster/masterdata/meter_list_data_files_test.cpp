#include "orvomaster/masterdata/meter_list_data_files.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/masterdata/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

// Meter 1 of collector S0012 whose values the raw table holds (storage model 8): its data
// run from Tm 1000 to 3000.
TEST(MeterListDataFilesTest, EachMeterRowGetsItsDataSourceAndRange) {
  MeterBasis basis;
  FirmenSpMo = 8;
  basis.Basis(
      {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, TARIFGRP, TARIFGRUPPE, STUFE, "
       "FAKTOR, IMPULSE) VALUES (1, 'S0012', 1, 1, 'Strom', 1, 1, 1)"});
  basis.Raw(
      {"CREATE TABLE S0012 (NR LONG, DateiNr LONG, SatzNr LONG, TM LONG, DT DATETIME, "
       "E001 LONG)",
       "INSERT INTO S0012 (DateiNr, TM, E001) VALUES (0, 1000, 1)",
       "INSERT INTO S0012 (DateiNr, TM, E001) VALUES (0, 3000, 2)"});
  // The sheet as the counter-file buttons leave it: nine columns, no "DName" yet.
  platform::ui::FlexGrid grid;
  grid.SetCols(9);
  grid.SetRows(4);
  grid.SetTextMatrix(0, 8, "Ta");
  const char* rows[][3] = {{"E1", "1", "x"}, {"E2", "", "x"}, {"E3", "99", "x"}};
  for (int r = 0; r < 3; ++r) {
    grid.SetTextMatrix(r + 1, 0, rows[r][0]);
    grid.SetTextMatrix(r + 1, 1, rows[r][1]);
    grid.SetTextMatrix(r + 1, 4, "sheet from");
    grid.SetTextMatrix(r + 1, 5, "sheet to");
  }
  ZaehlerlisteDNameEintragen(grid);
  ASSERT_EQ(grid.Cols(), 10);
  EXPECT_EQ(grid.TextMatrix(0, 9), "DName");
  EXPECT_EQ(grid.TextMatrix(1, 9), "tbTolv");
  EXPECT_EQ(grid.TextMatrix(1, 4), "01.01.1970 00:16:40");
  EXPECT_EQ(grid.TextMatrix(1, 5), "01.01.1970 00:50:00");
  // No meter: the row is left alone.
  EXPECT_EQ(grid.TextMatrix(2, 4), "sheet from");
  EXPECT_EQ(grid.TextMatrix(2, 9), "");
  // A meter that cannot be loaded keeps the sheet's times and shows no data file.
  EXPECT_EQ(grid.TextMatrix(3, 4), "sheet from");
  EXPECT_EQ(grid.TextMatrix(3, 5), "sheet to");
  EXPECT_EQ(grid.TextMatrix(3, 9), "");
  // A second fill finds its column and adds none.
  ZaehlerlisteDNameEintragen(grid);
  EXPECT_EQ(grid.Cols(), 10);
  EXPECT_EQ(grid.TextMatrix(1, 9), "tbTolv");
  // A sheet of only its header gets no column.
  platform::ui::FlexGrid leer;
  leer.SetCols(9);
  leer.SetRows(1);
  ZaehlerlisteDNameEintragen(leer);
  EXPECT_EQ(leer.Cols(), 9);
  FirmenSpMo = 0;
}

}  // namespace
}  // namespace orvo
