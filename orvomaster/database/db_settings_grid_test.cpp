/*
 * Checks that laying out the settings grid throws away whatever the grid held before, that the
 * captions and database names come out as given, and that the password column stays hidden
 * whatever the command line.
 */
#include "orvomaster/database/db_settings_grid.h"

#include <gtest/gtest.h>

#include <QtWidgets/QWidget>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using testing::GridCells;
using testing::GridTexts;

TEST(DBEinstellungenGridAufbauenTest, LayoutWithPasswordColumnAlwaysHidden) {
  // The same layout is expected both with and without an extra command-line argument.
  for (const char* kommandozeile : {"-M005", "-M005 dovuredodi"}) {
    Kommandozeile = kommandozeile;
    QWidget form;
    platform::ui::FlexGrid grid(&form);
    // The grid is first made 7 by 3 with leftover text, to show that the layout clears both its
    // size and its old cells.
    grid.SetRows(7);
    grid.SetCols(3);
    grid.SetTextMatrix(5, 1, "alt");
    ADO_DBEinstellungenGridAufbauen(form, grid);

    const GridTexts expected = {{"Datenbank", "DBTyp", "BN", "PW", "Datenbank Pfad / IP", "Port",
                                 "Datenbank Name", "Treiber"},
                                {"Orvo Basis Datenbank [adobasis]", "", "", "", "", "", "", ""},
                                {"Zählerstände ", "", "", "", "", "", "", ""},
                                {"Rohdaten", "", "", "", "", "", "", ""},
                                {"Daten Export", "", "", "", "", "", "", ""}};
    EXPECT_EQ(GridCells(grid), expected);
    // The streamed kommandozeile names the case that failed.
    EXPECT_EQ(grid.ColWidth(kDBEinstellungenPasswortSpalte), 0) << kommandozeile;
    // The fitted widths follow the captions, so the server column ends up wider than the port
    // column.
    EXPECT_GT(grid.ColWidth(4), grid.ColWidth(5));
  }
  // Resets the shared foundation state that the loop changed through Kommandozeile.
  ResetFoundationState();
}

}  // namespace
}  // namespace orvo
