/*
 * Checks RB6_Ruecksetzen against a copy of an RB6 fixture that holds six readings, written fresh
 * into a temporary folder for each test. The tests look at which records are kept or cleared, and
 * they check that the ".sav" backup matches the file as it was before the run. They also check
 * that a reset before the first reading leaves a new empty file that later writes can fill again.
 * Further tests cover repeated runs, the refusal codes, and runs stopped after any call.
 */
#include "orvomaster/counterfiles/rb6_reset.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/rb6_append.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/counterfiles/testing/rb6_grid.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/counterfiles/testing/stopping_seam.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::DateiBytes;
using testing::Reihe;
using testing::SatzAus;

// Each test starts from a counter file with data in records 10 to 15 and foundation state reset
// before and after.
class Rb6ResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    // Records 10 to 15 at 1000, 2000, ..., 6000 with values 1 to 6.
    bytes_ = testing::FixtureBytes("rb6_neu_1block.orvo");
    // Record 9 + i gets Tm i x 1000 and value i, so record n holds Tm (n - 9) x 1000.
    for (int i = 1; i <= 6; ++i) testing::SatzSetzen(bytes_, 9 + i, {i * 1000, i * 1.0});
    // The end marker holds the newest Tm and, as its value, the number of the last record (15).
    testing::SatzSetzen(bytes_, 2, {6000, 15.0});
    dir_.WriteFile("004711001.orvo", bytes_);
  }
  void TearDown() override { ResetFoundationState(); }

  std::string Pfad() const { return dir_ / "004711001.orvo"; }
  std::string Sav() const { return dir_ / "004711001.sav"; }

  platform::fs::TempFolder dir_;
  std::string bytes_;
};

TEST_F(Rb6ResetTest, CutsBehindTheResetTimeBesideABackup) {
  struct Fall {
    int32_t tm;
    size_t behalten;
  };
  // With intervall 900 the window reaches 450 below the reset time. For 4300, record 13 (4000) is
  // the last one not later, so 4 are kept. 9000 keeps all 6, and 1000 keeps only record 10.
  for (const Fall& f : {Fall{4000, 4}, Fall{4300, 4}, Fall{9000, 6}, Fall{1000, 1}}) {
    // Each case starts again from the untouched file, since the case before cut it.
    dir_.WriteFile("004711001.orvo", bytes_);
    ASSERT_EQ(RB6_Ruecksetzen(Pfad(), f.tm, 900), 0) << f.tm;
    EXPECT_EQ(DateiBytes(Sav()), bytes_) << f.tm;
    const std::string nachher = DateiBytes(Pfad());
    const auto reihe = Reihe(nachher);
    ASSERT_EQ(reihe.size(), f.behalten) << f.tm;
    // Kept records are 10 .. 9 + behalten, and the last of them has Tm behalten x 1000.
    EXPECT_EQ(reihe.back().Tm, static_cast<int32_t>(f.behalten) * 1000) << f.tm;
    // Every record behind the kept ones must read as cleared (Tm 0, value 0).
    for (size_t n = 10 + f.behalten; n <= 15; ++n) {
      EXPECT_EQ(SatzAus(nachher, n), (RB6Satz{0, 0.0})) << f.tm << " record " << n;
    }
  }
}

