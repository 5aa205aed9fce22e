/*
 * Tests that ADO_Quelm_AusgaengeLadenAusDB resets all output entries, then fills them field by
 * field from the station's Ausgaenge rows. The cases cover Null columns, an out-of-range Nr, a
 * value too large for a byte, duplicate Nr rows, other stations' rows and a failed query. A
 * CollectorBasis supplies the basis database that the function reads.
 */
#include "orvomaster/acquisition/station_outputs.h"

#include <gtest/gtest.h>

#include "orvomaster/acquisition/testing/collector_basis.h"

namespace orvo {
namespace {

// One station (LBraskNr 1) has six rows covering the cases, and a row of station 2 must be
// ignored.
TEST(StationOutputsTest, RowsFillTheirOutputsFieldByField) {
  CollectorBasis basis;
  basis.Basis({
      "INSERT INTO Ausgaenge (LBraskNr, Nr, AusgName, MinAus, MaxAus, MinEin, Prio, PMax, Verz, "
      "FreigEing, MessEing, AusgTyp, AnalogVon, AnalogBis, VerkMitAnlEingNr, "
      "VerkOeffnungsZeitVorlauf, VerkOeffnungsZeitNachlauf, SchaltProgNr, VerkOr, VerkAND) "
      "VALUES (1, 1, 'Pumpe', 60, 900, 30, 2, 7.5, 5, 3, 4, 1, 0.5, 9.5, 6, 10, 20, 7, 8, 9)",
      "INSERT INTO Ausgaenge (LBraskNr, Nr, AusgName, MinAus, Prio) VALUES (1, 40, 'Weit', 1, 1)",
      "INSERT INTO Ausgaenge (LBraskNr, Nr, AusgName, MinAus, Prio) VALUES (1, 2, Null, Null, 4)",
      "INSERT INTO Ausgaenge (LBraskNr, Nr, SchaltProgNr, Prio) VALUES (1, 3, 300, 5)",
      "INSERT INTO Ausgaenge (LBraskNr, Nr, AusgName, Prio, Verz) VALUES (1, 4, 'Erst', 1, 11)",
      "INSERT INTO Ausgaenge (LBraskNr, Nr, AusgName, Prio, Verz) VALUES (1, 4, 'Zweit', Null, 12)",
      "INSERT INTO Ausgaenge (LBraskNr, Nr, AusgName) VALUES (2, 5, 'Fremd')",
  });
  TolvTyp record;
  record.iernr = 1;
  // These preset values must vanish, because entries 5 and 6 get no row of station 1.
  record.Ausg[5].AusgName = "vorher";
  record.Ausg[6].Prio = 9;

  // The six counted rows are Nr 1, 40, 2, 3 and 4 twice. The Nr 40 row and the station 2 row store
  // nothing.
  EXPECT_EQ(ADO_Quelm_AusgaengeLadenAusDB(record), 6);  // Nr 40 counted, not stored

  const TolvAusg& full = record.Ausg[1];
  EXPECT_EQ(full.AusgName, "Pumpe");
  EXPECT_EQ(full.MinAus, 60);
  EXPECT_EQ(full.MaxAus, 900);
  EXPECT_EQ(full.MinEin, 30);
  EXPECT_EQ(full.Prio, 2);
  EXPECT_EQ(full.PMax, 7.5);
  EXPECT_EQ(full.Verz, 5);
  EXPECT_EQ(full.FreigEing, 3);
  EXPECT_EQ(full.MessEing, 4);
  EXPECT_EQ(full.AusgTyp, 1);
  EXPECT_EQ(full.AnalogVon, 0.5);
  EXPECT_EQ(full.AnalogBis, 9.5);
  EXPECT_EQ(full.VerkMitAnlEingNr, 6);
  EXPECT_EQ(full.VerkOeffnungsZeitVorlauf, 10);
  EXPECT_EQ(full.VerkOeffnungsZeitNachlauf, 20);
  EXPECT_EQ(full.SchaltProgNr, 7);
  EXPECT_EQ(full.VerkOr, 8);
  EXPECT_EQ(full.VerkAND, 9);

  // Null columns keep the reset values, the other fields are set.
  EXPECT_EQ(record.Ausg[2].AusgName, "");
  // A Null MinAus keeps the reset 0, while Prio 4 of the same row is set.
  EXPECT_EQ(record.Ausg[2].MinAus, 0);
  EXPECT_EQ(record.Ausg[2].MessEing, -1);
  EXPECT_EQ(record.Ausg[2].Prio, 4);
  // A switching program beyond a byte stays 0.
  EXPECT_EQ(record.Ausg[3].SchaltProgNr, 0);
  EXPECT_EQ(record.Ausg[3].Prio, 5);
  // The later of two rows wins where it has a value.
  EXPECT_EQ(record.Ausg[4].AusgName, "Zweit");
  EXPECT_EQ(record.Ausg[4].Verz, 12);
  // The second Nr 4 row has a Null Prio, so the first row's 1 survives, while its Verz 12 replaces
  // 11.
  EXPECT_EQ(record.Ausg[4].Prio, 1);
  // Entries without a row are reset; rows of other stations are not read.
  EXPECT_EQ(record.Ausg[5].AusgName, "");
  EXPECT_EQ(record.Ausg[6].Prio, 0);
  // The last index, 32, is also reset even though no row names it.
  EXPECT_EQ(record.Ausg[32].FreigEing, -1);

  // A second load into a filled copy gives the same entries, because every call resets first.
  TolvTyp again = record;
  EXPECT_EQ(ADO_Quelm_AusgaengeLadenAusDB(again), 6);
  EXPECT_EQ(again.Ausg[4].AusgName, "Zweit");
  EXPECT_EQ(again.Ausg[4].Prio, 1);
}

TEST(StationOutputsTest, AFailedQueryGivesMinusTwoAndResetEntries) {
  CollectorBasis basis;
  // Dropping the table makes the query fail.
  basis.Basis({"DROP TABLE Ausgaenge"});
  TolvTyp record;
  record.iernr = 1;
  record.Ausg[0].AusgName = "vorher";
  EXPECT_EQ(ADO_Quelm_AusgaengeLadenAusDB(record), -2);
  // The reset happened before the failing query, so the preset name is gone.
  EXPECT_EQ(record.Ausg[0].AusgName, "");
  EXPECT_EQ(record.Ausg[0].MessEing, -1);
  EXPECT_NE(basis.LogText().find("FEHLER ADO_Quelm_AusgaengeLadenAusDB : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
