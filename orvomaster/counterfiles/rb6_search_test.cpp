#include "orvomaster/counterfiles/rb6_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

TEST(Rb6SearchTest, WindowOfTheTolerance) {
  struct Fall {
    int32_t toleranz;
    int32_t probe;
    bool drin;
    int32_t richtung;
  };
  for (const Fall& f :
       {Fall{0, 5000, true, 0}, Fall{0, 5001, false, -1}, Fall{0, 4999, false, 1},
        Fall{-300, 4700, true, 0}, Fall{-300, 4699, false, 1}, Fall{-300, 5001, false, -1},
        Fall{300, 5300, true, 0}, Fall{300, 4999, false, 1}}) {
    int32_t richtung = 99;
    EXPECT_EQ(RB6_TmImFenster(5000, f.toleranz, f.probe, richtung), f.drin)
        << f.toleranz << " " << f.probe;
    EXPECT_EQ(richtung, f.richtung) << f.toleranz << " " << f.probe;
  }
}

class Rb6SuchePosTmTest : public ::testing::Test {
 protected:
  // Records 10 to 20 with Tm 1000, 2000, ..., 11000 behind a new-file header.
  void SetUp() override {
    std::string bytes(9 * 12, '\0');
    testing::SatzSetzen(bytes, 1, {1, 1.0});
    testing::SatzSetzen(bytes, 2, {11000, 20.0});
    for (int n = 10; n <= 20; ++n) testing::SatzSetzen(bytes, n, {(n - 9) * 1000, 0.0});
    dir_.WriteFile("a.orvo", bytes);
    datei_.Open(dir_ / "a.orvo", false);
  }

  platform::fs::TempFolder dir_;
  RecordFile datei_;
};

TEST_F(Rb6SuchePosTmTest, FindsExactTimesWithCutHalfSteps) {
  EXPECT_EQ(RB6_SuchePosTm(datei_, 11, 20, 5000, 0), 14);
  // Every record is found, the newest one (the upper position 20) included.
  for (int n = 10; n <= 20; ++n) EXPECT_EQ(RB6_SuchePosTm(datei_, 11, 20, (n - 9) * 1000, 0), n);
}

TEST_F(Rb6SuchePosTmTest, BetweenStoredTimesGivesTheClosestProbe) {
  // Probes 11 (2000), 15 (6000), 13 (4000), 14 (5000), then hi - lo is 1.
  EXPECT_EQ(RB6_SuchePosTm(datei_, 11, 20, 5100, 0), 14);
  EXPECT_EQ(RB6_SuchePosTm(datei_, 11, 20, 5900, 0), 15);
  EXPECT_EQ(RB6_SuchePosTm(datei_, 11, 20, 5500, 0), 15);  // equal distance: the earlier probe
  // Probes on header records steer the search like data: 20, 11, 6 (Tm 0), 8, 9, 10.
  EXPECT_EQ(RB6_SuchePosTm(datei_, 20, 20, 500, 0), 6);
  EXPECT_EQ(RB6_SuchePosTm(datei_, 11, 20, 10500, 300), 19);
}

TEST(Rb6SuchePosTmLeerTest, WithoutAKeptProbeTheLowerBoundComesBack) {
  // Records not yet written (Tm 0) keep no probe; the search closes on 19 and 20.
  platform::fs::TempFolder dir;
  dir.WriteFile("leer.orvo", std::string(20 * 12, '\0'));
  RecordFile datei;
  datei.Open(dir / "leer.orvo", false);
  EXPECT_EQ(RB6_SuchePosTm(datei, 11, 20, 5000, 0), 19);
}

}  // namespace
}  // namespace orvo
