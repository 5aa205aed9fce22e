/*
 * Checks the data migrations against a basis database that SetUp builds from the shipped template,
 * adding first the columns the statements fill. Each test seeds a few rows with plain SQL, runs
 * the routines and compares the rows read back. Each row is a '|'-joined text with '<Null>' for
 * Null. One test checks that a failing or unknown statement stays silent: it returns false, leaves
 * LetzterFehler unchanged and writes no log line.
 */
#include "orvomaster/database/schema/data_migrations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "orvomaster/database/schema/basis_template.h"
#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using platform::db::dbBoolean;
using platform::db::dbByte;
using platform::db::dbDouble;
using platform::db::dbInteger;
using platform::db::dbLong;
using platform::db::dbText;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A basis database from the shipped template with the columns the migrations fill.
class DataMigrationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateBasisTemplate(daoBasis);
    // Added here because the statements write these columns; without one, Execute fails and
    // RunDataMigration returns false. Text columns carry their size as a third item.
    AddColumns("zaehler", {{"ZPrf", dbByte},
                           {"Anl", dbByte},
                           {"TaGemessen", dbLong},
                           {"TgAnfang", dbByte},
                           {"OMKorrZstand", dbDouble}});
    AddColumns("tagrp", {{"BasisEinheit", dbText, 6},
                         {"BasisEinheitLst", dbText, 10},
                         {"BasisTarif", dbLong},
                         {"Anl", dbByte}});
    AddColumns("ta", {{"Anl", dbByte}});
    AddColumns("vk", {{"AblTyp", dbByte}});
    AddColumns("IER", {{"PMaxStrom", dbInteger},
                       {"TempInnenEing", dbInteger},
                       {"TempAussenEing", dbInteger},
                       {"SchaltProgramme", dbByte}});
  }

  void AddColumns(const std::string& table, std::initializer_list<SeedTestDatabase::Column> cols) {
    db_.AddColumns(table, cols);
  }
  void Run(const std::string& sql) { daoBasis.Execute(sql); }

  // Supplies Rows, the helpers that add columns and make tables, and folder(), whose Log the tests
  // read.
  SeedTestDatabase db_;
};

// The statements that join tables or test lists of values, on a few rows each.
TEST_F(DataMigrationsTest, TariffGroupStatementsFillMetersAndTariffs) {
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (1, 'Strom', 5)");
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (2, 'Temperatur', 8)");
  Run("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisEinheit) VALUES (3, 'Druck', 'HPa')");
  Run("INSERT INTO ta (TA_NR, TA_GRPNR) VALUES (8, 2)");
  Run("INSERT INTO ta (TA_NR, TA_GRPNR) VALUES (5, 1)");
  Run("INSERT INTO zaehler (LZNR, STUFE, TARIFGRUPPE) VALUES (1, 0, 'Temperatur')");
  Run("INSERT INTO zaehler (LZNR, STUFE, TARIFGRUPPE, TARIFGRP) VALUES (2, 0, 'Strom', 3)");
  Run("INSERT INTO zaehler (LZNR, STUFE, TARIFGRP, TaGemessen) VALUES (3, 1, 1, 2)");
  Run("INSERT INTO zaehler (LZNR, STUFE, TARIFGRP) VALUES (4, 2, 2)");
  Run("INSERT INTO vk (lznr) VALUES (1)");
  Run("INSERT INTO vk (lznr, AblTyp) VALUES (1, 3)");

  // Ascending order matters. D4 fills meter 1's group before D17 copies Anl by group, and D14
  // resets tagrp.Anl before D15 sets it and D16 and D17 copy it.
  for (int number : {3, 4, 13, 14, 15, 16, 17, 18, 24}) {
    EXPECT_TRUE(RunDataMigration(number)) << "D" << number;
  }
  // Traced: D13 gives Temperatur °C in both columns. D14 sets every Anl to 0 and D15 sets it to 1
  // for °C and HPa, so groups 2 and 3 get 1 and Strom keeps 0.
  EXPECT_THAT(db_.Rows("SELECT TAGRP_NR, BasisEinheit, BasisEinheitLst, Anl FROM tagrp"
                       " ORDER BY TAGRP_NR"),
              ElementsAre("1|<Null>|<Null>|0", "2|°C|°C|1", "3|HPa|<Null>|1"));
  // D16 copies Anl by group: tariff 8 is in group 2 and gets 1, tariff 5 is in group 1 and gets 0.
  EXPECT_THAT(db_.Rows("SELECT TA_NR, Anl FROM ta ORDER BY TA_NR"), ElementsAre("5|0", "8|1"));
  // D4 fills the group only where it is missing; D18 sets the measured tariff above level 0
  // and D24 re-asserts 5 for group 1.
  EXPECT_THAT(db_.Rows("SELECT LZNR, TARIFGRP, Anl, TaGemessen FROM zaehler ORDER BY LZNR"),
              ElementsAre("1|2|1|<Null>", "2|3|1|<Null>", "3|1|0|5", "4|2|1|8"));
  // D3 touches only Null: the row without AblTyp becomes 0, and the row with 3 keeps it.
  EXPECT_THAT(db_.Rows("SELECT AblTyp FROM vk ORDER BY satznr"), ElementsAre("0", "3"));
}

