/*
 * Checks that Tolv_HS_DateiInfoAnzeigen shows one row per place of the list, including a free one,
 * and leaves out places beyond HS_AnzDateien. The grid is also saved as a picture, then shown
 * again for an empty record to prove a call starts over from the header.
 */
#include "orvomaster/acquisition/memory_file_info_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/testing/grid_test_support.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

using testing::GridCells;
using testing::GridTexts;

// A station with three list places, the middle one free.
TolvTyp Station() {
  TolvTyp station;
  station.HS_AnzDateien = 3;
  TolvHSDatei& counters = station.HS_Datei[0];
  counters.HS_Nr = 4;
  counters.HS_DName = "Zähleingänge";
  counters.HS_AnzDaten = 6000;
  counters.HS_SpalteSpPlatzNr = 1;
  counters.HS_SpalteStartEing = 3;
  counters.HS_SpalteTm = 2;
  counters.HS_BefRead = "r0";
  counters.HS_BefInfo = "g0";
  counters.HS_PosLastRead = 5998;
  // The last-read Tm appears as weekday, date and time text, while the oldest Tm below stays a
  // bare number in its cell.
  counters.HS_PosLastReadTm = 1719831600;
  counters.HS_PosVon = 1;
  counters.HS_PosVonTm = 1714521600;
  // The middle place has only commands set, so its row shows " [1]" with zeros and the epoch start
  // as last read time.
  station.HS_Datei[1].HS_BefRead = "r0";
  station.HS_Datei[1].HS_BefInfo = "g0";
  TolvHSDatei& faults = station.HS_Datei[2];
  faults.HS_Nr = 3;
  faults.HS_DName = "Störungen";
  faults.HS_AnzDaten = 200;
  faults.HS_BefRead = "r0";
  faults.HS_BefInfo = "g0";
  // A file beyond HS_AnzDateien is not shown.
  station.HS_Datei[3].HS_DName = "Minutendaten";
  return station;
}

TEST(MemoryFileInfoGridTest, OneRowPerFileOfTheList) {
  platform::ui::FlexGrid grid;
  Tolv_HS_DateiInfoAnzeigen(grid, Station());
  grid.resize(1500, 140);
  platform::ui::testing::SaveSnapshot(grid, "tolv_hs_datei_info");
  // Row order follows the place index, and place 3 is missing because HS_AnzDateien is 3.
  EXPECT_EQ(GridCells(grid),
            (GridTexts{{"HS_DName [Dateinr]", "HS_AnzDaten", "HS_Nr", "HS_SpalteSpPlatzNr",
                        "HS_SpalteStartEing", "HS_SpalteTm", "HS_BefRead", "HS_BefInfo",
                        "HS_PosLastRead", "HS_PosLastReadTm", "HS_PosVon", "HS_PosVonTm"},
                       {"Zähleingänge [0]", "6000", "4", "1", "3", "2", "r0", "g0", "5998",
                        "Mo  01.07.2024  11:00:00", "1", "1714521600"},
                       {" [1]", "0", "0", "0", "0", "0", "r0", "g0", "0",
                        "Do  01.01.1970  00:00:00", "0", "0"},
                       {"Störungen [2]", "200", "3", "0", "0", "0", "r0", "g0", "0",
                        "Do  01.01.1970  00:00:00", "0", "0"}}));

  // Shown again for a record without files: the header alone.
  Tolv_HS_DateiInfoAnzeigen(grid, TolvTyp{});
  // A record without files leaves the header row alone, with the column count kept at 12.
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_EQ(grid.Cols(), 12);
}

}  // namespace
}  // namespace orvo
