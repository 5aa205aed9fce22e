/*
 * Tests the gap tools on a grid built by Fuellen: NR 99 + r, Tm 1000 + 900 r, SatzNr r and the
 * value 10 r in columns 5 to 7, with gap rows left empty in NR, Tm and SatzNr. The gap search, the
 * fill, the position lookup and the time reset run on the grid alone; the collector read is
 * checked only for its refusals and for a run that opens no link.
 */
#include "orvomaster/rawtools/gap_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "platform/net/winsock.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

// A raw-row table of `zeilen` rows (NR 100 on, Tm 1000 on, SatzNr 1 on, values 10 * row in
// E001 to E003); rows in `luecken` have NR, Tm and SatzNr empty.
void Fuellen(ui::FlexGrid& grid, int32_t zeilen, const std::vector<int32_t>& luecken = {}) {
  grid.SetCols(8);
  grid.SetRows(zeilen + 1);
  for (int32_t r = 1; r <= zeilen; ++r) {
    bool luecke = false;
    for (int32_t l : luecken) luecke = luecke || l == r;
    grid.SetTextMatrix(r, 0, luecke ? "" : std::to_string(99 + r));
    grid.SetTextMatrix(r, 1, "0");
    grid.SetTextMatrix(r, 3, luecke ? "" : std::to_string(1000 + 900 * r));
    grid.SetTextMatrix(r, 4, luecke ? "" : std::to_string(r));
    for (int32_t c = 5; c < 8; ++c) grid.SetTextMatrix(r, c, std::to_string(10 * r));
  }
}

TEST(GapToolsTest, NextGapStepsOverAnEmptyCurrentRowAndClicksTheRowFound) {
  ui::FlexGrid grid;
  Fuellen(grid, 10, {4, 5, 6, 9});
  grid.SetRow(4);
  int klicks = 0;
  ASSERT_TRUE(NaechsteLuecke(grid, [&] { ++klicks; }));
  EXPECT_EQ(grid.Row(), 6);  // of a gap of three empty rows, from the first the third
  EXPECT_EQ(klicks, 1);
  ASSERT_TRUE(NaechsteLuecke(grid, {}));
  EXPECT_EQ(grid.Row(), 9);
  grid.SetRow(8);
  ASSERT_TRUE(NaechsteLuecke(grid, {}));
  // Row 8 has a Tm, so there is no step down and the search starts at 9.
  EXPECT_EQ(grid.Row(), 9);
  EXPECT_FALSE(NaechsteLuecke(grid, {}));  // from the last gap: nothing further
  // From gap row 9 the step down reaches 10 and the search from 11 finds nothing, so the row stays
  // at 10.
  EXPECT_EQ(grid.Row(), 10);
}

TEST(GapToolsTest, HoldingTheLastValueFillsTheRangeInclusively) {
  ui::FlexGrid grid;
  Fuellen(grid, 13);
  // anzEing 2 fills columns 5 and 6 of rows 10 to 12 with row 9's value 90; column 7 keeps its own
  // values.
  EXPECT_EQ(AnalogAuffuellen(grid, 3, 2, 10, 12), "");
  for (int32_t r = 10; r <= 12; ++r) {
    EXPECT_EQ(grid.TextMatrix(r, 5), "90");
    EXPECT_EQ(grid.TextMatrix(r, 6), "90");
    EXPECT_EQ(grid.TextMatrix(r, 7), std::to_string(10 * r));  // beyond HS_AnzEing
    EXPECT_EQ(grid.TextMatrix(r, 4), "-2");
    EXPECT_EQ(grid.TextMatrix(r, 1), "3");
    grid.SetRow(r);
    grid.SetCol(2);
    EXPECT_EQ(grid.CellBackColor(), kFarbeAufgefuellt);
  }
  EXPECT_EQ(grid.TextMatrix(13, 5), "130");
  // A range beyond the last row ends there.
  EXPECT_EQ(AnalogAuffuellen(grid, 0, 1, 13, 40), "");
  EXPECT_EQ(grid.Rows(), 14);
  // vonZeile 13 copies row 12, which the first fill set to 90, into column 5 only, since anzEing
  // is 1.
  EXPECT_EQ(grid.TextMatrix(13, 5), "90");
  EXPECT_EQ(grid.TextMatrix(13, 6), "130");
}