TEST_F(DataMigrationsTest, AFailingStatementIsPassedOverSilently) {
  // A sentinel, so any write to LetzterFehler by the failing calls would show.
  LetzterFehler = "vorher";
  EXPECT_FALSE(RunDataMigration(1));   // DiaZuOrdnung is missing
  EXPECT_FALSE(RunDataMigration(2));   // no statement has this number
  EXPECT_FALSE(RunDataMigration(19));  // BundesLaender is missing
  EXPECT_EQ(LetzterFehler, "vorher");
  // An empty log folder means no log line was written.
  EXPECT_THAT(db_.folder().Log(), IsEmpty());
}

TEST_F(DataMigrationsTest, ZPrfDependsOnTheMandant) {
  struct Case {
    const char* mandant;
    std::vector<std::string> rows;
  };
  // ZPrf starts at 7 in both cases, so every expected value proves a write. '1450' gives level 0
  // the value 1 and level 1 the value 0; any other Mandant gives 1 to both.
  const Case cases[] = {{"1450", {"1|1", "2|0"}}, {"005", {"1|1", "2|1"}}};
  for (const Case& c : cases) {
    // Cleared on each round so the rows of the previous case do not remain.
    Run("DELETE FROM zaehler");
    Run("INSERT INTO zaehler (LZNR, STUFE, ZPrf) VALUES (1, 0, 7)");
    Run("INSERT INTO zaehler (LZNR, STUFE, ZPrf) VALUES (2, 1, 7)");
    MandantNr = c.mandant;
    MigrateZPrf();
    EXPECT_EQ(db_.Rows("SELECT LZNR, ZPrf FROM zaehler ORDER BY LZNR"), c.rows) << c.mandant;
  }
}

TEST_F(DataMigrationsTest, ANewSeasonTableGetsTwelveMonths) {
  // AddSommerWinterMonths never writes Mon, so the expected 1 to 12 come from the table numbering
  // the rows.
  db_.CreateTable("SommerWinterMonate", "Mon", {{"SommerWinter", dbByte}});
  AddSommerWinterMonths();
  std::vector<std::string> expected;
  for (int month = 1; month <= 12; ++month) expected.push_back(std::to_string(month) + "|0");
  EXPECT_EQ(db_.Rows("SELECT Mon, SommerWinter FROM SommerWinterMonate ORDER BY Mon"), expected);
}

TEST_F(DataMigrationsTest, OfflineLinkIsAddedOnlyOnce) {
  AddOfflineModem();
  // The second call finds the row and inserts nothing, leaving a single 'Offline'.
  AddOfflineModem();
  EXPECT_THAT(db_.Rows("SELECT ModemName FROM MODEM"), ElementsAre("Offline"));
}

TEST_F(DataMigrationsTest, CollectorValuesGoOnlyToCollectorsThatExist) {
  // Collector 11 is absent, so its PMaxStrom write finds no row. That result is dropped, and the 0
  // comes from the write to 12.
  Run("INSERT INTO IER (iernr) VALUES (10)");
  Run("INSERT INTO IER (iernr) VALUES (12)");
  Run("INSERT INTO IER (iernr) VALUES (13)");
  EXPECT_EQ(SetCollectorMaxCurrents(), 0);
  EXPECT_EQ(SetCollectorTemperatureInputs(), 0);
  // D23 has no WHERE, so collector 13, which the setters never touch, still gets SchaltProgramme
  // 8.
  EXPECT_TRUE(RunDataMigration(23));
  EXPECT_THAT(db_.Rows("SELECT iernr, PMaxStrom, TempInnenEing, TempAussenEing, SchaltProgramme"
                       " FROM IER ORDER BY iernr"),
              ElementsAre("10|250|155|151|8", "12|125|155|151|8", "13|<Null>|<Null>|<Null>|8"));
  // The write for the missing collector 11 leaves no log line.
  EXPECT_THAT(db_.folder().Log(), IsEmpty());
}

}  // namespace
}  // namespace orvo
