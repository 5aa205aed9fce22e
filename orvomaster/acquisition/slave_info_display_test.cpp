/*
 * Drives Tolv_SlaveinfoAnzeigenAllgemein on a grid that starts with 2 rows and reads the cells
 * back by label. Logger builds a collector whose type is no station; Station derives from it with
 * a Quelm type and a filled memory file 0, so the two lists differ in their middle rows. The cases
 * check row counts (21 and 22), rewriting one grid between the two kinds, the case rules of the
 * station types and the colour of the clock row.
 */
#include "orvomaster/acquisition/slave_info_display.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using platform::ui::FlexGrid;

// Computes now the same way the clock row does, so offsets added to it place the device clock
// relative to that now.
Tm NowTm() { return DateToTm(platform::vb::Variant(platform::vb::Now())); }

// Gives 19 list rows with Speichermodell at row 20; PeakLastReadTm stays 0 so its cell is empty,
// and StartZeit - ZuletztAus is 1000.
TolvTyp Logger() {
  TolvTyp tolv;
  tolv.KNOTENADR = "12";
  tolv.iername = "Halle 3";
  tolv.IERTyp = "Tolv";
  tolv.SlaveVersion = "V2.05";
  tolv.Seriennummer = "4711";
  tolv.AnzEing = 16;
  tolv.VERBINDUNG = "TCP";
  tolv.MODEMNR = "127.0.0.1";
  tolv.Uhrzeit = NowTm();
  tolv.AnzPeak = 2880;
  tolv.AnzMinuten = 17280;
  tolv.PeakLastReadPos = 17;
  tolv.StartZeit = 5000;
  tolv.ZuletztAus = 4000;
  tolv.Speichermodell = 2;
  return tolv;
}

// "Quelm2" starts with "Quelm", so four memory-file rows replace the three ring-size rows: one row
// more.
TolvTyp Station() {
  TolvTyp tolv = Logger();
  tolv.iername = "Z4651";
  tolv.IERTyp = "Quelm2";
  tolv.HS_Datei[0].HS_AnzDaten = 9000;
  tolv.HS_Datei[0].HS_PosBis = 812;
  tolv.HS_Datei[0].HS_PosBisTm = 1'702'591'200;
  tolv.HS_Datei[0].HS_PosLastRead = 800;
  return tolv;
}

// The row whose label is `label` (the last one of that name), -1 when missing.
int32_t RowOf(const FlexGrid& grid, const std::string& label) {
  // Scans upward and stops before row 0, so the header never matches and a duplicated label such
  // as "Nr" yields its lower row.
  for (int32_t r = grid.Rows() - 1; r > 0; --r) {
    if (grid.TextMatrix(r, 0) == label) return r;
  }
  return -1;
}

class SlaveInfoDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two rows make the first call lay out the header and 30 rows.
    grid_.SetRows(2);
    // Makes the Speichermodell row read "FirmenSpMo :1"; TearDown sets it back to 0.
    FirmenSpMo = 1;
  }
  void TearDown() override {
    FirmenSpMo = 0;
    ResetFoundationState();
  }
  std::string Value(const std::string& label) {
    const int32_t row = RowOf(grid_, label);
    return row < 0 ? "<missing>" : grid_.TextMatrix(row, 1);
  }
  int32_t ClockColour() {
    // CellBackColor reads the current cell, so the clock value cell is selected first.
    grid_.SetRow(RowOf(grid_, "Uhrzeit"));
    grid_.SetCol(1);
    return grid_.CellBackColor();
  }

  QWidget form_;
  FlexGrid grid_{&form_};
};

