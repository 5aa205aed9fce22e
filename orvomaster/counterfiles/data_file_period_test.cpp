/*
 * Checks the period codes against a table, and checks that each kind of file, chosen by its name,
 * yields its newest and oldest Tm or its dates.
 */
#include "orvomaster/counterfiles/data_file_period.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
using testing::FixtureBytes;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

TEST(ZeitraumVergleichenTest, CodesForTheAskedPeriod) {
  struct Fall {
    int32_t von, bis, erster, letzter, code;
  };
  // Example: 1000..2100 against 1000..2000 begins at the first Tm and ends after it, so 3;
  // 500..1000 only touches erster, so 4.
  for (const Fall& f : {Fall{1200, 1800, 1000, 2000, 0}, Fall{900, 2100, 1000, 2000, 1},
                        Fall{900, 1500, 1000, 2000, 2}, Fall{1500, 2100, 1000, 2000, 3},
                        Fall{1000, 2100, 1000, 2000, 3}, Fall{2100, 2200, 1000, 2000, 4},
                        Fall{500, 1000, 1000, 2000, 4}, Fall{1500, 1500, 1000, 2000, -1},
                        Fall{1000, 1500, 2000, 2000, -2}, Fall{-5, 1500, 1000, 2000, 2}}) {
    // These are copies, since RB_ZeitraumVergleichen clamps its arguments in place.
    int32_t von = f.von, bis = f.bis, erster = f.erster, letzter = f.letzter;
    EXPECT_EQ(RB_ZeitraumVergleichen(von, bis, erster, letzter), f.code)
        << f.von << ".." << f.bis << " in " << f.erster << ".." << f.letzter;
  }
}

class DataFilePeriodTest : public ::testing::Test {
 protected:
  // LetzterFehler and the other shared state are reset around each test.
  void SetUp() override { ResetFoundationState(); }
  void TearDown() override { ResetFoundationState(); }
  platform::fs::TempFolder dir_;
};

TEST_F(DataFilePeriodTest, EachKindOfFileGivesItsPeriod) {
  Header15p header;
  int32_t neu = 0, alt = 0;
  // The name holds "15p", so the 15-minute reader is used.
  dir_.WriteFile("z03a015p.dat", FixtureBytes("00004711.15p"));
  EXPECT_EQ(RB_HeaderLesen(dir_ / "z03a015p.dat", header, neu, alt), 0);
  EXPECT_EQ(neu, T0 + 3600);
  EXPECT_EQ(alt, T0 + 900);

  // An interval file of 48 hours ending 02.01.2024 00:00.
  std::string intervall = FixtureBytes("p15_60min_2tage.dat");
  Header15p h = testing::KopfAus(intervall);
  // The newest time is rewritten into the header, so the oldest follows 47 hours back for 48
  // hourly values.
  NeuesteZeitSetzen(h, TmOf(2024, 1, 2));
  testing::KopfSetzen(intervall, h);
  dir_.WriteFile("z03a0060.dat", intervall);
  EXPECT_EQ(RB_HeaderLesen(dir_ / "z03a0060.dat", header, neu, alt), 0);
  EXPECT_EQ(neu, TmOf(2024, 1, 2));
  EXPECT_EQ(alt, TmOf(2023, 12, 31, 1));

  std::string rb6 = FixtureBytes("rb6_neu_1block.orvo");
  // Two records are set out of position order: record 10 holds T0 and record 2 holds T0 + 900.
  testing::SatzSetzen(rb6, 10, {T0, 1.0});
  testing::SatzSetzen(rb6, 2, {T0 + 900, 11.0});
  dir_.WriteFile("004711001.orvo", rb6);
  EXPECT_EQ(RB_HeaderLesen(dir_ / "004711001.orvo", header, neu, alt), 0);
  EXPECT_EQ(neu, T0 + 900);
  EXPECT_EQ(alt, T0);
}

TEST_F(DataFilePeriodTest, AnEmptyIntervalFileIsDeleted) {
  Header15p header;
  int32_t neu = 0, alt = 0;
  dir_.WriteFile("z03a0060.dat", "");
  EXPECT_EQ(RB_HeaderLesen(dir_ / "z03a0060.dat", header, neu, alt), -1);
  // The message carries the path as given, not the resolved one.
  EXPECT_EQ(LetzterFehler, "Datei nicht gefunden! " + dir_ / "z03a0060.dat");
  EXPECT_FALSE(fs::exists(dir_ / "z03a0060.dat"));
}

TEST_F(DataFilePeriodTest, FirstAndLastDates) {
  dir_.WriteFile("00004711.15p", FixtureBytes("00004711.15p"));
  platform::vb::VbDate von{}, bis{};
  EXPECT_EQ(RB_DateiVonBisDatum(dir_ / "00004711.15p", von, bis), 0);
  EXPECT_EQ(von, DateOf(2024, 1, 1, 0, 15));
  EXPECT_EQ(bis, DateOf(2024, 1, 1, 1, 0));
  // Both files are missing: the upper-case ending goes to the RB6 reader and gives -1, while any
  // other name goes to the 15-minute reader and gives -2.
  EXPECT_EQ(RB_DateiVonBisDatum(dir_ / "fehlt.ORVO", von, bis), -1);
  EXPECT_EQ(RB_DateiVonBisDatum(dir_ / "fehlt.15p", von, bis), -2);
}

}  // namespace
}  // namespace orvo
