/*
 * Drives RB_ZaehlerDatenLaden with fixture files written under DBPath: an RB6 counter file for
 * meter 4711 and a 15-minute file for the virtual meter 4712. The tests check scaled counter
 * values, the °C and Impulse 0 cases, and electricity power read from tariff 5. They also check
 * row counts and time labels for several periods, and the 15-minute branch including its -1
 * return.
 */
#include "orvomaster/masterdata/meter_values_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/fs/path_map.h"
#include "platform/ui/flex_grid_model.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// 01.01.2024 00:00. Meter 4711's RB6 file holds the readings 0, 5, 12.25 and 13.25 at T0 ..
// T0 + 2700; meter 4712 is virtual with the 15-minute fixture (250, 300, 450, 100 hundredths
// ending at T0 + 900 .. T0 + 3600).
constexpr int32_t T0 = 1704067200;

class MeterValuesGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Meter 4712 needs a zaehler row; a meter missing from the basis makes the 15-minute reader
    // return -1.
    basis_.Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, FAKTOR, IMPULSE, OFFSET, STUFE) "
         "VALUES (4712, 'virtuell', 1, 1, 1, 0, 1)"});
    Write(DBPath + "00004712.15p", testing::FixtureBytes("00004712.15p"));
    // This is tariff 1's file; the electricity test adds the same bytes as tariff 5.
    Write(RB6_DateiName(DBPath, 4711, 1), testing::FixtureBytes("rb6_zuwachs.orvo"));
    rb6_.lznr = 4711;
    rb6_.DatenDatei = RB6_DateiName(DBPath, 4711, 1);
    rb6_.faktor = 2;
    rb6_.Impulse = 4;
    rb6_.Offset = 1;
    rb6_.TaEinheiten = "kWh;";
    rb6_.tarifgruppe = "Wasser";
    // p15_ keeps faktor 2, Impulse 4 and Offset 1, yet the 15-minute rows show the file's values
    // unscaled, because that branch applies no scaling.
    p15_ = rb6_;
    p15_.lznr = 4712;
    p15_.DatenDatei = DBPath + "00004712.15p";
    // Column 0 holds the time, column 1 the value (spaltenOffset 0), and column 2 is the one
    // cleared for electricity rows.
    grid_.SetCols(3);
  }

  static void Write(const std::string& stored, const std::string& bytes) {
    // Maps the stored path to a real file path before creating its directory.
    const std::string path = platform::fs::ResolvePath(stored);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Loads `meter` for von .. bis (Tm numbers) from grid row 1 on.
  int32_t Load(const ZaehlerTyp& meter, int32_t von, int32_t bis, int32_t intervall = 900,
               int32_t tarif = 1) {
    int32_t aufloesung = 0;
    // The interval is kept in a member so tests can see the value written back, such as 0 becoming
    // 900.
    intervall_ = intervall;
    return RB_ZaehlerDatenLaden(meter, grid_, 1, Variant(tarif), Variant(von), Variant(bis),
                                intervall_, aufloesung, "", 0);
  }
  std::vector<std::string> Column(int32_t col) const {
    std::vector<std::string> texts;
    for (int32_t r = 1; r < grid_.Rows(); ++r) texts.push_back(grid_.TextMatrix(r, col));
    return texts;
  }

  MeterBasis basis_;
  ZaehlerTyp rb6_;
  ZaehlerTyp p15_;
  platform::ui::FlexGridModel grid_;
  int32_t intervall_ = 0;
};

