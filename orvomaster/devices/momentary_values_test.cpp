#include "orvomaster/devices/momentary_values.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "orvomaster/devices/meter_working_table.h"
#include "orvomaster/devices/testing/caught_log_lines.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_drive.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using platform::vb::Variant;

// 04.12.2024 10:07:30 as a Tm.
Tm Reading() {
  return DateToTm(Variant(platform::vb::DateSerial(2024, 12, 4) +
                          platform::vb::TimeSerial(10, 7, 30).serial));
}

// The data folder is "D:\Daten\" on a temporary drive; collector "H3", node 12, 16 inputs of
// which 4 analog, read online.
class MomentaryValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatenPath = "D:\\Daten\\";
    tolv_.iername = "H3";
    tolv_.KNOTENADR = "12";
    tolv_.AnzEing = 16;
    tolv_.AnalogEingaenge = 4;
    tolv_.OnlineLesen = 1;
    for (int i = 1; i <= 16; ++i) {
      tolv_.Eing[static_cast<size_t>(i)].PMom = i + 0.5;
      tolv_.Eing[static_cast<size_t>(i)].ImpDiff = i == 2 ? -3 : i;
      tolv_.Eing[static_cast<size_t>(i)].ZStandAkt = 1000 + i;
    }
  }
  void TearDown() override {
    ZaehlerWerteZugang() = MeterWorkingTable{};
    ResetFoundationState();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(drive_.path() / "Daten" / "H3" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  platform::fs::TempDrive drive_;
  TolvTyp tolv_;
};

TEST_F(MomentaryValuesTest, ThreeDayFilesGetAHeaderAndOneLinePerReading) {
  testing::CaughtLogLines log;
  Tm tm = Reading();
  const std::string time = TmToText(tm);
  Tolv_BerechnePMomEingängeV3(tolv_, {tm});
  Tolv_BerechnePMomEingängeV3(tolv_, {tm + 60});
  const std::string pmom = Read("PMom0012_20241204.csv");
  const std::string header = "Datum Uhrzeit;E01;E02;E03;E04;E05;E06;E07;E08;E09;E10;E11;E12;\r\n";
  ASSERT_EQ(pmom.substr(0, header.size()), header);
  EXPECT_EQ(pmom.substr(header.size(), time.size() + 11), time + ";1,50;2,50;");
  EXPECT_EQ(std::count(pmom.begin(), pmom.end(), '\n'), 3);  // the header and two readings
  EXPECT_NE(Read("PMom0012_20241204_Imp.csv").find(time + ";1;-3;3;"), std::string::npos);
  EXPECT_NE(Read("PMom0012_20241204_ZStand.csv").find(";1012;\r\n"), std::string::npos);
  EXPECT_TRUE(log.lines().empty());

  // A reading after midnight starts the next day's files; offline nothing is written.
  Tolv_BerechnePMomEingängeV3(tolv_, {tm + 14 * 3600});
  EXPECT_NE(Read("PMom0012_20241205.csv").find("Datum Uhrzeit;"), std::string::npos);
  tolv_.OnlineLesen = 0;
  Tolv_BerechnePMomEingängeV3(tolv_, {tm + 2 * 86400});
  EXPECT_FALSE(fs::exists(drive_.path() / "Daten" / "H3" / "PMom0012_20241206.csv"));
}

TEST_F(MomentaryValuesTest, TheFolderIsMadeAndAnUnwritableFileLoggedOnce) {
  testing::CaughtLogLines log;
  Tm tm = Reading();
  Tolv_BerechnePMomEingängeV3(tolv_, {tm});
  EXPECT_TRUE(fs::is_directory(drive_.path() / "Daten" / "H3"));

  // A folder standing where the file should be: the line is lost, the fault logged once.
  fs::create_directories(drive_.path() / "Daten" / "H3" / "PMom0012_20241207.csv");
  CSVZeileAnhaengen("D:\\Daten\\H3\\PMom0012_20241207.csv", "x;1;");
  CSVZeileAnhaengen("D:\\Daten\\H3\\PMom0012_20241207.csv", "x;2;");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Fehler CSVZeileAnhaengen D:\\Daten\\H3\\PMom0012_20241207.csv"),
            std::string::npos);

  // A collector name that would leave the data folder writes nothing.
  tolv_.iername = "..\\H4";
  Tolv_BerechnePMomEingängeV3(tolv_, {tm});
  EXPECT_FALSE(fs::exists(drive_.path() / "H4"));
}

TEST_F(MomentaryValuesTest, TrendsByMeasuringPeriod) {
  // 10:07:30: 450 s into the quarter hour, 450 s into the hour.
  tolv_.OnlineTm = Reading();
  tolv_.AnzEing = 3;
  for (int i = 1; i <= 3; ++i) {
    tolv_.Eing[static_cast<size_t>(i)].lznr = 100 + i;
    tolv_.Eing[static_cast<size_t>(i)].PMom = 40;
    tolv_.Eing[static_cast<size_t>(i)].ZStand = 3;
  }
  tolv_.Eing[3].lznr = 0;
  tolv_.Eing[3].PTrend = -1;
  double stored = 0;
  ZaehlerWerteZugang().period = [](int32_t lznr) -> std::optional<int32_t> {
    if (lznr == 101) return 900;
    if (lznr == 102) return 3600;
    return std::nullopt;
  };
  ZaehlerWerteZugang().set_trend = [&stored](int32_t lznr, double trend) {
    if (lznr == 101) stored = trend;
    return lznr == 101;
  };
  Tolv_BerechnePTrendEingaenge(tolv_);
  EXPECT_DOUBLE_EQ(tolv_.Eing[1].PTrend, 32);  // (10 x 450 / 900 + 3) x 4
  EXPECT_DOUBLE_EQ(stored, 32);
  EXPECT_DOUBLE_EQ(tolv_.Eing[2].PTrend, 3 + 40.0 * 3150 / 3600);
  EXPECT_DOUBLE_EQ(tolv_.Eing[3].PTrend, -1);  // no meter

  // On the full hour the hourly trend keeps its value; unconnected, every meter is 900 s.
  tolv_.OnlineTm -= 450;
  tolv_.Eing[2].PTrend = 7;
  Tolv_BerechnePTrendEingaenge(tolv_);
  EXPECT_DOUBLE_EQ(tolv_.Eing[2].PTrend, 7);
  ZaehlerWerteZugang() = MeterWorkingTable{};
  Tolv_BerechnePTrendEingaenge(tolv_);
  EXPECT_DOUBLE_EQ(tolv_.Eing[2].PTrend, (40.0 / 4 + 3) * 4);
}

}  // namespace
}  // namespace orvo
