#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_data_source.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/masterdata/meter_load_dao.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/vb/vb_date.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// Tariff groups 1 (Strom, base tariff 5), 2 (Gas, base tariff 1), 3 (Strom, base tariff 3),
// 4 (no base tariff); tariffs 1, 2, 3, 5 of group 1; the collector S0012 with its raw table.
class MeterLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatenPath = ".\\Daten\\";
    std::filesystem::create_directory("Daten");
    basis_.Basis({"DELETE FROM ta", "DELETE FROM tagrp", "DELETE FROM tazuordnung",
                  "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (1, 'Strom', 5)",
                  "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (2, 'Gas', 1)",
                  "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (3, 'Strom', 3)",
                  "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (4, 'ohne')",
                  "INSERT INTO IER (iernr, iername) VALUES (12, 'S0012')"});
    for (int nr : {1, 2, 3, 5}) {
      basis_.Basis({"INSERT INTO ta (TA_NR, TA_NAME, TA_GRPNR, Ta_Reihenfolge) VALUES (" +
                    std::to_string(nr) + ", 'T" + std::to_string(nr) + "', 1, " +
                    std::to_string(nr) + ")"});
    }
    basis_.Raw(
        {"CREATE TABLE S0012 (NR LONG, DateiNr LONG, SatzNr LONG, TM LONG, DT DATETIME, "
         "E001 LONG, E002 LONG, E003 LONG)",
         "INSERT INTO S0012 (DateiNr, TM, E001, E003) VALUES (1, 500, 9, 9)",
         "INSERT INTO S0012 (DateiNr, TM, E001, E003) VALUES (0, 1000, 0, 2147483647)",
         "INSERT INTO S0012 (DateiNr, TM, E001, E003) VALUES (0, 2000, 5, 0)",
         "INSERT INTO S0012 (DateiNr, TM, E001, E003) VALUES (0, 3000, 6, 7)"});
  }

  // A meter row: lznr, ZQUELLE, EINGNR, TARIFGRP, TARIFGRUPPE, TaGemessen, MBIndex, TARIF.
  void AddMeter(const std::string& values) {
    basis_.Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, TARIFGRP, TARIFGRUPPE, "
         "TaGemessen, MBIndex, TARIF, STUFE, FAKTOR, IMPULSE, ZStellen) VALUES (" +
         values + ", 1, 2, 10, 6)"});
  }
  void Assign(int lznr, int zta) {
    basis_.Basis({"INSERT INTO tazuordnung (zlznr, zta) VALUES (" + std::to_string(lznr) + ", " +
                  std::to_string(zta) + ")"});
  }

  // Loads through the ADO road or, with adobasis closed, the DAO road.
  int16_t Load(bool through_ado, int32_t lznr, ZaehlerTyp& meter) {
    if (through_ado) return ADO_ZaehlerGetDaten(adobasis, Variant(lznr), meter);
    platform::db::Connection closed;
    std::swap(closed, adobasis);
    const int16_t result = ZaehlerDatenLaden(daoBasis, Variant(lznr), meter);
    std::swap(closed, adobasis);
    return result;
  }

  static std::string Rb6(int32_t lznr, int32_t tariff) {
    return RB6_DateiName(DBPath, lznr, tariff);
  }

  MeterBasis basis_;
};

