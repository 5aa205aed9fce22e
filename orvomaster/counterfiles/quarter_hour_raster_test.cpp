#include "orvomaster/counterfiles/quarter_hour_raster.h"

#include <gtest/gtest.h>

#include <vector>

#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

// 01.01.2024 00:00, a quarter-hour boundary.
constexpr int32_t T0 = 1704067200;

struct Zeile {
  double tm, wert;
};

// A value array as RB6_WerteLesen builds it: columns 0 to 3, Tm and reading.
WerteFeld Gelesen(const std::vector<Zeile>& zeilen) {
  WerteFeld feld(3, static_cast<int32_t>(zeilen.size()) - 1);
  for (size_t i = 0; i < zeilen.size(); ++i) {
    feld(0, static_cast<int32_t>(i)) = zeilen[i].tm;
    feld(1, static_cast<int32_t>(i)) = zeilen[i].wert;
  }
  return feld;
}

// The rows (column 0, column 1, column 4) of a filled array.
std::vector<std::vector<double>> Reihe(const WerteFeld& feld) {
  std::vector<std::vector<double>> reihe;
  for (int32_t r = 0; r <= feld.LetzteZeile(); ++r) {
    EXPECT_EQ(feld(2, r), feld(0, r));
    EXPECT_EQ(feld(3, r), feld(1, r));
    EXPECT_EQ(feld(5, r), 0);
    reihe.push_back({feld(0, r), feld(1, r), feld(4, r)});
  }
  return reihe;
}

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFoundationState(); }
  void TearDown() override { ResetFoundationState(); }
};

TEST_F(RasterTest, GapGetsFillerRowsAtQuarterHourEndsWithTheReadingBeforeIt) {
  // Readings 3000 s apart; the row before the range lies a quarter hour before the start.
  WerteFeld feld = Gelesen({{T0 - 900.0, 10}, {T0, 10}, {T0 + 3000.0, 40}, {T0 + 3600.0, 45}});
  int32_t intervall = 900, start = T0;
  RB_RohDatenAuffuellenMitRecordset(feld, intervall, start);
  ASSERT_EQ(feld.LetzteSpalte(), 5);
  const std::vector<std::vector<double>> erwartet = {{T0, 10, 0},          {T0 + 900.0, 10, 0},
                                                     {T0 + 1800.0, 10, 0}, {T0 + 3000.0, 40, 30},
                                                     {T0 + 3600.0, 45, 5}, {0, 0, 0}};
  EXPECT_EQ(Reihe(feld), erwartet);

  // A row before the gap that lies inside a quarter hour fills from that quarter hour's end.
  feld = Gelesen({{T0 - 900.0, 1}, {T0 + 100.0, 1}, {T0 + 2000.0, 4}, {T0 + 2100.0, 5}});
  RB_RohDatenAuffuellenMitRecordset(feld, intervall, start);
  const std::vector<std::vector<double>> mitLuecke = {
      {T0 + 100.0, 1, 0}, {T0 + 900.0, 1, 0}, {T0 + 2000.0, 4, 3}, {T0 + 2100.0, 5, 1}, {0, 0, 0}};
  EXPECT_EQ(Reihe(feld), mitLuecke);
}

TEST_F(RasterTest, FillingLeavesArraysWithoutASeriesUnchanged) {
  const std::vector<std::vector<Zeile>> faelle = {
      // Rows 0 and 1 without a Tm.
      {{0, 0}, {0, 0}, {T0, 1}, {T0 + 900.0, 2}},
      // The start row is the last row but one.
      {{T0 - 1800.0, 1}, {T0 - 900.0, 2}, {T0, 3}, {T0 + 900.0, 4}},
  };
  for (const auto& zeilen : faelle) {
    WerteFeld feld = Gelesen(zeilen);
    const WerteFeld vorher = feld;
    int32_t intervall = 900, start = T0;
    RB_RohDatenAuffuellenMitRecordset(feld, intervall, start);
    EXPECT_EQ(feld, vorher);
  }
}

TEST_F(RasterTest, CallersIntervalOnlyWidensTheStartRowSearch) {
  const std::vector<Zeile> zeilen = {
      {T0 - 900.0, 1}, {T0, 2}, {T0 + 900.0, 3}, {T0 + 1800.0, 4}, {T0 + 2700.0, 5}};
  struct Fall {
    int32_t intervall;
    double ersterTm;
    int32_t zeilen;  // rows of the series, the zero row not counted
  };
  for (const Fall& f : {Fall{900, T0 + 900.0, 3}, Fall{2000, T0, 4}}) {
    WerteFeld feld = Gelesen(zeilen);
    int32_t intervall = f.intervall, start = T0 + 800;
    RB_RohDatenAuffuellenMitRecordset(feld, intervall, start);
    EXPECT_EQ(intervall, 900);
    EXPECT_EQ(feld(0, 0), f.ersterTm) << f.intervall;
    EXPECT_EQ(feld.LetzteZeile(), f.zeilen) << f.intervall;
    EXPECT_EQ(feld(0, f.zeilen), 0);
  }
}

