/*
 * Tests the tariff migrations on a fresh basis database that SeedTestDatabase opens into daoBasis.
 * Each test seeds rows with SQL text, runs one or more migrations and compares the rows read back
 * as "|"-joined text, and sometimes the log. Several tests run a migration twice to show that the
 * second run changes nothing. The failure tests check that the rows written inside one transaction
 * go away with it.
 */
#include "orvomaster/database/schema/tariff_migrations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "orvomaster/database/schema/basis_template.h"
#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "orvomaster/foundation/state.h"
#include "platform/text/codepage.h"

namespace orvo {
namespace {

using platform::db::dbInteger;
using platform::db::dbLong;
using platform::db::dbText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A basis database from the shipped template with the tariff columns of later layouts.
class TariffMigrationsTest : public ::testing::Test {
 protected:
  // db_ is constructed before SetUp runs, so daoBasis is already open when the template is created
  // into it. The ta and tagrp columns are added here because UpdateTaReihenfolge, UpdateGasTarife
  // and UpdateTaGrpBasisTarif write them without creating them.
  void SetUp() override {
    CreateBasisTemplate(daoBasis);
    AddColumns("ta", {{"TaBezKurz", dbText, 20}, {"Ta_Reihenfolge", dbInteger}});
    AddColumns("tagrp", {{"BasisTarif", dbLong}});
  }

  // Lets a test add the columns that a migration reads or writes but does not create itself.
  void AddColumns(const std::string& table, std::initializer_list<SeedTestDatabase::Column> cols) {
    db_.AddColumns(table, cols);
  }
  // Seeds go through SQL text; every value in them is a literal of the test.
  void Run(const std::string& sql) { daoBasis.Execute(sql); }