// The source-kind rules of both roads: where they agree and where they differ.
TEST_F(MeterLoadTest, SourceKindRulesOfBothRoads) {
  AddMeter("1, 'S0012', 3, 3, 'Strom', 0, Null, Null");
  AddMeter("2, 'S0012', 3, 3, 'Strom', 60, Null, Null");
  AddMeter("3, 'VIRTUELL', 1, 1, 'Strom', 2, 4, Null");
  AddMeter("4, 'M-Bus', 1, 3, 'Strom', 2, 7, Null");
  AddMeter("5, 'VBZ', 1, 3, 'Strom', 0, Null, Null");
  AddMeter("6, 'S0003', 1, 1, 'Strom', 2, Null, Null");  // tariffs 1;2;3;5;, base tariff 5
  AddMeter("7, 'Z2519', 1, 1, 'Strom', 2, Null, Null");  // tariffs 1;2;, base tariff 5
  AddMeter("8, 'CSV Import', 1, 2, 'Gas', 3, 2, Null");
  AddMeter("9, 'CSV Import', 1, 3, 'Strom', 0, 2, Null");
  AddMeter("10, 'xDx', 1, 2, 'Erdgas', 1, 2, '4;9;'");
  AddMeter("11, 'H12', 1, 3, 'Wasser', 2, 2, Null");
  AddMeter("12, 'OMS-1', 1, 3, 'Wasser', 2, 6, Null");
  AddMeter("13, 'Tastatur', 1, 3, 'Wasser', 2, 6, Null");
  AddMeter("14, 'm-bus', 1, 3, 'Wasser', 2, 6, Null");  // letter case counts: no rule
  AddMeter("15, 'Ausgebaut', 1, 4, 'Wasser', 2, 6, Null");
  AddMeter("16, Null, 1, 4, 'Wasser', 2, 6, Null");
  for (int nr : {1, 2, 3, 5}) Assign(6, nr);
  for (int nr : {1, 2}) Assign(7, nr);
  Assign(5, 3);

  struct Expect {
    int32_t station, input, ta_nr, measured;
    std::string file;
  };
  struct Case {
    int32_t lznr;
    Expect ado, dao;
  };
  const std::string s12 = DatenPath + "S0012\\z03a015p.dat";
  const std::vector<Case> cases = {
      {1, {12, 3, 0, 0, s12}, {12, 3, 0, 0, s12}},
      {2,
       {12, 3, 0, 60, DatenPath + "S0012\\z03a0060.dat"},
       {12, 3, 0, 60, DatenPath + "S0012\\z03a0060.dat"}},
      {3, {-1, 3, 0, 2, DBPath + "00000003.15p"}, {-1, 3, 4, 2, DBPath + "00000003.15p"}},
      {4, {-2, 4, 7, 7, Rb6(4, 7)}, {-2, 4, 7, 7, Rb6(4, 7)}},
      {5, {-2, 5, 3, 0, Rb6(5, 0)}, {-2, 5, 3, 0, Rb6(5, 0)}},
      // The collector of group 1 takes the base tariff as measured tariff (ADO only).
      {6,
       {3, 1, 0, 5, DatenPath + "S0003\\z01a0005.dat"},
       {3, 1, 0, 2, DatenPath + "S0003\\z01a0002.dat"}},
      // A central station: the first listed tariff (ADO), the base tariff (DAO).
      {7, {-2, 7, 1, 2, Rb6(7, 2)}, {-2, 7, 5, 2, Rb6(7, 2)}},
      {8, {-2, 8, 3, 3, Rb6(8, 3)}, {-2, 8, 3, 3, Rb6(8, 3)}},
      {9, {-2, 9, 3, 0, Rb6(9, 0)}, {-2, 9, 3, 3, Rb6(9, 3)}},
      // Gas with measured tariff 1: the first field of the column tarif (DAO only).
      {10, {-2, 10, 1, 1, Rb6(10, 1)}, {-2, 10, 4, 1, Rb6(10, 1)}},
      {11, {-2, 11, 3, 2, Rb6(11, 2)}, {-2, 11, 3, 2, Rb6(11, 2)}},
      {12, {-2, 12, 3, 2, Rb6(12, 2)}, {-2, 12, 3, 2, Rb6(12, 2)}},
      {13, {0, 0, 6, 2, Rb6(13, 2)}, {0, 0, 6, 2, ""}},
      {14, {0, 0, 6, 2, Rb6(14, 2)}, {0, 0, 6, 2, Rb6(14, 2)}},
      // A group without base tariff: the DAO road takes the measured tariff.
      {15, {-1, 15, 0, 2, DBPath + "00000015.15p"}, {-1, 15, 2, 2, DBPath + "00000015.15p"}},
      {16, {0, 0, 6, 2, Rb6(16, 2)}, {0, 0, 2, 2, Rb6(16, 2)}},
  };
  for (bool through_ado : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(through_ado ? "ADO " : "DAO ") + std::to_string(c.lznr));
      const Expect& e = through_ado ? c.ado : c.dao;
      ZaehlerTyp meter;
      ASSERT_EQ(Load(through_ado, c.lznr, meter), 0);
      EXPECT_EQ(meter.lznr, c.lznr);
      EXPECT_EQ(meter.DateiStation, e.station);
      EXPECT_EQ(meter.DateiEingang, e.input);
      EXPECT_EQ(meter.TaNr, e.ta_nr);
      EXPECT_EQ(meter.TaGemessen, e.measured);
      EXPECT_EQ(meter.DatenDatei, e.file);
    }
  }
}

