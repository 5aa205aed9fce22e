#include "orvomaster/counterfiles/quarter_hour_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/testing/counting_seam.h"
#include "orvomaster/counterfiles/testing/mandant_folder.h"
#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

// 01.01.2024 00:00. 00004712.15p holds 999 at T0 and 250, 300, 450, 100 (hundredths) at
// T0 + 900 .. T0 + 3600; rb6_zuwachs.orvo the readings 0, 5, 12.25, 13.25 at T0 .. T0 + 2700.
constexpr int32_t T0 = 1704067200;

class QuarterHourValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    testing::Mandant001(dir_);
    dir_.WriteFile("00004712.15p", testing::FixtureBytes("00004712.15p"));
  }
  void TearDown() override { ResetFoundationState(); }

  // The series with slot `slot` changed.
  void Slot(int64_t slot, int32_t tm, int32_t wert) {
    std::string bytes = testing::DateiBytes(dir_ / "00004712.15p");
    testing::SlotSetzen(bytes, slot, tm, 900, wert);
    dir_.WriteFile("00004712.15p", bytes);
  }

  platform::fs::TempFolder dir_;
};

TEST_F(QuarterHourValuesTest, EachElementCollectsTheQuarterHourEndingThere) {
  struct Fall {
    double offset;
    std::vector<double> erwartet;
  };
  for (const Fall& f : {Fall{0, {0, 2.5, 3, 4.5, 1, 0}}, Fall{2, {0, 4.5, 5, 6.5, 3, 0}}}) {
    ZaehlerQuelle quelle;
    quelle.offset = f.offset;
    int32_t start = T0, ende = T0 + 3600;
    std::vector<double> werte(6, 0.0);
    EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / "00004712.15p", quelle, start, ende, werte), 0);
    EXPECT_EQ(werte, f.erwartet);
    EXPECT_EQ(start, T0 + 450);
    EXPECT_EQ(ende, T0 + 3600);  // the newest sample, before T0 + 3600 + 449
  }
}

TEST_F(QuarterHourValuesTest, ScalingAndDivisorFollowTheSource) {
  struct Fall {
    std::string name;
    int32_t iernr;
    double faktor, impulse, erwartet;
  };
  dir_.WriteFile("z03a015p.dat", testing::FixtureBytes("00004712.15p"));
  const Fall faelle[] = {
      {"00004712.15p", 12, 2, 4, 1.25},  // ".15p": hundredths
      {"z03a015p.dat", 12, 2, 4, 125},   // a station file: whole units
      {"z03a015p.dat", -1, 1, 1, 2.5},   // a virtual meter: hundredths
  };
  for (const Fall& f : faelle) {
    ZaehlerQuelle quelle{f.iernr, 3, f.impulse, f.faktor, 0};
    int32_t start = T0, ende = T0 + 900;
    std::vector<double> werte(3, 0.0);
    EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / f.name, quelle, start, ende, werte), 0) << f.name;
    EXPECT_DOUBLE_EQ(werte[1], f.erwartet) << f.name << " " << f.iernr;
  }
}

TEST_F(QuarterHourValuesTest, ASampleIsTakenFrom450SecondsAfterTheStart) {
  struct Fall {
    int32_t tm;
    std::vector<double> erwartet;
  };
  // From 00:00 to 00:07:30 the scan takes samples from 00:07:30 to 00:14:59.
  for (const Fall& f : {Fall{T0 + 450, {0, 2.5}}, Fall{T0 + 449, {0, 0}}}) {
    Slot(1, f.tm, 250);
    ZaehlerQuelle quelle;
    int32_t start = T0, ende = T0 + 450;
    std::vector<double> werte(2, 0.0);
    EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / "00004712.15p", quelle, start, ende, werte), 0);
    EXPECT_EQ(werte, f.erwartet) << f.tm - T0;
  }
}

