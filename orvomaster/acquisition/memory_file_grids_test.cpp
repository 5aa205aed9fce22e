/*
 * Checks the two list layouts of memory_file_grids and its raw-table excerpt. Station supplies two
 * files in use, one named with a TAB, plus a third place outside the list. Each layout is also
 * saved as a picture after fitting the columns. The excerpt query text is compared for every
 * combination of bounds, then a small raw table is queried through the real function.
 */
#include "orvomaster/acquisition/memory_file_grids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using testing::GridCells;
using testing::GridTexts;

// A station with two files; the second name holds a TAB, which must stay in its cell.
TolvTyp Station() {
  TolvTyp station;
  station.HS_AnzDateien = 2;
  // The first place is reset before filling, so only the fields set below differ from defaults.
  station.HS_Datei[0] = {};
  station.HS_Datei[0].HS_Nr = 4;
  station.HS_Datei[0].HS_DName = "Zähleingänge";
  station.HS_Datei[0].HS_AnzDaten = 6000;
  station.HS_Datei[0].HS_PosVon = 1;
  station.HS_Datei[0].HS_PosBis = 5999;
  station.HS_Datei[0].HS_PosBisTm = 86400;
  station.HS_Datei[0].HS_PosLastRead = 5998;
  station.HS_Datei[0].HS_PosLastReadTm = 85500;
  station.HS_Datei[0].HS_AnzEing = 32;
  station.HS_Datei[1].HS_Nr = 2;
  station.HS_Datei[1].HS_DName = "Schalt\thandlungen";
  // This place lies beyond HS_AnzDateien and must not appear in either list.
  station.HS_Datei[2].HS_DName = "unbenutzt";
  return station;
}

// Saves the grid as a picture for a look by eye, the columns fitted as the window showing
// it fits them.
void Picture(platform::ui::FlexGrid& grid, const std::string& name) {
  int32_t width = 0;
  // The column widths are fitted the way the showing window fits them before the snapshot is
  // taken.
  FlexGridSpaltenBreiteAnpassen(grid, grid, width, 0);
  grid.resize(1100, 120);
  platform::ui::testing::SaveSnapshot(grid, name);
}

TEST(MemoryFileGridsTest, TheTwoListsOfAStation) {
  platform::ui::FlexGrid grid;
  Quelm_HS_GridInit(Station(), grid);
  Picture(grid, "quelm_hs_grid");
  // Tm 85500 shows as 23:45:00 on the first day and an unset Tm as 00:00:00, with no time-zone
  // shift.
  EXPECT_EQ(GridCells(grid),
            (GridTexts{{"Nr", "Tabelle", "Gelesen bis", "Pos", "von Pos", "bis Pos"},
                       {"4", "Zähleingänge", "Do  01.01.1970  23:45:00", "5998", "1", "5999"},
                       {"2", "Schalt\thandlungen", "Do  01.01.1970  00:00:00", "0", "0", "0"}}));

  Quelm_HS_DateienAnzeigen(Station(), grid);
  Picture(grid, "quelm_hs_dateien");
  ASSERT_EQ(grid.Rows(), 3);
  ASSERT_EQ(grid.Cols(), 11);
  EXPECT_EQ(GridCells(grid)[0][5], "Von Datum [MEZ]");
  // The first cell is the list index 0, not HS_Nr 4; Bis Datum shows Tm 86400 as the next
  // midnight, again unshifted.
  EXPECT_EQ(GridCells(grid)[1],
            (std::vector<std::string>{"0", "Zähleingänge", "6000", "1", "5999",
                                      "Do  01.01.1970  00:00:00", "Fr  02.01.1970  00:00:00",
                                      "5998", "Do  01.01.1970  23:45:00", "32", ""}));
}

TEST(MemoryFileGridsTest, ExcerptTextsByBounds) {
  struct Case {
    int32_t from;
    int32_t to;
    const char* text;
  };
  const Case cases[] = {
      {100, 200, "select * from [Z1] where   tm >= 100 AND tm <= 200 and dateinr = 0 Order by tm "},
      {0, 200, "select * from [Z1] where  tm <= 200 and dateinr = 0 Order by tm "},
      {100, 0, "select * from [Z1] where   tm >= 100 and dateinr = 0 Order by tm "},
      {0, 0, "select * from [Z1] where  dateinr = 0 Order by tm "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DatenTmVonBisSql("[Z1]", 0, c.from, c.to), c.text);
  }
}

TEST(MemoryFileGridsTest, ExcerptOfOneFileAroundATime) {
  CollectorBasis basis;
  // The row of file 1 at 86400 and the row at 88200 lie outside the request and must not show.
  basis.Raw({"CREATE TABLE Z1 (DateiNr INTEGER, SatzNr INTEGER, Tm INTEGER)",
             "INSERT INTO Z1 VALUES (0, 1, 86400)", "INSERT INTO Z1 VALUES (0, 2, 87300)",
             "INSERT INTO Z1 VALUES (1, 9, 86400)", "INSERT INTO Z1 VALUES (0, 3, 88200)"});
  platform::ui::FlexGrid grid;
  // A date and a number as bounds: 02.01.1970 00:00 is Tm 86400.
  EXPECT_EQ(Quelm_DatenTmVonBisLaden(rohdaten, "Z1", 0,
                                     platform::vb::Variant(platform::vb::DateSerial(1970, 1, 2)),
                                     platform::vb::Variant(87300 + 450), grid),
            -1);
  // The bounds become 86400 and 87750, so rows 1 and 2 of file 0 are listed, with the field names
  // as header.
  EXPECT_EQ(GridCells(grid),
            (GridTexts{{"DateiNr", "SatzNr", "Tm"}, {"0", "1", "86400"}, {"0", "2", "87300"}}));

  // A text bound or a name that is no raw-table name leaves the grid as it is.
  EXPECT_EQ(Quelm_DatenTmVonBisLaden(rohdaten, "Z1", 1, platform::vb::Variant("gestern"),
                                     platform::vb::Variant(0), grid),
            -1);
  // The trailing " --" makes the name fail the raw-table check.
  EXPECT_EQ(Quelm_DatenTmVonBisLaden(rohdaten, "Z1 --", 1, platform::vb::Variant(0),
                                     platform::vb::Variant(90000), grid),
            -1);
  // The grid still holds the header and two rows of the first call.
  EXPECT_EQ(grid.Rows(), 3);
}

}  // namespace
}  // namespace orvo