// The ADO road replaces factors of 0 by 1 and register digits of 0 by 12; the DAO road keeps
// what is stored.
TEST_F(MeterLoadTest, ZeroFactorsPerRoad) {
  basis_.Basis(
      {"INSERT INTO Zaehler (LZNR, ZQUELLE, FAKTOR, IMPULSE, EinheitenFaktor, "
       "ZStellen, STUFE) VALUES (1, 'M-Bus', 0, 0, 0, 0, 1)"});
  ZaehlerTyp ado, dao;
  ASSERT_EQ(Load(true, 1, ado), 0);
  ASSERT_EQ(Load(false, 1, dao), 0);
  EXPECT_EQ(std::vector<double>({ado.faktor, ado.Impulse, ado.EinheitenFaktor}),
            std::vector<double>({1, 1, 1}));
  EXPECT_EQ(ado.ZStellen, 12);
  EXPECT_EQ(std::vector<double>({dao.faktor, dao.Impulse, dao.EinheitenFaktor}),
            std::vector<double>({0, 0, 0}));
  EXPECT_EQ(dao.ZStellen, 0);
}

// Whatever the record held before, a load gives what a load into a fresh record gives: a
// missing row, a closed connection and a meter of no rule carry nothing over.
TEST_F(MeterLoadTest, ALoadStartsFromAFreshRecord) {
  AddMeter("1, 'S0012', 3, 2, 'Gas', 2, Null, Null");
  AddMeter("2, 'm-bus', 1, 4, 'Wasser', 60, 6, Null");
  AddMeter("3, Null, 1, 4, 'Wasser', 0, 6, Null");
  Assign(1, 1);
  basis_.Basis(
      {"INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat, AusbauDat) VALUES "
       "(1, '01.01.2020', '01.01.2021')"});
  for (bool through_ado : {true, false}) {
    SCOPED_TRACE(through_ado ? "ADO" : "DAO");
    for (int32_t second : {2, 3}) {
      ZaehlerTyp fresh, reused;
      ASSERT_EQ(Load(through_ado, second, fresh), 0);
      ASSERT_EQ(Load(through_ado, 1, reused), 0);
      ASSERT_EQ(reused.DateiStation, 12);
      ASSERT_NE(reused.TmAusbau, 0);
      ASSERT_EQ(Load(through_ado, second, reused), 0);
      EXPECT_EQ(reused, fresh) << second;
      EXPECT_EQ(reused.TaListe, "");
    }
    ZaehlerTyp missing;
    ASSERT_EQ(Load(through_ado, 1, missing), 0);
    EXPECT_EQ(Load(through_ado, 99, missing), -1);
    EXPECT_EQ(missing, ZaehlerTyp{});
  }
  ZaehlerTyp closed;
  ASSERT_EQ(Load(true, 1, closed), 0);
  platform::db::Connection none;
  EXPECT_EQ(ADO_ZaehlerGetDaten(none, Variant(1), closed), -1);
  EXPECT_EQ(closed, ZaehlerTyp{});
  EXPECT_NE(basis_.LogText().find("Fehler ADO_ZaehlerGetDaten. adobasis nicht geöffnet!"),
            std::string::npos);
}

// A meter number reaches the query as a value.
TEST_F(MeterLoadTest, AMeterNumberTextIsNoSql) {
  AddMeter("1, 'M-Bus', 1, 1, 'Strom', 2, 7, Null");
  ZaehlerTyp meter;
  EXPECT_EQ(ADO_ZaehlerGetDaten(adobasis, Variant("0 OR 1=1"), meter), -1);
  EXPECT_EQ(meter.lznr, 0);
}

// The place assignment: the open row counts over older closed ones; without one and without
// data times the first raw-data time of the meter's input stands in.
TEST_F(MeterLoadTest, InstallationFromPlaceOrFirstRawData) {
  AddMeter("1, 'S0012', 3, 1, 'Strom', 2, Null, Null");
  AddMeter("2, 'S0012', 1, 1, 'Strom', 2, Null, Null");
  AddMeter("3, 'S0099', 1, 1, 'Strom', 2, Null, Null");  // no collector of that name
  basis_.Basis(
      {"INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat, AusbauDat) VALUES "
       "(2, '01.01.2018', '31.12.2019')",
       "INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat) VALUES (2, '01.01.2020')"});
  ZaehlerTyp meter;
  ASSERT_EQ(ADO_ZaehlerGetDaten(adobasis, Variant(1), meter), 0);
  EXPECT_EQ(meter.TmEinbau, 3000);  // E003: 2147483647 and 0 pass over, file 1 too
  ASSERT_EQ(ADO_ZaehlerGetDaten(adobasis, Variant(2), meter), 0);
  EXPECT_EQ(meter.TmEinbau,
            DateToTm(Variant(platform::vb::VbDate{platform::vb::SerialFromCivil(2020, 1, 1)})));
  EXPECT_EQ(meter.TmAusbau, 0);
  ASSERT_EQ(ADO_ZaehlerGetDaten(adobasis, Variant(3), meter), 0);
  EXPECT_EQ(meter.TmEinbau, 0);
}