TEST_F(Rb6ResetTest, AResetBeforeTheFirstReadingLeavesANewEmptyFileThatGrowsAgain) {
  constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00
  // The fixture's small times and readings a quarter hour apart from T0 + 900 on.
  std::string real = testing::FixtureBytes("rb6_neu_1block.orvo");
  // Real-sized times place the six readings a quarter hour apart, from T0 + 900 to T0 + 5400.
  for (int i = 1; i <= 6; ++i) testing::SatzSetzen(real, 9 + i, {T0 + i * 900, i * 1.0});
  testing::SatzSetzen(real, 2, {T0 + 6 * 900, 15.0});
  struct Fall {
    const char* name;
    std::string bytes;
    int32_t tm;
  };
  // Both reset times lie before the first stored Tm (1000 and T0 + 900), so no record is kept.
  for (const Fall& f : {Fall{"small times", bytes_, 500}, Fall{"readings", real, T0}}) {
    dir_.WriteFile("004711001.orvo", f.bytes);
    ASSERT_EQ(RB6_Ruecksetzen(Pfad(), f.tm, 900), 0) << f.name;
    const std::string leer = DateiBytes(Pfad());
    // The end marker (0, 9) marks an empty file whose data would start at record 10.
    EXPECT_EQ(SatzAus(leer, 2), (RB6Satz{0, 9.0})) << f.name;
    EXPECT_TRUE(leer == testing::FixtureBytes("rb6_neu_1block.orvo")) << f.name;
    // Like a new file, an empty one has nothing to reset.
    EXPECT_EQ(RB6_Ruecksetzen(Pfad(), f.tm, 900), -5) << f.name;

    std::string pfad = Pfad();
    // Appends a reading of 7 at T0 + 900 to the emptied file.
    ASSERT_EQ(RB6_WertAnhaengen("", 4711, T0 + 900, 7.0, 1, pfad, 1), 0) << f.name;
    platform::ui::FlexGridModel raster;
    // The two grid rows are the readings 8 at T0 + 1800 and 9 at T0 + 2700.
    testing::RasterFuellen(raster, {{"01.01.2024 00:30", "8"}, {"01.01.2024 00:45", "9"}});
    double faktor = 1;
    ASSERT_EQ(
        RB6_WerteSchreiben("", 4711, raster, 1, nullptr, true, pfad, 1, 1, faktor, false, true), 0)
        << f.name;
    EXPECT_EQ(Reihe(DateiBytes(Pfad())),
              (std::vector<RB6Satz>{{T0 + 900, 7}, {T0 + 1800, 8}, {T0 + 2700, 9}}))
        << f.name;
    // A reset time equal to a stored Tm keeps that record and clears only the one after it.
    ASSERT_EQ(RB6_Ruecksetzen(Pfad(), T0 + 1800, 900), 0) << f.name;
    EXPECT_EQ(Reihe(DateiBytes(Pfad())), (std::vector<RB6Satz>{{T0 + 900, 7}, {T0 + 1800, 8}}))
        << f.name;
  }
}

TEST_F(Rb6ResetTest, RunningTwiceGivesTheSameFileAndTheSecondBackupIsTheFirstResult) {
  ASSERT_EQ(RB6_Ruecksetzen(Pfad(), 3000, 900), 0);
  const std::string einmal = DateiBytes(Pfad());
  // The return code is not checked; the second run backs up the already cut file, so both files
  // must equal the first result.
  RB6_Ruecksetzen(Pfad(), 3000, 900);
  EXPECT_EQ(DateiBytes(Pfad()), einmal);
  EXPECT_EQ(DateiBytes(Sav()), einmal);
}

TEST_F(Rb6ResetTest, ResetTimeZeroChangesNothing) {
  EXPECT_EQ(RB6_Ruecksetzen(Pfad(), 0, 900), -2);
  EXPECT_EQ(DateiBytes(Pfad()), bytes_);
}

TEST_F(Rb6ResetTest, FilesThatAreNoCounterFilesAreRefusedUntouched) {
  // A name without the ".orvo" ending is refused before any backup is written.
  dir_.WriteFile("a015p.dat", bytes_);
  EXPECT_EQ(RB6_Ruecksetzen(dir_ / "a015p.dat", 3000, 900), -1);
  EXPECT_EQ(DateiBytes(dir_ / "a015p.dat"), bytes_);
  EXPECT_FALSE(fs::exists(dir_ / "a015p.sav"));

  std::string fremd = bytes_;
  // Record 1 is no longer (1, 1.0), so the file is refused as no RB6 file.
  testing::SatzSetzen(fremd, 1, {96, 0.0});
  dir_.WriteFile("004711001.orvo", fremd);
  EXPECT_EQ(RB6_Ruecksetzen(Pfad(), 3000, 900), -1);
  EXPECT_EQ(DateiBytes(Pfad()), fremd);
  EXPECT_FALSE(fs::exists(Sav()));
}

TEST_F(Rb6ResetTest, StoppedAfterAnyCallTheDataReadsAsBeforeOrAfter) {
  ASSERT_EQ(RB6_Ruecksetzen(Pfad(), 3000, 900), 0);
  const auto danach = Reihe(DateiBytes(Pfad()));
  // Each round lets `erlaubt` calls pass before the seam stops the run. The loop ends with the
  // first run that was not stopped.
  for (int erlaubt = 0;; ++erlaubt) {
    dir_.WriteFile("004711001.orvo", bytes_);
    // The backup is removed so that each round starts the way the first run did.
    fs::remove(Sav());
    bool gestoppt = false;
    {
      testing::StoppingSeam stopp(erlaubt);
      RB6_Ruecksetzen(Pfad(), 3000, 900);
      gestoppt = stopp.gestoppt();
    }
    const auto reihe = Reihe(DateiBytes(Pfad()));
    // Whatever call the run stopped after, the series must read either as before or as after a
    // full reset.
    EXPECT_TRUE(reihe == Reihe(bytes_) || reihe == danach) << "stopped after " << erlaubt;
    if (!gestoppt) break;
  }
}

}  // namespace
}  // namespace orvo