TEST_F(QuarterHourValuesTest, PeriodsOutsideTheSeriesOrWithoutSamples) {
  struct Fall {
    int32_t start, ende, code;
  };
  const Fall faelle[] = {
      {T0 + 3600 + 451, T0 + 7200, -2},  // after the newest sample (by more than half)
      {T0 - 451, T0 + 900, -2},          // shifted start still before the oldest sample
      {T0 - 450, T0 + 900, 0},
  };
  for (const Fall& f : faelle) {
    ZaehlerQuelle quelle;
    int32_t start = f.start, ende = f.ende;
    std::vector<double> werte(8, 0.0);
    EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / "00004712.15p", quelle, start, ende, werte), f.code)
        << f.start - T0;
  }
  ZaehlerQuelle quelle;
  int32_t start = T0, ende = T0 + 900;
  std::vector<double> werte(2, 0.0);
  EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / "fehlt.15p", quelle, start, ende, werte), -1);
  quelle.impulse = 0;  // a division by zero fails the scan
  EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / "00004712.15p", quelle, start, ende, werte), -2);
  EXPECT_FALSE(LetzterFehler.empty());
}

// A full ring of `tage` days, slot j holding T0 + j x 900 and the value j; PosNeu the last slot.
std::string VollerRing(int32_t tage) {
  Header15p kopf;
  kopf.AnzWerte = tage * 96;
  kopf.PosNeu = kopf.AnzWerte - 1;
  kopf.Back = 0;
  kopf.BytesProWert = 12;
  kopf.TmNeu = T0 + (kopf.AnzWerte - 1) * 900;
  NeuesteZeitSetzen(kopf, kopf.TmNeu);
  std::string bytes(64 + static_cast<size_t>(kopf.AnzWerte) * 12, '\0');
  testing::KopfSetzen(bytes, kopf);
  for (int32_t j = 0; j < kopf.AnzWerte; ++j) testing::SlotSetzen(bytes, j, T0 + j * 900, 900, j);
  return bytes;
}

TEST_F(QuarterHourValuesTest, TheStartOfAPeriodInA2000DayRingTakesFewReads) {
  dir_.WriteFile("z01a015p.dat", VollerRing(2000));
  const int32_t tag = 1000 * 86400;
  ZaehlerQuelle quelle;
  int32_t start = T0 + tag, ende = T0 + tag + 4 * 900;
  std::vector<double> werte(5, 0.0);
  testing::CountingSeam lesungen;
  EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / "z01a015p.dat", quelle, start, ende, werte), 0);
  EXPECT_EQ(werte, (std::vector<double>{0, 96001, 96002, 96003, 96004}));
  EXPECT_LT(lesungen.reads(), 60);
}

TEST_F(QuarterHourValuesTest, APeriodFromTheOldestSampleOfAFullRingCountsIt) {
  // A full ring of 960 slots written up to slot 900 (Back as the writer leaves it, so the
  // readers take the slot after the newest as the oldest): ring position p, counted from that
  // slot, holds T0 + 900 p with the value p; the oldest sample is T0 + 900 with 1.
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
  dir_.WriteFile("z03a015p.dat", bytes);
  // The earliest start the shifted window allows: the oldest sample, 450 s on.
  ZaehlerQuelle quelle;
  int32_t start = T0 + 450, ende = T0 + 450 + 3 * 900;
  std::vector<double> werte(5, 0.0);
  EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / "z03a015p.dat", quelle, start, ende, werte), 0);
  EXPECT_EQ(werte, (std::vector<double>{0, 1, 2, 3, 0}));
}

TEST_F(QuarterHourValuesTest, TheScanIsBoundedWhenNoSampleFallsIntoThePeriod) {
  // A logger whose clock stuck: slots 0 .. 199 are all stamped T0 + 100, before the shifted
  // start, and the newest slot 200 a day later. A long period reads on to the newest slot with
  // nothing added; one of under ten quarter hours gives up after 101 reads.
  Header15p kopf;
  kopf.AnzWerte = 960;
  kopf.PosNeu = 200;
  kopf.Back = 0;
  kopf.BytesProWert = 12;
  std::string bytes(64 + 960 * 12, '\0');
  testing::KopfSetzen(bytes, kopf);
  for (int32_t j = 0; j < 200; ++j) testing::SlotSetzen(bytes, j, T0 + 100, 900, 5);
  testing::SlotSetzen(bytes, 200, T0 + 86400, 900, 7);
  dir_.WriteFile("z02a015p.dat", bytes);
  struct Fall {
    int32_t ende, code, hoechstensLesungen;
  };
  for (const Fall& f : {Fall{T0 + 20 * 900, 0, 300}, Fall{T0 + 5 * 900, -8, 130}}) {
    ZaehlerQuelle quelle;
    int32_t start = T0, ende = f.ende;
    std::vector<double> werte(30, 0.0);
    testing::CountingSeam lesungen;
    EXPECT_EQ(RB_15MinWerteAusSerie(dir_ / "z02a015p.dat", quelle, start, ende, werte), f.code);
    EXPECT_EQ(werte, std::vector<double>(30, 0.0));
    EXPECT_LT(lesungen.reads(), f.hoechstensLesungen);
  }
}

