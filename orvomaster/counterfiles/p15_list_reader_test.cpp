#include "orvomaster/counterfiles/p15_list_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "orvomaster/counterfiles/testing/counting_seam.h"
#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/text/text_file.h"

namespace orvo {
namespace {

// 01.01.2024 00:00; the fixture's samples end at T0 + 900 .. T0 + 3600.
constexpr int32_t T0 = 1704067200;

class P15ListReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    dir_.WriteFile("00004711.15p", testing::FixtureBytes("00004711.15p"));
    dir_.WriteFile("z03a015p.dat", testing::FixtureBytes("00004711.15p"));
  }
  void TearDown() override { ResetFoundationState(); }

  platform::fs::TempFolder dir_;
};

TEST_F(P15ListReaderTest, SumsThePeriodAndFindsTheLargestRate) {
  struct Fall {
    std::string name;
    double summe, rate;
  };
  // 250, 300 and 450: a meter's file holds hundredths, a station file whole units.
  for (const Fall& f : {Fall{"00004711.15p", 10, 18}, Fall{"z03a015p.dat", 1000, 1800}}) {
    int32_t start = T0 + 900, maxTm = 0;
    double summe = -1, rate = 0;
    EXPECT_EQ(RB_15pLesen(dir_ / f.name, start, T0 + 2700, summe, "", rate, maxTm), 3) << f.name;
    EXPECT_DOUBLE_EQ(summe, f.summe);
    EXPECT_DOUBLE_EQ(rate, f.rate);
    EXPECT_EQ(maxTm, T0 + 2700);
    EXPECT_EQ(start, T0 + 900);
  }
}

TEST_F(P15ListReaderTest, StartBeforeTheOldestSampleIsMovedToIt) {
  int32_t start = T0 - 86400, maxTm = 0;
  double summe = 0, rate = 0;
  EXPECT_EQ(RB_15pLesen(dir_ / "00004711.15p", start, T0 + 3600, summe, "", rate, maxTm), 4);
  EXPECT_EQ(start, T0 + 900);
  EXPECT_DOUBLE_EQ(summe, 11);
}

TEST_F(P15ListReaderTest, APeriodFromTheOldestSampleOfAFullRingCountsIt) {
  // A full ring of 960 slots written up to slot 900 (Back as the writer leaves it): ring
  // position p, counted from the slot after the newest, holds T0 + 900 p with the value p.
  Header15p kopf;
  kopf.AnzWerte = 960;
  kopf.PosNeu = 900;
  kopf.Back = BackNachSchreiben(kopf.PosNeu, kopf.AnzWerte);
  kopf.BytesProWert = 12;
  NeuesteZeitSetzen(kopf, T0 + 960 * 900);
  std::string bytes(64 + 960 * 12, '\0');
  testing::KopfSetzen(bytes, kopf);
  for (int32_t p = 1; p <= 960; ++p) {
    testing::SlotSetzen(bytes, (p + 900) % 960, T0 + 900 * p, 900, p);
  }
  dir_.WriteFile("z04a015p.dat", bytes);
  // From the oldest sample itself, or from before it (moved to it).
  for (int32_t von : {T0 + 900, T0}) {
    int32_t start = von, maxTm = 0;
    double summe = -1, rate = 0;
    EXPECT_EQ(RB_15pLesen(dir_ / "z04a015p.dat", start, T0 + 2700, summe, "", rate, maxTm), 3)
        << von - T0;
    EXPECT_DOUBLE_EQ(summe, 1 + 2 + 3) << von - T0;
    EXPECT_EQ(start, T0 + 900);
  }
}

TEST_F(P15ListReaderTest, PeriodsWithoutSamplesGiveTheirCodeAndZeroOutputs) {
  struct Fall {
    int32_t start, ende, code;
  };
  const Fall faelle[] = {{T0 + 2700, T0 + 1800, -5},
                         {T0 + 1800, T0 + 1800, -2},
                         {T0 + 7200, T0 + 9000, -3},
                         {T0 + 1000, T0 + 1700, -2}};
  for (const Fall& f : faelle) {
    int32_t start = f.start, maxTm = 7;
    double summe = 7, rate = 7;
    EXPECT_EQ(RB_15pLesen(dir_ / "00004711.15p", start, f.ende, summe, "", rate, maxTm), f.code)
        << f.start - T0 << " " << f.ende - T0;
    EXPECT_EQ(summe, 0);
    EXPECT_EQ(rate, 0);
    EXPECT_EQ(maxTm, 0);
  }
}

TEST_F(P15ListReaderTest, FilesThatAreNoSeriesAreRefusedUnopened) {
  dir_.WriteFile("00004711.dat", testing::FixtureBytes("00004711.15p"));
  testing::CountingSeam zaehler;
  int32_t start = T0, maxTm = 7;
  double summe = 7, rate = 7;
  EXPECT_EQ(RB_15pLesen(dir_ / "00004711.dat", start, T0 + 3600, summe, "", rate, maxTm), -1);
  EXPECT_EQ(zaehler.reads(), 0);
  EXPECT_EQ(summe, 7);
  EXPECT_EQ(rate, 0);
  // A missing file gives -1 too and stays missing.
  EXPECT_EQ(RB_15pLesen(dir_ / "00004712.15p", start, T0 + 3600, summe, "", rate, maxTm), -1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "00004712.15p"));
}