  SeedTestDatabase db_;
};

TEST_F(TariffMigrationsTest, UnitsFollowTheNameRulesOnlyWhenMessDauerIsNew) {
  // Each name tests one rule. "Heizöl" and "WASSER" miss the case-sensitive rules "Öl" and
  // "Wasser". "Fernwärme" matches only through its second word, and "Druckluft" through "luft".
  // "Stromzähler" matches the upper-cased STROM rule. "Gas und Wärme" matches Gas and then Wärme,
  // and the later kWh wins.
  const char* names[] = {"Heizöl",      "WASSER",        "Abwasser", "Fernwärme",
                         "Stromzähler", "Gas und Wärme", "System",   "Druckluft"};
  int nr = 1;
  for (const char* name : names) {
    Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (" + std::to_string(nr++) + ", '" + name +
        "')");
  }
  UpdateTaGrpEinheiten();
  EXPECT_THAT(
      db_.Rows("SELECT TAGRP_NAME, BasisEinheit, MessBasis, MessDauer FROM tagrp"
               " ORDER BY TAGRP_NR"),
      ElementsAre("Heizöl|<Null>|<Null>|<Null>", "WASSER|<Null>|<Null>|<Null>",
                  "Abwasser|m3|3600|900", "Fernwärme|kWh|3600|900", "Stromzähler|kWh|3600|900",
                  "Gas und Wärme|kWh|3600|900", "System|St|900|900", "Druckluft|m3|3600|900"));

  // MessDauer exists now: nothing is filled in again.
  Run("UPDATE tagrp SET BasisEinheit = Null, MessDauer = Null");
  // MessDauer exists now, so DDL_AddFieldDAO returns non-zero and the migration returns before
  // touching any row.
  UpdateTaGrpEinheiten();
  EXPECT_THAT(db_.Rows("SELECT BasisEinheit, MessDauer FROM tagrp WHERE TAGRP_NR = 3"),
              ElementsAre("<Null>|<Null>"));
}

TEST_F(TariffMigrationsTest, ListUnitsUpperCaseTheNameAndTheLastRuleWins) {
  // UpdateTaGrpEinheitLst creates none of its three columns, so the test adds them.
  AddColumns("tagrp",
             {{"BasisEinheitLst", dbText, 10}, {"MessBasis", dbLong}, {"MessDauer", dbLong}});
  // "WÄRME" only matches if UCase also upper-cases the umlaut; the rule gives kW, 3600, 3600.
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (1, 'Wärme')");
  // "GAS DRUCK" matches GAS (m3/h) and then DRUCK, so the later bar wins.
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (2, 'Gas Druck')");
  // No rule matches "Sonstiges". Its Edit and Update change nothing, so the seeded MessBasis 7
  // stays.
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, MessBasis) VALUES (3, 'Sonstiges', 7)");
  UpdateTaGrpEinheitLst();
  EXPECT_THAT(db_.Rows("SELECT BasisEinheitLst, MessBasis, MessDauer FROM tagrp ORDER BY TAGRP_NR"),
              ElementsAre("kW|3600|3600", "bar|3600|3600", "<Null>|7|<Null>"));
}

TEST_F(TariffMigrationsTest, DisplayOrderAndBaseTariffs) {
  // There is no tariff 4, so UpdateTaReihenfolge skips it. Tariff 12 lies outside 1 to 5 and keeps
  // Null.
  for (int nr : {1, 2, 3, 5}) {
    Run("INSERT INTO ta (TA_NR, TA_GRPNR) VALUES (" + std::to_string(nr) + ", 2)");
  }
  Run("INSERT INTO ta (TA_NR, TA_GRPNR) VALUES (12, 4)");
  // Group 1 is seeded without any tariff to show that it takes 5 unconditionally.
  Run("INSERT INTO tagrp (TAGRP_NR) VALUES (1)");
  Run("INSERT INTO tagrp (TAGRP_NR, BasisTarif) VALUES (3, 9)");
  Run("INSERT INTO tagrp (TAGRP_NR) VALUES (4)");

  UpdateTaReihenfolge();
  EXPECT_THAT(db_.Rows("SELECT TA_NR, Ta_Reihenfolge FROM ta ORDER BY TA_NR"),
              ElementsAre("1|3", "2|4", "3|2", "5|1", "12|<Null>"));

  // Group 1 takes 5 without tariffs; group 3 has none and keeps 9; group 4 takes its first.
  UpdateTaGrpBasisTarif();
  EXPECT_THAT(db_.Rows("SELECT TAGRP_NR, BasisTarif FROM tagrp ORDER BY TAGRP_NR"),
              ElementsAre("1|5", "3|9", "4|12"));
}

// Meter 1 is now in group 2. Meter 2 has a Null group, so none of its vk rows can compare as
// different.
TEST_F(TariffMigrationsTest, ReadingsOfAFormerGroupAreDeletedAndCounted) {
  Run("INSERT INTO zaehler (LZNR, TARIFGRP) VALUES (1, 2)");
  Run("INSERT INTO zaehler (LZNR) VALUES (2)");
  // Only these two rows differ from their meter's group: 1 against 2. The Null tarif_grp row and
  // meter 2's row stay, so 2 is logged.
  Run("INSERT INTO vk (lznr, tarif_grp) VALUES (1, 1)");
  Run("INSERT INTO vk (lznr, tarif_grp) VALUES (1, 1)");
  Run("INSERT INTO vk (lznr, tarif_grp) VALUES (1, 2)");
  Run("INSERT INTO vk (lznr) VALUES (1)");
  Run("INSERT INTO vk (lznr, tarif_grp) VALUES (2, 5)");

  DeleteVkAlteTarifGrp();
  EXPECT_THAT(db_.Rows("SELECT lznr, tarif_grp FROM vk ORDER BY satznr"),
              ElementsAre("1|2", "1|<Null>", "2|5"));
  EXPECT_THAT(db_.folder().Log(), HasSubstr("DeleteVkAlteTarifGrp: 2 Zeilen"));
}

TEST_F(TariffMigrationsTest, TavkColumnsAreRenamedOnce) {
  // tavk is rebuilt with the old column names, with ma_monat as a plain Long key.
  daoBasis.TableDefs().Delete("tavk");
  db_.CreateTable("tavk", "ma_monat", {{"ma_jahr", dbInteger}, {"tarif", dbLong}}, false);
  Run("INSERT INTO tavk (ma_monat, ma_jahr, tarif) VALUES (3, 2020, 1)");
  UpdateTavkSpalten();
  // On the second run both renames fail because the columns are gone. The failures are caught,
  // which the empty log confirms.
  UpdateTavkSpalten();
  EXPECT_THAT(db_.Rows("SELECT monat, jahr, tarif FROM tavk"), ElementsAre("3|2020|1"));
  EXPECT_THAT(db_.folder().Log(), IsEmpty());
}

TEST_F(TariffMigrationsTest, MetersWithoutTariffListGetOne) {
  // Group 7 has a base tariff and group 8 has none. That decides meters 3 and 4.
  Run("INSERT INTO tagrp (TAGRP_NR, BasisTarif) VALUES (7, 12)");
  Run("INSERT INTO tagrp (TAGRP_NR) VALUES (8)");
  struct Meter {
    int lznr;
    int stufe;
    const char* tarifgrp;  // SQL literal
    const char* tarif;     // SQL literal
  };
  const Meter meters[] = {
      {1, 1, "2", "Null"},     // rows 3 and 1
      {2, 1, "1", "Null"},     // group 1
      {3, 1, "7", "Null"},     // base tariff 12
      {4, 1, "8", "Null"},     // group without base tariff: skipped
      {5, 1, "Null", "Null"},  // no group: skipped
      {6, 0, "1", "Null"},     // level 0: untouched
      {7, 1, "1", "''"},       // has a (empty) list: untouched
  };
  for (const Meter& m : meters) {
    Run("INSERT INTO zaehler (LZNR, STUFE, TARIFGRP, TARIF) VALUES (" + std::to_string(m.lznr) +
        ", " + std::to_string(m.stufe) + ", " + m.tarifgrp + ", " + m.tarif + ")");
  }
  // ListsFromRows orders zta ascending, so meter 1 gets "1;3;". Because its list came from its
  // rows, those rows are not rewritten.
  Run("INSERT INTO tazuordnung (zlznr, zta) VALUES (1, 3)");
  Run("INSERT INTO tazuordnung (zlznr, zta) VALUES (1, 1)");

  // Meter 2 gets four rows from "1;2;3;5;" and meter 3 gets one from "12;". Meters 6 and 7 fall
  // outside the query: STUFE is 0, or TARIF is not Null. Meter 7's empty string reads back as
  // nothing after "|".
  UpdateZaehlerTarif();
  EXPECT_THAT(
      db_.Rows("SELECT LZNR, TARIF FROM zaehler ORDER BY LZNR"),
      ElementsAre("1|1;3;", "2|1;2;3;5;", "3|12;", "4|<Null>", "5|<Null>", "6|<Null>", "7|"));
  EXPECT_THAT(db_.Rows("SELECT zlznr, zta FROM tazuordnung ORDER BY zlznr, zta"),
              ElementsAre("1|1", "1|3", "2|1", "2|2", "2|3", "2|5", "3|12"));
  // The log is converted from Windows-1252 before matching, because the messages contain "ä".
  const std::string log = platform::text::Cp1252ToUtf8(db_.folder().Log());
  EXPECT_THAT(log, HasSubstr("Zähler 4 übersprungen"));
  EXPECT_THAT(log, HasSubstr("Zähler 5 übersprungen"));

  // A second run finds nothing to do.
  UpdateZaehlerTarif();
  // Meters 4 and 5 are read and skipped again. Every other meter now has a TARIF, so no row is
  // added.
  EXPECT_EQ(db_.Count("tazuordnung"), 7);
}

// TARIF too short for "1;2;3;5;": the rows written for the meter go with the failed update.
TEST_F(TariffMigrationsTest, AMeterWhoseListCannotBeStoredKeepsNoRows) {
  // The same columns that UpdateZaehlerTarif selects, but TARIF holds only 4 characters.
  // "1;2;3;5;" (8) cannot be stored, while "12;" (3) can.
  daoBasis.TableDefs().Delete("zaehler");
  db_.CreateTable("zaehler", "LZNR",
                  {{"STUFE", dbInteger},
                   {"TARIF", dbText, 4},
                   {"TARIFGRP", dbLong},
                   {"ZQUELLE", dbText, 50},
                   {"EINGNR", dbInteger}},
                  false);
  Run("INSERT INTO tagrp (TAGRP_NR, BasisTarif) VALUES (7, 12)");
  Run("INSERT INTO zaehler (LZNR, STUFE, TARIFGRP) VALUES (1, 1, 1)");
  Run("INSERT INTO zaehler (LZNR, STUFE, TARIFGRP) VALUES (2, 1, 7)");

  // Meter 1's Update fails inside its transaction, so its four tazuordnung rows are rolled back
  // too. Meter 2 is still processed afterwards.
  UpdateZaehlerTarif();
  EXPECT_THAT(db_.Rows("SELECT LZNR, TARIF FROM zaehler ORDER BY LZNR"),
              ElementsAre("1|<Null>", "2|12;"));
  EXPECT_THAT(db_.Rows("SELECT zlznr, zta FROM tazuordnung"), ElementsAre("2|12"));
  EXPECT_THAT(platform::text::Cp1252ToUtf8(db_.folder().Log()),
              HasSubstr("Fehler in UpdateZaehlerTarif : Zähler 1"));
}

TEST_F(TariffMigrationsTest, WriteTaZuordnungReplacesTheRowsOfOneMeter) {
  Run("INSERT INTO tazuordnung (zlznr, zta) VALUES (1, 4)");
  Run("INSERT INTO tazuordnung (zlznr, zta) VALUES (1, 5)");
  Run("INSERT INTO tazuordnung (zlznr, zta) VALUES (2, 4)");
  // Only meter 1's rows 4 and 5 are replaced; meter 2's row stays.
  WriteTaZuordnung(platform::vb::Variant(int32_t{1}), platform::vb::Variant("7"));
  EXPECT_THAT(db_.Rows("SELECT zlznr, zta FROM tazuordnung ORDER BY zlznr"),
              ElementsAre("1|7", "2|4"));
  // An empty list gives no field, so the meter's rows are only deleted.
  WriteTaZuordnung(platform::vb::Variant(int32_t{1}), platform::vb::Variant(""));
  EXPECT_THAT(db_.Rows("SELECT zlznr, zta FROM tazuordnung"), ElementsAre("2|4"));
  // "2;x;" gives two fields. "x" does not start with a number, so Val yields tariff 0.
  WriteTaZuordnung(platform::vb::Variant(int32_t{3}), platform::vb::Variant("2;x;"));
  EXPECT_THAT(db_.Rows("SELECT zta FROM tazuordnung WHERE zlznr = 3 ORDER BY zta"),
              ElementsAre("0", "2"));
}

TEST_F(TariffMigrationsTest, GasGroupGetsItsThreeTariffsOnceAndTheirNumbers) {
  AddColumns("tagrp", {{"TaNrNorm", dbLong}, {"TaNrBetr", dbLong}, {"TaNrkWh", dbLong}});
  // The Gas group starts with one tariff name, so the count is 1 and the migration runs. The
  // highest TA_NR is 10, from group 4, so the new tariffs get 11 and 12.
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (3, 'Gas')");
  Run("INSERT INTO ta (TA_NR, TA_GRPNR, TA_NAME) VALUES (9, 3, 'Gas')");
  Run("INSERT INTO ta (TA_NR, TA_GRPNR, TA_NAME) VALUES (10, 4, 'Wasser')");

  UpdateGasTarife();
  // Now the group holds three names, so the count of 3 makes this run return at once.
  UpdateGasTarife();
  EXPECT_THAT(
      db_.Rows("SELECT TA_NR, TA_GRPNR, TA_NAME, TA_BEZ, TA_EINHEIT, TaBezKurz,"
               " Ta_Reihenfolge FROM ta WHERE TA_GRPNR = 3 ORDER BY TA_NR"),
      ElementsAre("9|3|Gas kWh|Gas kWh|kWh|Gas|23", "11|3|Gas Betr. m3|Gas Betr. m3|Bm3|B m3|21",
                  "12|3|Gas Norm m3|Gas Norm m3|Nm3|N m3|22"));

  // The upper-cased designations give "GAS NORM M3" (12), "GAS BETR. M3" (11) and "GAS KWH" (9).
  UpdateTaGrpGasTarifNr();
  EXPECT_THAT(db_.Rows("SELECT TaNrNorm, TaNrBetr, TaNrkWh FROM tagrp"), ElementsAre("12|11|9"));
}

TEST_F(TariffMigrationsTest, GasTariffsChangeTogetherOrNotAtAll) {
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (3, 'Gas')");
  Run("INSERT INTO ta (TA_NR, TA_GRPNR, TA_NAME) VALUES (9, 3, 'Gas')");
  // The last added tariff cannot be stored: its designation is taken in another group.
  Run("CREATE UNIQUE INDEX TaBezEinmal ON ta (TA_BEZ)");
  // Tariff 10 already holds "Gas Norm m3", so the second added tariff breaks the unique index. The
  // rename of 9 and the addition of 11 are then rolled back with it.
  Run("INSERT INTO ta (TA_NR, TA_GRPNR, TA_NAME, TA_BEZ) VALUES (10, 4, 'Alt', 'Gas Norm m3')");
  const std::string groupRows =
      "SELECT TA_NR, TA_NAME, TA_BEZ FROM ta WHERE TA_GRPNR = 3 ORDER BY TA_NR";

  // UpdateGasTarife traps nothing, so the error reaches the test.
  EXPECT_THROW(UpdateGasTarife(), std::exception);
  EXPECT_THAT(db_.Rows(groupRows), ElementsAre("9|Gas|<Null>"));

  // Once the obstacle is gone the next run gives the three tariffs, each once.
  Run("DELETE FROM ta WHERE TA_NR = 10");
  UpdateGasTarife();
  EXPECT_THAT(db_.Rows(groupRows), ElementsAre("9|Gas kWh|Gas kWh", "10|Gas Betr. m3|Gas Betr. m3",
                                               "11|Gas Norm m3|Gas Norm m3"));
}

TEST_F(TariffMigrationsTest, WithoutAGasGroupNoTariffIsAdded) {
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (0, 'Strom')");
  Run("INSERT INTO ta (TA_NR, TA_GRPNR, TA_NAME) VALUES (1, 0, 'HT')");
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (3, 'Gas')");  // a gas group, no tariff
  // The inner join finds no tariff for group 3, so the count stays 0 and the migration returns
  // without writing.
  UpdateGasTarife();
  EXPECT_THAT(db_.Rows("SELECT TA_NR, TA_GRPNR, TA_NAME FROM ta"), ElementsAre("1|0|HT"));
}

}  // namespace
}  // namespace orvo
