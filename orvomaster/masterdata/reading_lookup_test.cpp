#include "orvomaster/masterdata/reading_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

// 01.01.2024 00:00 in the program's Tm.
constexpr int32_t T0 = 1704067200;

// The date of a Tm.
platform::vb::Variant DateOf(int32_t tm) { return platform::vb::Variant(TmToDateTage(tm)); }

// The date text of a Tm, as the panel passes it.
std::string DateText(int32_t tm) { return platform::vb::Format(DateOf(tm), "dd.mm.yyyy hh:nn:ss"); }

// Meter 3 (an M-Bus meter of tariff 7 in group 1: base tariff 7, unit kWh) whose counter file holds
// the readings 0, 5, 12.25 and 13.25 at T0, T0 + 900, T0 + 1800 and T0 + 2700.
class ReadingLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis(
        {"DELETE FROM tagrp", "DELETE FROM ta",
         "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif, BasisEinheit) "
         "VALUES (1, 'Strom', 7, 'kWh')",
         "INSERT INTO ta (TA_NR, TA_NAME, TA_GRPNR, TA_EINHEIT) VALUES (7, 'HT', 1, 'MWh')",
         "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, TARIFGRP, TARIF, MBIndex, STUFE, FAKTOR, "
         "IMPULSE, ZStellen) VALUES (3, 'M-Bus', 1, 1, 7, 7, 1, 1, 1, 6)"});
    ASSERT_EQ(RB6_CreateDatei(DBPath, 3, 7, 1, 0, 0, 0, 0), 0);
    file_ = RB6_DateiName(DBPath, 3, 7);
    RB6Header header;
    header.Kennung = {1, 1.0};
    header.Letzter = {T0 + 2700, 13.0};
    header.Kapazitaet = {100, 0};
    header.Erster = {T0, 0.0};
    ASSERT_EQ(RB6_HeaderSchreiben(file_, header), 0);
    const double readings[] = {0, 5, 12.25, 13.25};
    for (int i = 0; i < 4; ++i) RB6_WertSchreiben(file_, 10 + i, T0 + 900 * i, readings[i]);
  }

  // The monthly reading of the month before T0's: `reading` at the date `reading_date`
  // ("Null" for none).
  void Vk(double reading, const std::string& reading_date) {
    const int32_t month = MonatsIndex(DateOf(T0)) - 1;
    basis_.Basis({"INSERT INTO vk (lznr, Tarif, TmMon, z_standneu, AbleseDat) VALUES (3, 7, " +
                  std::to_string(month) + ", " + std::to_string(reading) + ", " + reading_date +
                  ")"});
  }
  // A date literal of the engine for a Tm.
  static std::string DateLiteral(int32_t tm) {
    return "'" + platform::vb::Format(DateOf(tm), "yyyy-mm-dd hh:nn:ss") + "'";
  }

  MeterBasis basis_;
  std::string file_;
};

TEST_F(ReadingLookupTest, TariffUnit) {
  uint8_t known = 7;
  uint8_t unknown = 9;
  EXPECT_EQ(platform::vb::CStr(ADO_GetTaEinheit(known)), "MWh");
  EXPECT_EQ(platform::vb::CStr(ADO_GetTaEinheit(unknown)), "");
}

// The reading at a time starts from the previous month's vk reading at its reading date (or,
// without one, at the first of the month) and adds the consumption up to the time, or takes
// off the consumption back to an earlier time; the register wraps at 10^ZStellen both ways.
TEST_F(ReadingLookupTest, ReadingAtATime) {
  struct Case {
    const char* what;
    double vk_reading;
    std::string vk_date;
    int32_t at;
    double reading;
    double consumption;
  };
  const Case cases[] = {
      {"forward from the reading date", 1000, DateLiteral(T0), T0 + 2700, 1013.25, 13.25},
      {"from the month's first day", 1000, "Null", T0 + 1800, 1012.25, 12.25},
      {"back to an earlier time", 1000, DateLiteral(T0 + 2700), T0 + 900, 991.75, 8.25},
      {"wrap past 10^6", 999995, DateLiteral(T0), T0 + 2700, 8.25, 13.25},
      {"wrap below 0", 5, DateLiteral(T0 + 2700), T0 + 900, 999996.75, 8.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    basis_.Basis({"DELETE FROM vk"});
    Vk(c.vk_reading, c.vk_date);
    double reading = -1;
    double consumption = -1;
    std::string unit;
    ASSERT_EQ(ADO_GetZStandZumDatum(3, DateText(c.at), reading, unit, consumption), 0)
        << LetzterFehler;
    EXPECT_NEAR(reading, c.reading, 1e-9);
    EXPECT_NEAR(consumption, c.consumption, 1e-9);
    EXPECT_EQ(unit, "kWh");
  }
}

TEST_F(ReadingLookupTest, FailuresSayWhy) {
  double reading = -1;
  double consumption = 0;
  std::string unit;
  EXPECT_EQ(ADO_GetZStandZumDatum(3, "kein Datum", reading, unit, consumption), -1);
  EXPECT_EQ(reading, 0);

  EXPECT_EQ(ADO_GetZStandZumDatum(99, DateText(T0 + 900), reading, unit, consumption), -2);
  EXPECT_EQ(LetzterFehler, "Fehler Zaehlerdaten laden");

  // Only the month's own vk row: the lookup needs the month before.
  const int32_t month = MonatsIndex(DateOf(T0));
  basis_.Basis({"INSERT INTO vk (lznr, Tarif, TmMon, z_standneu) VALUES (3, 7, " +
                std::to_string(month) + ", 1000)"});
  reading = -1;
  EXPECT_EQ(ADO_GetZStandZumDatum(3, DateText(T0 + 900), reading, unit, consumption), -3);
  EXPECT_EQ(LetzterFehler, "Kein Zählerstand in der vk Tabelle");
  EXPECT_EQ(reading, 0);

  // A counter file whose header cannot be read gives no reading.
  Vk(1000, DateLiteral(T0));
  RB6Header broken;
  broken.Kennung = {1, 1.0};
  broken.Parameter2 = {0, -1.0};
  ASSERT_EQ(RB6_HeaderSchreiben(file_, broken), 0);
  reading = -1;
  EXPECT_EQ(ADO_GetZStandZumDatum(3, DateText(T0 + 900), reading, unit, consumption), -3);
  EXPECT_EQ(reading, 0);
  EXPECT_NE(LetzterFehler, "");
}

}  // namespace
}  // namespace orvo