TEST_F(SlaveInfoDisplayTest, ListsALoggerAndAStationInTheSameGrid) {
  Tolv_SlaveinfoAnzeigenAllgemein(form_, Logger(), grid_);
  EXPECT_EQ(grid_.TextMatrix(0, 0), "Bezeichner");
  EXPECT_EQ(grid_.TextMatrix(0, 1), "Wert");
  EXPECT_EQ(grid_.Rows(), 21);
  // Record fields show with their padding: the node address as "12" plus two spaces, an unset
  // modem default as 50 spaces.
  EXPECT_EQ(grid_.TextMatrix(1, 1), "12  ");
  EXPECT_EQ(Value("Anzahl Minuten"), "17280");
  EXPECT_EQ(Value("PeakLastReadTm"), "");
  EXPECT_EQ(Value("Modem Default"), std::string(50, ' '));
  EXPECT_EQ(Value("Zuletzt Aus").substr(Value("Zuletzt Aus").size() - 11), " (1000 sec)");
  EXPECT_EQ(grid_.TextMatrix(20, 0), "Speichermodell ");
  EXPECT_EQ(grid_.TextMatrix(20, 1), "2 FirmenSpMo :1");

  Tolv_SlaveinfoAnzeigenAllgemein(form_, Station(), grid_);
  // The same grid, now larger than 2 rows, is written over: one row more, and the logger-only
  // "Anzahl Minuten" label is gone.
  EXPECT_EQ(grid_.Rows(), 22);
  EXPECT_EQ(Value("Anzahl Peak"), "9000");
  EXPECT_EQ(Value("HS_PosBisTm"), "14.12.2023 22:00:00 MEZ");
  EXPECT_EQ(Value("PeakLastReadPos"), "800");
  EXPECT_EQ(RowOf(grid_, "Anzahl Minuten"), -1);
  grid_.resize(520, 480);
  EXPECT_FALSE(platform::ui::testing::SaveSnapshot(grid_, "slaveinfo_station").empty());

  Tolv_SlaveinfoAnzeigenAllgemein(form_, Logger(), grid_);
  // Back to the logger, the trim drops the station's extra row.
  EXPECT_EQ(grid_.Rows(), 21);
  EXPECT_EQ(Value("PeakLastReadPos"), "17");
}

TEST_F(SlaveInfoDisplayTest, FamilyWordsAndTheirCase) {
  struct Case {
    const char* type;
    bool station;
  };
  for (const Case& c : {Case{"Quelm", true}, Case{"quelm", false}, Case{"Multibox 3", true},
                        Case{"multibox", false}, Case{"Modbus", true}, Case{"kesk08 mb", true},
                        Case{"Kesk08", false}, Case{"Tolv", false}}) {
    TolvTyp tolv = Logger();
    tolv.IERTyp = c.type;
    FlexGrid grid(&form_);
    grid.SetRows(2);
    Tolv_SlaveinfoAnzeigenAllgemein(form_, tolv, grid);
    // Each type gets a fresh 2-row grid; 22 rows marks a station, 21 any other type.
    EXPECT_EQ(grid.Rows(), c.station ? 22 : 21) << c.type;
  }
}

TEST_F(SlaveInfoDisplayTest, ClockRowByHowFarTheDeviceClockIsOff) {
  struct Case {
    int32_t offset;  // device clock minus now
    const char* suffix;
    int32_t colour;
  };
  for (const Case& c : {Case{-8100, " Diff=-8100", 0xFF}, Case{-7900, " MEZ", 0xFF00},
                        Case{600, " MEZ", 0xFF}}) {
    TolvTyp tolv = Logger();
    // TimeDiff gets the same offset so the "Diff=" text can be predicted.
    tolv.Uhrzeit = NowTm() + c.offset;
    tolv.TimeDiff = c.offset;
    Tolv_SlaveinfoAnzeigenAllgemein(form_, tolv, grid_);
    const std::string value = Value("Uhrzeit");
    EXPECT_EQ(value.substr(value.size() - std::string(c.suffix).size()), c.suffix) << c.offset;
    EXPECT_EQ(ClockColour(), c.colour) << c.offset;
  }
}

}  // namespace
}  // namespace orvo
