#include "orvomaster/acquisition/collector_inputs.h"

#include <gtest/gtest.h>

#include "orvomaster/acquisition/testing/collector_basis.h"

namespace orvo {
namespace {

// The input reload of "O'Neil": meters on inputs 1 (stufe 0), 2 (factor 0, tariff 3 from the
// list), 3 (gas) and 140, and a counter file of meter 12.
class CollectorInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // lznr, EINGNR, STUFE, FAKTOR, TARIF, TARIFGRP, TARIFGRUPPE, TaGemessen
    Meter("11, 1, 0, 1, '2;', 2, Null, 0");
    Meter("12, 2, 1, 0, '3;x;', 2, 'Strom', 0");
    Meter("13, 3, 1, 1, '3;x;', 2, 'GAS', 4");
    Meter("14, 140, 1, 1, '2;', 2, Null, 0");
    CollectorBasis::CounterFile(12, 3, 3000, 7000, 88.25);

    record_.iername = "O'Neil";
    record_.KNOTENADR = "66";
    record_.AnzEing = 4;
    record_.Eing[1].lznr = 99;
    record_.Eing[1].Tarif = 7;
    record_.Speichermodell = 4;
  }
  void Meter(const std::string& values) {
    basis_.Basis(
        {"INSERT INTO Zaehler (LZNR, EINGNR, STUFE, FAKTOR, TARIF, TARIFGRP, "
         "TARIFGRUPPE, TaGemessen, ZQUELLE, ZNR, QuelmTyp, IMPULSE, OFFSET) VALUES (" +
         values + ", 'O''Neil', 'Z-1', 0, 1, 0)"});
  }

  CollectorBasis basis_;
  TolvTyp record_;
};

TEST_F(CollectorInputsTest, ReloadsTheInputsWithTheirCounterFileValues) {
  TolvTyp before = record_;
  EXPECT_EQ(ADO_Tolv_Zaehler_Laden(record_), 0);
  // Step 0: cleared, the fields the clearing leaves keep their values.
  EXPECT_EQ(record_.Eing[1].lznr, 0);
  EXPECT_EQ(record_.Eing[1].Tarif, 7);
  // Factor 0 stays; the counter file of the tariff is read.
  EXPECT_EQ(record_.Eing[2].lznr, 12);
  EXPECT_EQ(record_.Eing[2].Faktor, 0);
  EXPECT_EQ(record_.Eing[2].Tarif, 3);
  EXPECT_EQ(record_.Eing[2].TmVon, 3000);
  EXPECT_EQ(record_.Eing[2].PeakLastReadTm, 7000);
  EXPECT_EQ(record_.Eing[2].PeakLastReadZStand, 88.25);
  EXPECT_EQ(record_.Eing[3].Tarif, 4);  // gas: tagemessen wins
  // Input numbers above the full load's 124 are loaded.
  EXPECT_EQ(record_.Eing[140].lznr, 14);
  // Nothing else of the record changes.
  EXPECT_EQ(record_.Speichermodell, before.Speichermodell);
  EXPECT_EQ(record_.KNOTENADR, before.KNOTENADR);
}

TEST_F(CollectorInputsTest, AnInputNumberAbove150EndsTheLoad) {
  Meter("15, 151, 1, 1, '2;', 2, Null, 0");
  EXPECT_EQ(ADO_Tolv_Zaehler_Laden(record_), -3);
  EXPECT_NE(basis_.LogText().find("O'Neil Fehler ADO_Tolv_Zaehler_Laden "), std::string::npos);
}

TEST_F(CollectorInputsTest, AFailedQueryLogsTwoLines) {
  basis_.Basis({"DROP TABLE Zaehler"});
  EXPECT_EQ(ADO_Tolv_Zaehler_Laden(record_), -3);
  std::string log = basis_.LogText();
  EXPECT_NE(log.find("ADO_Tolv_Zaehler_Laden : "), std::string::npos);
  EXPECT_NE(log.find("SQL = : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