// The RB6 road: consumption per quarter hour from the readings of the counter file.
class Rb6QuarterHoursTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    testing::Mandant001(dir_);
    dir_.WriteFile("DB001/Z1/004711001.orvo", testing::FixtureBytes("rb6_zuwachs.orvo"));
    zaehler_.lznr = 4711;
    zaehler_.TaGemessen = 1;
    zaehler_.DatenDatei = DBPath + "Z1\\004711001.orvo";
    zaehler_.faktor = 1;
    zaehler_.Impulse = 1;
    zaehler_.DatenTmVon = T0;
    zaehler_.DatenTmBis = T0 + 2700;
  }
  void TearDown() override { ResetFoundationState(); }

  platform::fs::TempFolder dir_;
  ZaehlerTyp zaehler_;
};

TEST_F(Rb6QuarterHoursTest, ReadingDifferencesScaledPerQuarterHour) {
  struct Fall {
    double divisor, offset;
    std::vector<double> erwartet;
  };
  const Fall faelle[] = {
      {1, 0, {0, 5, 7.25, 1, 0}},
      {100, 0, {0, 0.05, 0.0725, 0.01, 0}},
      {1, 2, {0, 7, 9.25, 3, 0}},
  };
  for (const Fall& f : faelle) {
    zaehler_.Offset = f.offset;
    std::vector<double> werte(5, 0.0);
    EXPECT_EQ(RB6_ViertelstundenAusZaehler(zaehler_, f.divisor, T0, T0 + 2700, werte), 0);
    ASSERT_EQ(werte.size(), f.erwartet.size());
    for (size_t i = 0; i < werte.size(); ++i) {
      EXPECT_NEAR(werte[i], f.erwartet[i], 1e-12) << i << " divisor " << f.divisor;
    }
  }
}

TEST_F(Rb6QuarterHoursTest, AFallingReadingClearsItsQuarterHour) {
  std::string bytes = testing::DateiBytes(dir_ / "DB001/Z1/004711001.orvo");
  testing::SatzSetzen(bytes, 12, {T0 + 1800, 3});  // 5 -> 3 -> 13.25
  dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  std::vector<double> werte(5, 9.0);
  EXPECT_EQ(RB6_ViertelstundenAusZaehler(zaehler_, 1, T0, T0 + 2700, werte), 0);
  EXPECT_EQ(werte[2], 0);
  EXPECT_DOUBLE_EQ(werte[3], 9 + 10.25);
}

TEST_F(Rb6QuarterHoursTest, FailuresGiveTheirCodes) {
  std::vector<double> werte(5, 0.0);
  // A period outside the meter's data: -99 with its text and three log lines.
  EXPECT_EQ(RB6_ViertelstundenAusZaehler(zaehler_, 1, T0 + 86400, T0 + 90000, werte), -99);
  EXPECT_EQ(LetzterFehler, "Für den benötigten Zeitraum sind keine Daten vorhanden");
  // A quarter hour beyond the array.
  std::vector<double> kurz(2, 0.0);
  EXPECT_EQ(RB6_ViertelstundenAusZaehler(zaehler_, 1, T0, T0 + 2700, kurz), -10);
  zaehler_.DatenDatei = DBPath + "Z1\\000001001.orvo";
  EXPECT_EQ(RB6_ViertelstundenAusZaehler(zaehler_, 1, T0, T0 + 2700, werte), -2);
}

}  // namespace
}  // namespace orvo