// The storage models 8 (raw table) and 16 (readings table), and the RB6 file's times.
TEST_F(MeterLoadTest, DataSourceTimes) {
  AddMeter("1, 'S0012', 3, 3, 'Strom', 0, Null, Null");
  AddMeter("2, 'S1;DROP', 3, 1, 'Strom', 2, Null, Null");
  AddMeter("3, 'M-Bus', 1, 1, 'Strom', 2, 7, Null");
  RB6Header header;
  header.Kennung = {1, 1.0};
  header.Letzter = {5000, 10.0};
  header.Erster = {4000, 1.0};
  ASSERT_EQ(RB6_CreateDatei(DBPath, 3, 7, 1, 0, 0, 0, 0), 0);
  ASSERT_EQ(RB6_HeaderSchreiben(Rb6(3, 7), header), 0);
  // New 15-minute files: newest and oldest time are the creation time.
  AddMeter("4, 'VIRTUELL', 1, 1, 'Strom', 2, Null, Null");
  ASSERT_EQ(RB_15pDateiAnlegen(-1, 4, 0, 1699999200, 1, 0), Variant(0));
  ASSERT_EQ(RB_15pDateiAnlegen(12, 3, 0, 1700000100, 1, 0), Variant(0));
  for (bool through_ado : {true, false}) {
    SCOPED_TRACE(through_ado ? "ADO" : "DAO");
    ZaehlerTyp meter;
    FirmenSpMo = 1;
    ASSERT_EQ(Load(through_ado, 3, meter), 0);
    EXPECT_EQ(meter.DatenTmVon, 4000);
    EXPECT_EQ(meter.DatenTmBis, 5000);
    ASSERT_EQ(Load(through_ado, 4, meter), 0);
    EXPECT_EQ(meter.DatenTmVon, 1699999200);
    EXPECT_EQ(meter.DatenTmBis, 1699999200);
    ASSERT_EQ(Load(through_ado, 1, meter), 0);
    EXPECT_EQ(meter.DatenTmVon, 1700000100);
    EXPECT_EQ(meter.DatenTmBis, 1700000100);
    FirmenSpMo = 8;
    ASSERT_EQ(Load(through_ado, 1, meter), 0);
    EXPECT_EQ(meter.DatenDatei, "tbTolv");
    EXPECT_EQ(meter.DatenTmVon, 1000);
    EXPECT_EQ(meter.DatenTmBis, 3000);
    ASSERT_EQ(Load(through_ado, 2, meter), 0);  // no raw table name: no query
    EXPECT_EQ(meter.DatenTmVon, 0);
    FirmenSpMo = 16;  // the readings database is not configured
    EXPECT_EQ(Load(through_ado, 1, meter), through_ado ? 0 : -1);
    EXPECT_EQ(meter.DatenDatei, "tbZaehlerstaende");
    EXPECT_EQ(meter.DatenTmVon, 0);
    EXPECT_EQ(meter.DatenTmBis, 0);
  }
}

TEST_F(MeterLoadTest, VbzMetersOfMandant8150UseThePerMeterFile) {
  AddMeter("5, 'VBZ', 1, 3, 'Strom', 0, Null, Null");
  MandantNr = "8150";
  ZaehlerTyp meter;
  ASSERT_EQ(ADO_ZaehlerGetDaten(adobasis, Variant(5), meter), 0);
  EXPECT_EQ(meter.DatenDatei, DBPath + "00000005.15p");
}

TEST(BasisMinMaxPfadTest, EnsuresTheClosingBackslash) {
  EXPECT_EQ(BasisMinMaxPfad(Variant("C:\\DB")), "C:\\DB\\BasisMinMax.mdb");
  EXPECT_EQ(BasisMinMaxPfad(Variant("C:\\DB\\")), "C:\\DB\\BasisMinMax.mdb");
}

}  // namespace
}  // namespace orvo
