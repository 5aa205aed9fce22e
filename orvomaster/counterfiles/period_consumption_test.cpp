#include "orvomaster/counterfiles/period_consumption.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/testing/mandant_folder.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

// 01.01.2024 00:00. The RB6 fixture holds the readings 0, 5, 12.25 and 13.25 at T0, T0 + 900,
// T0 + 1800 and T0 + 2700; the 15-minute fixture the samples 250, 300, 450 and 100
// (hundredths) ending at T0 + 900 .. T0 + 3600.
constexpr int32_t T0 = 1704067200;

platform::vb::Variant Datum(int32_t tm) { return platform::vb::Variant(TmToDateTage(tm)); }

class PeriodConsumptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    testing::Mandant001(dir_);
    dir_.WriteFile("DB001/Z1/004711001.orvo", testing::FixtureBytes("rb6_zuwachs.orvo"));
    dir_.WriteFile("DB001/00004711.15p", testing::FixtureBytes("00004711.15p"));
    rb6_.lznr = 4711;
    rb6_.TaNr = 1;
    rb6_.DatenDatei = DBPath + "Z1\\004711001.orvo";
    rb6_.faktor = 1;
    rb6_.Impulse = 1;
    p15_ = rb6_;
    p15_.DatenDatei = DBPath + "00004711.15p";
  }
  void TearDown() override { ResetFoundationState(); }

  platform::fs::TempFolder dir_;
  ZaehlerTyp rb6_;
  ZaehlerTyp p15_;
};

TEST_F(PeriodConsumptionTest, Rb6FileGivesTheReadingDifferenceOfThePeriod) {
  struct Fall {
    int32_t von, bis;
    double faktor, impulse;
    double verbrauch;
  };
  const Fall faelle[] = {
      {T0, T0 + 2700, 1, 1, 13.25},
      {T0 + 900, T0 + 2700, 1, 1, 8.25},
      {T0 + 900, T0 + 1800, 1, 1, 7.25},
      {T0 + 900, T0 + 2700, 10, 4, 8.25 * 10 / 4},
      // A period reaching past the file is read within the file's range.
      {T0 - 86400, T0 + 86400, 1, 1, 13.25},
      // Inside one record, or after the last reading: no data, consumption 0.
      {T0 + 100, T0 + 200, 1, 1, 0},
      {T0 + 86400, T0 + 2 * 86400, 1, 1, 0},
      // No impulses: the scaling fails and the consumption stays 0.
      {T0, T0 + 2700, 1, 0, 0},
  };
  for (const Fall& f : faelle) {
    rb6_.faktor = f.faktor;
    rb6_.Impulse = f.impulse;
    LetzterFehler = "alt";
    EXPECT_DOUBLE_EQ(RB_VerbrauchslisteLaden(rb6_, Datum(f.von), Datum(f.bis)), f.verbrauch)
        << f.von - T0 << " " << f.bis - T0 << " " << f.impulse;
    EXPECT_EQ(LetzterFehler, "");
  }
}

TEST_F(PeriodConsumptionTest, UnreadableFilesFail) {
  // The data file itself is missing.
  ZaehlerTyp fehlt = rb6_;
  fehlt.DatenDatei = DBPath + "Z1\\004799001.orvo";
  EXPECT_EQ(RB_VerbrauchslisteLaden(fehlt, Datum(T0), Datum(T0 + 2700)), -1);

  // The tariff's file that the records come from is missing.
  ZaehlerTyp tarif2 = rb6_;
  tarif2.TaNr = 2;
  LetzterFehler = "";
  EXPECT_EQ(RB_VerbrauchslisteLaden(tarif2, Datum(T0), Datum(T0 + 2700)), -1);
  EXPECT_NE(LetzterFehler.find("RB6_WerteLesen : Lznr=4711 [rc=-1]"), std::string::npos);

  // A 15-minute series without any sample written.
  dir_.WriteFile("DB001/00004712.15p", testing::FixtureBytes("p15_1tag.15p"));
  ZaehlerTyp leer = p15_;
  leer.DatenDatei = DBPath + "00004712.15p";
  EXPECT_EQ(RB_VerbrauchslisteLaden(leer, Datum(T0), Datum(T0 + 2700)), -1);
}

TEST_F(PeriodConsumptionTest, GasMetersReadTheMeasuredTariff) {
  // Tariff 2 holds the same times with doubled readings.
  std::string bytes = testing::FixtureBytes("rb6_zuwachs.orvo");
  for (int64_t n = 10; n <= 13; ++n) {
    RB6Satz satz = testing::SatzAus(bytes, n);
    satz.Wert *= 2;
    testing::SatzSetzen(bytes, n, satz);
  }
  dir_.WriteFile("DB001/Z1/004711002.orvo", bytes);
  rb6_.TaGemessen = 2;
  EXPECT_DOUBLE_EQ(RB_VerbrauchslisteLaden(rb6_, Datum(T0), Datum(T0 + 2700)), 13.25);
  rb6_.tarifgruppe = "Erdgas";
  EXPECT_DOUBLE_EQ(RB_VerbrauchslisteLaden(rb6_, Datum(T0), Datum(T0 + 2700)), 26.5);
}

TEST_F(PeriodConsumptionTest, VbzMeterCountsSlotsWithoutReading) {
  // The last quarter hour of the period lies after the file's last reading: its slot holds
  // no reading and, for a VBZ meter, subtracts the reading before it.
  EXPECT_DOUBLE_EQ(RB_VerbrauchslisteLaden(rb6_, Datum(T0), Datum(T0 + 3600)), 13.25);
  rb6_.ZQuelle = "VBZ";
  EXPECT_DOUBLE_EQ(RB_VerbrauchslisteLaden(rb6_, Datum(T0), Datum(T0 + 3600)), 0);
}

TEST_F(PeriodConsumptionTest, QuarterHourFileSumsFrom450SecondsAfterTheFromDate) {
  struct Fall {
    int32_t von, bis;
    double verbrauch;
  };
  const Fall faelle[] = {
      {T0 + 900, T0 + 2700, 3 + 4.5},  // the samples ending at T0 + 1800 and T0 + 2700
      {T0 + 451, T0 + 2700, 3 + 4.5},  // T0 + 900 lies before from + 450
      {T0 + 450, T0 + 2700, 2.5 + 3 + 4.5},
      {T0, T0 + 3151, 2.5 + 3 + 4.5 + 1},
      {T0, T0 + 3150, 2.5 + 3 + 4.5},  // T0 + 3600 lies after to + 449
      // After the newest sample: 0, no failure.
      {T0 + 7200, T0 + 9000, 0},
  };
  for (const Fall& f : faelle) {
    EXPECT_DOUBLE_EQ(RB_VerbrauchslisteLaden(p15_, Datum(f.von), Datum(f.bis)), f.verbrauch)
        << f.von - T0 << " " << f.bis - T0;
  }
  p15_.Impulse = 2;
  EXPECT_DOUBLE_EQ(RB_VerbrauchslisteLaden(p15_, Datum(T0 + 900), Datum(T0 + 2700)), 3.75);
}

TEST_F(PeriodConsumptionTest, OtherFileKindsGiveZero) {
  dir_.WriteFile("DB001/z03a0060.dat", testing::FixtureBytes("p15_60min_2tage.dat"));
  ZaehlerTyp intervall = rb6_;
  intervall.DatenDatei = DBPath + "z03a0060.dat";
  EXPECT_EQ(RB_VerbrauchslisteLaden(intervall, Datum(T0), Datum(T0 + 2700)), 0);
}

}  // namespace
}  // namespace orvo