TEST(GapToolsTest, HoldingTheLastValueRefusesRow1AndDoesNothingForZero) {
  ui::FlexGrid grid;
  Fuellen(grid, 5);
  EXPECT_EQ(AnalogAuffuellen(grid, 0, 3, 1, 3), kVonZeileAb2);
  EXPECT_EQ(AnalogAuffuellen(grid, 0, 3, 0, 3), "");
  EXPECT_EQ(AnalogAuffuellen(grid, 0, 0, 2, 3), "");  // a file without inputs
  // SatzNr unchanged in every row shows that none of the three calls wrote a row.
  for (int32_t r = 1; r <= 5; ++r) EXPECT_EQ(grid.TextMatrix(r, 4), std::to_string(r));
}

TEST(GapToolsTest, APositionFieldNamesAGridRowsRecordOrThePositionItself) {
  ui::FlexGrid grid;
  Fuellen(grid, 5);
  // Row 3 has NR 102, so field 102 must give its SatzNr 4711; field 104 finds row 5 with SatzNr 5,
  // and 17 matches no NR.
  grid.SetTextMatrix(3, 4, "4711");
  struct Fall {
    std::string feld;
    bool gilt;
    int32_t position;
  };
  for (const Fall& f : {Fall{"102", true, 4711}, Fall{" 104", true, 5}, Fall{"17", true, 17},
                        Fall{"", false, 0}, Fall{"x", false, 0}, Fall{"1.5", false, 0}}) {
    SCOPED_TRACE(f.feld);
    int32_t position = -1;
    EXPECT_EQ(SpeicherPosition(grid, f.feld, position), f.gilt);
    if (f.gilt) {
      EXPECT_EQ(position, f.position);
    }
  }
}

TEST(GapToolsTest, EnteringAgainNeedsATimeInTheRow) {
  ui::FlexGrid grid;
  Fuellen(grid, 5, {3});
  TolvTyp element;
  element.AnzEing = 3;
  for (auto& e : element.Eing) e.PeakLastReadTm = 77;
  grid.SetRow(3);
  EXPECT_EQ(NachtragenVorbereiten(grid, element), kKeineZeit);
  EXPECT_EQ(element.Eing[1].PeakLastReadTm, 77);
  grid.SetRow(2);
  EXPECT_EQ(NachtragenVorbereiten(grid, element), "");
  // Row 2's Tm is 1000 + 900 * 2 = 2800; Eing[4] lies beyond AnzEing 3 and keeps 77.
  EXPECT_EQ(element.Eing[1].PeakLastReadTm, 2800);
  EXPECT_EQ(element.Eing[3].PeakLastReadTm, 2800);
  EXPECT_EQ(element.Eing[4].PeakLastReadTm, 77);
}

TEST(GapToolsTest, TheGapReadRefusesWhileBusyAndReportsAnEmptyResult) {
  platform::net::Winsock tcp;
  platform::serial::PosixSerialPort comm("");
  PlainStatusLabel status;
  PlainReadoutLines zeilen;
  LueckeLink link{tcp, comm, status, zeilen};
  TolvTyp station;
  Beschaeftigt = 1;
  EXPECT_EQ(LueckeFuellen(link, 0, station, 5, 9, false), kBeschaeftigt);
  Beschaeftigt = 0;
  EXPECT_EQ(LueckeFuellen(link, 0, station, 5, 9, true), kBeschaeftigt);
  // Position 0 gives no result at all: no link was opened, which is a failure too.
  LetzterFehler = "";
  EXPECT_EQ(LueckeFuellen(link, 0, station, 0, 9, false), "Fehler beim lesen : rc=   ");
  // The busy hold has ended even though the read failed.
  EXPECT_EQ(Beschaeftigt, 0);
}

}  // namespace
}  // namespace orvo