TEST_F(RasterTest, RasterPicksTheNearestRowPerRasterTime) {
  WerteFeld feld = Gelesen({{T0 - 900.0, 0}, {T0, 10}, {T0 + 3000.0, 40}, {T0 + 3600.0, 45}});
  int32_t intervall = 900, start = T0;
  RB_RohDatenAuffuellenMitRecordset(feld, intervall, start);

  struct Fall {
    int32_t bis;
    std::vector<double> tms;  // Tm picked per raster row
  };
  const Fall faelle[] = {
      {T0 + 3600, {T0, T0 + 900.0, T0 + 1800.0, T0 + 3000.0, T0 + 3600.0}},
      // Two raster rows: the second raster time is the to Tm itself.
      {T0 + 1700, {T0, T0 + 1800.0}},
      {T0 + 900, {T0, T0 + 900.0}},
  };
  for (const Fall& f : faelle) {
    WerteFeld raster;
    RB_RasterNaechsteWerte(feld, raster, T0, f.bis, 900);
    ASSERT_EQ(raster.LetzteSpalte(), 7);
    ASSERT_EQ(raster.LetzteZeile() + 1, static_cast<int32_t>(f.tms.size())) << f.bis;
    for (int32_t s = 0; s <= raster.LetzteZeile(); ++s) {
      EXPECT_EQ(raster(0, s), f.tms[s]) << f.bis << " row " << s;
      EXPECT_EQ(raster(2, s), f.tms[s]);
    }
  }
}

TEST_F(RasterTest, SlotsTakeRowsOfTheirQuarterHourAndSumDifferences) {
  // Filled rows: Tm, reading, Tm, reading, difference, 0.
  const std::vector<std::vector<double>> zeilen = {
      {T0 - 1000.0, 1, T0 - 1000.0, 1, 1, 0},  // two quarter hours before: dropped
      {T0 + 100.0, 5, T0 + 100.0, 5, 2, 0},    // quarter hour before the from Tm: slot 0
      {T0 + 300.0, 8, T0 + 300.0, 8, 3, 0},    // slot 0 again
      {T0 + 1400.0, 9, T0 + 1400.0, 9, 1, 0},  // rounded up into slot 1
      {T0 + 3000.0, 9, T0 + 3000.0, 9, 7, 0},  // past the last slot: dropped
      {0, 0, 0, 0, 0, 0}};
  WerteFeld feld(5, static_cast<int32_t>(zeilen.size()) - 1);
  for (size_t r = 0; r < zeilen.size(); ++r)
    for (int32_t c = 0; c <= 5; ++c) feld(c, static_cast<int32_t>(r)) = zeilen[r][c];

  int32_t von = T0 + 900, intervall = 900, modus = 0;
  WerteFeld slots;
  RB_RasterSlotsFuellen(feld, slots, von, T0 + 1800, intervall, modus);
  EXPECT_EQ(modus, 1);
  ASSERT_EQ(slots.LetzteZeile(), 1);
  ASSERT_EQ(slots.LetzteSpalte(), 7);
  // Slot 0: differences 2 + 3, column 4 the larger of 2 and 3; Tm and reading of the last row.
  EXPECT_EQ(slots(1, 0), 5);
  EXPECT_EQ(slots(4, 0), 3);
  EXPECT_EQ(slots(0, 0), T0 + 300.0);
  EXPECT_EQ(slots(3, 0), 8);
  // Slot 1: a single row's difference, column 4 left at 0.
  EXPECT_EQ(slots(1, 1), 1);
  EXPECT_EQ(slots(4, 1), 0);

  // The kept mode 1 gives readings: the last row of a slot wins.
  RB_RasterSlotsFuellen(feld, slots, von, T0 + 1800, intervall, modus);
  EXPECT_EQ(slots(1, 0), 8);
  EXPECT_EQ(slots(1, 1), 9);
}

TEST_F(RasterTest, EmptyValueArrayFailsWithATextAndBuildsNothing) {
  WerteFeld leer, raster;
  int32_t intervall = 900, start = T0, modus = 0;
  RB_RohDatenAuffuellenMitRecordset(leer, intervall, start);
  EXPECT_TRUE(leer.Leer());
  EXPECT_FALSE(LetzterFehler.empty());
  LetzterFehler.clear();
  RB_RasterNaechsteWerte(leer, raster, T0, T0 + 900, 900);
  EXPECT_TRUE(raster.Leer());
  EXPECT_FALSE(LetzterFehler.empty());
  LetzterFehler.clear();
  RB_RasterSlotsFuellen(leer, raster, start, T0 + 900, intervall, modus);
  EXPECT_TRUE(raster.Leer());
  EXPECT_EQ(modus, 0);
  EXPECT_FALSE(LetzterFehler.empty());
}

}  // namespace
}  // namespace orvo