TEST_F(P15ListReaderTest, ZeroPeriodLengthCountsAsTheTimeSinceThePreviousSample) {
  // The 450 sample stamped 600 s after the one before, its length left 0: it counts but is no
  // full period, so the largest rate is the 300 one.
  std::string bytes = testing::FixtureBytes("00004711.15p");
  testing::SlotSetzen(bytes, 3, T0 + 2400, 0, 450);
  dir_.WriteFile("00004711.15p", bytes);
  int32_t start = T0 + 900, maxTm = 0;
  double summe = 0, rate = 0;
  EXPECT_EQ(RB_15pLesen(dir_ / "00004711.15p", start, T0 + 2700, summe, "", rate, maxTm), 3);
  EXPECT_DOUBLE_EQ(summe, 10);
  EXPECT_DOUBLE_EQ(rate, 12);
  EXPECT_EQ(maxTm, T0 + 1800);
}

// The last field is the time since the Tm read before; for the first sample that is the start.
TEST_F(P15ListReaderTest, TraceFileGetsOneLinePerSample) {
  int32_t start = T0 + 900, maxTm = 0;
  double summe = 0, rate = 0;
  const std::string spur = dir_ / "spur.txt";
  ASSERT_EQ(RB_15pLesen(dir_ / "00004711.15p", start, T0 + 1800, summe, "", rate, maxTm), 2);
  ASSERT_EQ(RB_15pLesen(dir_ / "00004711.15p", start, T0 + 1800, summe, spur, rate, maxTm), 2);
  EXPECT_EQ(testing::DateiBytes(spur),
            "1704068100;250;2,5;Mo  01.01.2024  00:15:00;1;0;\r\n"
            "1704069000;300;5,5;Mo  01.01.2024  00:30:00;2;900;\r\n");
}

TEST_F(P15ListReaderTest, StartOfAPeriodInALongRingTakesAFewDozenReads) {
  // A 2000-day ring, full: slot j holds the sample ending at base + 900 (j + 1).
  constexpr int32_t slots = 2000 * 96;
  constexpr int32_t base = 1500000000 / 900 * 900;
  Header15p header;
  header.AnzWerte = slots;
  header.PosNeu = slots - 1;
  header.Back = 0;
  header.BytesProWert = 12;
  header.TmNeu = base + 900 * slots;
  NeuesteZeitSetzen(header, header.TmNeu);
  std::string bytes(64 + static_cast<size_t>(slots) * 12, '\0');
  testing::KopfSetzen(bytes, header);
  for (int32_t j = 0; j < slots; ++j) testing::SlotSetzen(bytes, j, base + 900 * (j + 1), 900, 100);
  dir_.WriteFile("00004713.15p", bytes);

  testing::CountingSeam zaehler;
  int32_t start = base + 900 * 100000, maxTm = 0;
  double summe = 0, rate = 0;
  EXPECT_EQ(RB_15pLesen(dir_ / "00004713.15p", start, start + 900 * 3, summe, "", rate, maxTm), 4);
  EXPECT_DOUBLE_EQ(summe, 4);
  EXPECT_LT(zaehler.reads(), 60);
}

TEST_F(P15ListReaderTest, PeriodsAnywhereInAWrappedRingAreReadWhole) {
  // Three days of slots, the ring wrapped: the newest sample in slot 20, the oldest in 21.
  constexpr int32_t slots = 288;
  Header15p header;
  header.AnzWerte = slots;
  header.PosNeu = 20;
  header.Back = 21;
  header.BytesProWert = 12;
  header.TmNeu = T0 + 900 * slots;
  NeuesteZeitSetzen(header, header.TmNeu);
  std::string bytes(64 + slots * 12, '\0');
  testing::KopfSetzen(bytes, header);
  // Position p (1 = oldest) ends at T0 + 900 p and holds the value p.
  for (int32_t p = 1; p <= slots; ++p)
    testing::SlotSetzen(bytes, (p + 20) % slots, T0 + 900 * p, 900, p);
  dir_.WriteFile("00004714.15p", bytes);

  for (int32_t erste : {3, 50, 110, 150, 268, 285}) {
    int32_t start = T0 + 900 * erste, maxTm = 0;
    double summe = 0, rate = 0;
    const int32_t letzte = std::min(erste + 3, slots);
    EXPECT_EQ(RB_15pLesen(dir_ / "00004714.15p", start, T0 + 900 * letzte, summe, "", rate, maxTm),
              letzte - erste + 1)
        << erste;
    double erwartet = 0;
    for (int32_t p = erste; p <= letzte; ++p) erwartet += p / 100.0;
    EXPECT_DOUBLE_EQ(summe, erwartet) << erste;
    EXPECT_EQ(maxTm, T0 + 900 * letzte) << erste;
  }
}

}  // namespace
}  // namespace orvo
