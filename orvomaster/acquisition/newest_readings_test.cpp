/*
 * Checks ADO_Tolv_GetZaehlerMaxTm against a basis database holding meters of collectors T7 and T8.
 * Each input of T7 should get the newest and oldest reading time and the newest reading of its own
 * tariff, while inputs without readings and other collectors' meters stay unchanged. Other
 * Mandants, an input number out of range and a closed basis database give their own codes.
 */
#include "orvomaster/acquisition/newest_readings.h"

#include <gtest/gtest.h>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

// Meters 1 (input 3, readings under tariffs 1 and 2) and 2 (input 4, no readings) of "T7",
// and meter 3 of another collector.
class NewestReadingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.Basis({
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (1, 'T7', 3)",
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (2, 'T7', 4)",
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (3, 'T8', 5)",
        "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (1, 100, 10.5, 1)",
        "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (1, 300, 30.5, 1)",
        "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (1, 200, 20.5, 2)",
        "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (3, 900, 90, 1)",
    });
    // Only Mandant "1450" does the work; MandantNr is shared state and is set again in each test.
    MandantNr = "1450";
    record_.iername = "T7";
    // 44 marks input 4, whose meter 2 has no readings, so any change would show.
    record_.Eing[4].PeakLastReadTm = 44;
  }

  CollectorBasis basis_;
  TolvTyp record_;
};

TEST_F(NewestReadingsTest, InputsGetTheNewestAndOldestReadingsOfTheirOwnTariff) {
  struct Case {
    uint8_t tarif;
    int32_t newest, oldest;
    double reading;
  };
  // Tariff 1 holds two readings, tariff 2 one; tariff 3 none, so the input keeps its values.
  for (const Case& c : {Case{1, 300, 100, 30.5}, Case{2, 200, 200, 20.5}, Case{3, 7, 5, 1.5}}) {
    SCOPED_TRACE(c.tarif);
    // The input is reset before each case, so a value kept from the preset can be told from a
    // written one.
    record_.Eing[3].Tarif = c.tarif;
    record_.Eing[3].PeakLastReadTm = 7;
    record_.Eing[3].TmVon = 5;
    record_.Eing[3].PeakLastReadZStand = 1.5;
    EXPECT_EQ(ADO_Tolv_GetZaehlerMaxTm(record_), 0);
    EXPECT_EQ(record_.Eing[3].PeakLastReadTm, c.newest);
    EXPECT_EQ(record_.Eing[3].TmVon, c.oldest);
    EXPECT_EQ(record_.Eing[3].PeakLastReadZStand, c.reading);
  }
  EXPECT_EQ(record_.Eing[4].PeakLastReadTm, 44);  // no readings: unchanged
  // Meter 3 at input 5 belongs to T8, which the query for T7 does not select.
  EXPECT_EQ(record_.Eing[5].PeakLastReadTm, 0);   // another collector's meter
}

TEST_F(NewestReadingsTest, OtherMandantsClosedBasisAndFaults) {
  MandantNr = "005";
  // Another Mandant returns 0 at once, leaving input 3 untouched.
  EXPECT_EQ(ADO_Tolv_GetZaehlerMaxTm(record_), 0);
  EXPECT_EQ(record_.Eing[3].PeakLastReadTm, 0);

  MandantNr = "1450";
  // EINGNR 151 lies past the last input number, 150, so the work ends with -2 and a log line.
  basis_.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (4, 'T7', 151)",
                "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (4, 50, 1, 1)"});
  EXPECT_EQ(ADO_Tolv_GetZaehlerMaxTm(record_), -2);
  EXPECT_NE(basis_.LogText().find("Fehler in ADO_Tolv_GetZaehlerMaxTm : "), std::string::npos);

  adobasis.Close();
  TolvTyp untouched = record_;
  // With the basis closed the result is -1 before any input is touched.
  EXPECT_EQ(ADO_Tolv_GetZaehlerMaxTm(record_), -1);
  EXPECT_EQ(record_.Eing[3].PeakLastReadTm, untouched.Eing[3].PeakLastReadTm);
}

}  // namespace
}  // namespace orvo
