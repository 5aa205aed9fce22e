#include "orvomaster/counterfiles/rb6_step_correction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

// The readings 0, 5, 12.25, 13.25 (records 10 .. 13) of the fixture with a jump to 1013.25 at
// record 13.
class Rb6StepCorrectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    std::string bytes = testing::FixtureBytes("rb6_zuwachs.orvo");
    testing::SatzSetzen(bytes, 13, {testing::SatzAus(bytes, 13).Tm, 1013.25});
    dir_.WriteFile("000001001.orvo", bytes);
    vorher_ = bytes;
  }
  void TearDown() override { ResetFoundationState(); }

  std::vector<double> Werte() const {
    std::vector<double> werte;
    for (const RB6Satz& s : testing::Reihe(testing::DateiBytes(dir_ / "000001001.orvo")))
      werte.push_back(s.Wert);
    return werte;
  }

  platform::fs::TempFolder dir_;
  std::string vorher_;
};

TEST_F(Rb6StepCorrectionTest, OlderRecordsAreLiftedByTheJumpAfterABackup) {
  RB6_ZStaendeZurueckRechnen(dir_ / "000001001.orvo", 13, 10, 1e9, 1, 1);
  // The jump of 1001 between records 12 and 13 is gone: record 12 now equals record 13.
  EXPECT_EQ(Werte(), (std::vector<double>{1001, 1006, 1013.25, 1013.25}));
  EXPECT_EQ(testing::DateiBytes(dir_ / "000001001.sav"), vorher_);
}

TEST_F(Rb6StepCorrectionTest, FactorsAndRollOver) {
  // f = 2: d = 1013.25 - 2 x 12.25; record 10: 0 x 2 + 988.75.
  RB6_ZStaendeZurueckRechnen(dir_ / "000001001.orvo", 13, 11, 1e9, 1, 2);
  EXPECT_EQ(Werte(), (std::vector<double>{0, 998.75, 1013.25, 1013.25}));
  // A falling step gives negative older readings: the roll-over is added.
  std::string bytes = vorher_;
  testing::SatzSetzen(bytes, 13, {testing::SatzAus(bytes, 13).Tm, 2});
  dir_.WriteFile("000001001.orvo", bytes);
  RB6_ZStaendeZurueckRechnen(dir_ / "000001001.orvo", 13, 10, 1e9, 1, 1);
  EXPECT_EQ(Werte(), (std::vector<double>{1e9 - 10.25, 1e9 - 5.25, 2, 2}));
}

TEST_F(Rb6StepCorrectionTest, RecordTenOrBelowChangesNothing) {
  RB6_ZStaendeZurueckRechnen(dir_ / "000001001.orvo", 10, 10, 1e9, 1, 1);
  EXPECT_EQ(testing::DateiBytes(dir_ / "000001001.orvo"), vorher_);
  EXPECT_EQ(testing::DateiBytes(dir_ / "000001001.sav"), "");
}

}  // namespace
}  // namespace orvo