TEST_F(MeterValuesGridTest, CounterFileRowsHoldTheScaledConsumptionOfTheirQuarterHour) {
  // x 2 / 4 + 1: 5 -> 3.5, 7.25 -> 4.625, 1 -> 1.5; the extra row gets only its time.
  EXPECT_EQ(Load(rb6_, T0, T0 + 2700, 0), 4);
  EXPECT_EQ(intervall_, 900);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"3,5", "4,625", "1,5", ""}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"01.01.24 00:15", "01.01.24 00:30",
                                                 "01.01.24 00:45", "01.01.24 01:00"}));
  // A "°C" meter shows its values themselves.
  ZaehlerTyp grad = rb6_;
  grad.TaEinheiten = "°C;";
  grad.faktor = grad.Impulse = 1;
  grad.Offset = 0;
  // The readings of slots 1 to 3 show unchanged, while the first reading 0 appears in no row.
  EXPECT_EQ(Load(grad, T0, T0 + 2700), 4);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"5", "12,25", "13,25", ""}));
  // Impulse 0: the values cannot be computed, the time column is still written.
  ZaehlerTyp ohne = rb6_;
  ohne.Impulse = 0;
  EXPECT_EQ(Load(ohne, T0, T0 + 2700), 4);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(Column(0)[3], "01.01.24 01:00");
}

TEST_F(MeterValuesGridTest, ElectricityTariff3ReadsTariff5AsPower) {
  Write(RB6_DateiName(DBPath, 4711, 5), testing::FixtureBytes("rb6_zuwachs.orvo"));
  ZaehlerTyp strom = rb6_;
  strom.tarifgruppe = "Strom";
  strom.Tarifgrp = 1;
  strom.faktor = strom.Impulse = 1;
  strom.Offset = 0;
  // Tariff 3 for "Strom" with Tarifgrp 1 reads the tariff 5 file: the differences 5, 7.25 and 1
  // times 4 give 20, 29 and 4.
  EXPECT_EQ(Load(strom, T0, T0 + 2700, 900, 3), 4);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"20", "29", "4", ""}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(MeterValuesGridTest, RowCountsFollowThePeriodAndInterval) {
  ZaehlerTyp tolv = rb6_;
  tolv.DatenDatei = "tbTolv";
  tolv.TgAnfang = 3600;
  struct Fall {
    int32_t von, bis, intervall, zeilen;
    std::string erste;
  };
  // 36 hours at 86400 give 1 row plus 1 for the remaining half day. Equal bounds give none, and a
  // negative span keeps only the header row.
  const Fall faelle[] = {
      {T0, T0 + 7200, 900, 9, "01.01.24 01:15"},         // 8 rows and one more
      {T0, T0 + 3 * 86400, 86400, 3, "01.01.24 01:00"},  // day starts, with TgAnfang
      {T0, T0 + 36 * 3600, 86400, 2, "01.01.24 01:00"},
      {T0, T0, 900, 0, ""},
      {T0 + 900, T0, 900, 0, ""},
  };
  const std::string log_before = basis_.LogText();
  for (const Fall& f : faelle) {
    EXPECT_EQ(Load(tolv, f.von, f.bis, f.intervall), f.zeilen) << f.bis - f.von;
    // The extra row is the header above ersteZeile 1.
    EXPECT_EQ(grid_.Rows(), f.zeilen + 1);
    if (f.zeilen > 0) {
      EXPECT_EQ(Column(0)[0], f.erste);
      EXPECT_EQ(Column(1)[0], "");
    }
  }
  // A raw-table meter logs nothing.
  EXPECT_EQ(basis_.LogText(), log_before);
}

TEST_F(MeterValuesGridTest, QuarterHourFileRowsHoldTheirQuarterHours) {
  EXPECT_EQ(Load(p15_, T0, T0 + 3600), 5);
  // Slots 0 to 3 hold the four quarter hours. The fifth row exists for the remainder of the
  // non-whole-day span and stays empty.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"2,5", "3", "4,5", "1", ""}));
  EXPECT_EQ(Column(0)[4], "01.01.24 01:15");
  // A meter unknown to the basis: the 15-minute reader gives -1 before any time is written.
  ZaehlerTyp fremd = p15_;
  fremd.lznr = 9999;
  EXPECT_EQ(Load(fremd, T0, T0 + 3600), -1);
  // The rows were sized before the reader ran, so they stay; the early return leaves every time
  // cell empty.
  EXPECT_EQ(grid_.Rows(), 6);
  EXPECT_EQ(Column(0), std::vector<std::string>(5, ""));
}

}  // namespace
}  // namespace orvo
