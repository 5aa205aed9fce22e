#include "orvomaster/masterdata/meter_quarter_hours.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/fs/path_map.h"

namespace orvo {
namespace {

// 01.01.2024 00:00. Meter 4712 is virtual with the 15-minute fixture (999 at T0, then 250, 300,
// 450, 100 hundredths); meter 4711 an M-Bus meter whose RB6 file holds the readings 0, 5,
// 12.25 and 13.25 at T0 .. T0 + 2700.
constexpr int32_t T0 = 1704067200;

class MeterQuarterHoursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, FAKTOR, IMPULSE, OFFSET, STUFE, "
         "TaGemessen, MBIndex) VALUES (4712, 'virtuell', 1, 1, 1, 0, 1, 0, Null)",
         "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, FAKTOR, IMPULSE, OFFSET, STUFE, "
         "TaGemessen, MBIndex) VALUES (4711, 'M-Bus', 1, 2, 1, 0, 1, 1, 1)"});
    Write(DBPath + "00004712.15p", testing::FixtureBytes("00004712.15p"));
    Write(RB6_DateiName(DBPath, 4711, 1), testing::FixtureBytes("rb6_zuwachs.orvo"));
  }

  static void Write(const std::string& stored, const std::string& bytes) {
    const std::string path = platform::fs::ResolvePath(stored);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  MeterBasis basis_;
};

TEST_F(MeterQuarterHoursTest, TheDataFileChoosesTheReader) {
  struct Fall {
    int32_t lznr;
    std::vector<double> erwartet;
    int32_t startDanach;
  };
  // The series shifts the caller's start; the RB6 road leaves it and applies the factor 2.
  const Fall faelle[] = {{4712, {0, 2.5, 3, 4.5, 0}, T0 + 450}, {4711, {0, 10, 14.5, 2, 0}, T0}};
  for (const Fall& f : faelle) {
    int32_t start = T0, ende = T0 + 2700;
    std::vector<double> werte(5, 0.0);
    EXPECT_EQ(RB_15MinWerteAusRB6(f.lznr, start, ende, werte, 1), 0) << f.lznr;
    EXPECT_EQ(werte, f.erwartet) << f.lznr;
    EXPECT_EQ(start, f.startDanach);
    EXPECT_EQ(AktZaehler.lznr, f.lznr);
  }
  int32_t start = T0, ende = T0 + 2700;
  std::vector<double> werte(5, 0.0);
  EXPECT_EQ(RB_15MinWerteAusRB6(9999, start, ende, werte, 1), -1);
}

TEST_F(MeterQuarterHoursTest, AColumnIsFilledOnlyWhenTheValuesAreRead) {
  WerteFeld ziel(2, 95);
  int32_t start = T0, ende = T0 + 3600;
  EXPECT_EQ(RB_15MinWerteInSpalte(4712, start, ende, ziel, 2), 0);
  EXPECT_EQ(ziel(2, 0), 0);
  EXPECT_EQ(ziel(2, 4), 1);
  EXPECT_EQ(ziel(1, 4), 0);
  // An RB6 meter without data for the period.
  WerteFeld leer(2, 95);
  start = T0 + 86400;
  ende = T0 + 90000;
  EXPECT_EQ(RB_15MinWerteInSpalte(4711, start, ende, leer, 2), -99);
  EXPECT_EQ(leer, WerteFeld(2, 95));
  start = T0 + 86400;  // after the newest sample of the series
  EXPECT_EQ(RB_15MinWerteInSpalte(4712, start, ende, leer, 2), -2);
}

}  // namespace
}  // namespace orvo
