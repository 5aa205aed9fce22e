#include "orvomaster/database/schema/seed_lookup_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orvomaster/database/schema/basis_template.h"
#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "platform/db/db_errors.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using platform::db::dbByte;
using platform::db::dbLong;
using platform::db::dbText;
using platform::vb::ErrorOf;
using ::testing::ElementsAre;

class SeedLookupListsTest : public ::testing::Test {
 protected:
  // The tables as the schema update creates them.
  void CreateUpdateTables() {
    db_.CreateTable("NetzEbenen", "NE_Nr", {{"NE_Kurz", dbText, 8}, {"NE_Lang", dbText, 100}});
    db_.CreateTable("AusgangTypen", "Nr",
                    {{"Quelm_Typ", dbByte}, {"Name", dbText, 250}, {"Erklaerung", dbText, 250}});
    db_.CreateTable("HLZ_Jahreszeiten", "L_JZNr", {{"Nr", dbLong}, {"Jahreszeit", dbText, 50}});
    db_.CreateTable("BenutzerTypen", "lBNTypNr", {{"TypNr", dbLong}, {"Typ", dbText, 50}});
    db_.CreateTable("GebaudeTypen", "lGebTypNr", {{"GebTypNr", dbLong}, {"GebTyp", dbText, 50}});
  }
  // zaehlertypen and IETypen come with the shipped database.
  void CreateShippedTables() { CreateBasisTemplate(daoBasis); }

  SeedTestDatabase db_;
};

// Each list lands in its table in the listed order, numbered 1..n by the database; the
// numbers that name the entries are the written ones, not the keys.
TEST_F(SeedLookupListsTest, EachListIsWrittenInOrderWithKeysFromTheDatabase) {
  CreateUpdateTables();
  CreateShippedTables();
  WriteZaehlertypen(daoBasis);
  WriteNetzEbenen(daoBasis);
  WriteAusgangTypen(daoBasis);
  WriteHLZJahreszeiten(daoBasis);
  WriteBenutzerTypen(daoBasis);
  WriteGebaudeTypen(daoBasis);
  WriteIETypen(daoBasis);

  struct Case {
    std::string table;
    int count;
    std::string query;  // a few rows that show the order and the values
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"zaehlertypen",
       6,
       "SELECT Stufe, TypName FROM zaehlertypen WHERE Stufe IN (1, 3, 6)",
       {"1|EVU-Zähler", "3|Feldzähler", "6|Maschinenzähler"}},
      {"NetzEbenen",
       6,
       "SELECT NE_Nr, NE_Kurz, NE_Lang FROM NetzEbenen WHERE NE_Nr IN (1, 5, 6)",
       {"1|HÖS|Umspannung Höchst/Hochspannung", "5|MS/NS|Umspannung Mittelspannung/Niederspannung",
        "6|NS|Niederspannung"}},
      {"AusgangTypen",
       7,
       "SELECT Nr, Quelm_Typ FROM AusgangTypen",
       {"1|64", "2|32", "3|16", "4|4", "5|16", "6|2", "7|63"}},
      {"HLZ_Jahreszeiten",
       5,
       "SELECT L_JZNr, Nr, Jahreszeit FROM HLZ_Jahreszeiten",
       {"1|0|Frühling (01.03. - 31.05.)", "2|1|Sommer (01.06. - 31.08.)",
        "3|2|Herbst (01.09. - 30.11.)", "4|3|Winter (01.1. - 28./29.02.)",
        "5|4|Winter (01.12. - 31.12.)"}},
      {"BenutzerTypen",
       4,
       "SELECT lBNTypNr, TypNr, Typ FROM BenutzerTypen",
       {"1|1|OrvoSystemAdmin", "2|10|OrvoAdmin", "3|20|Standort Admin", "4|30|Benutzer"}},
      {"GebaudeTypen",
       7,
       "SELECT lGebTypNr, GebTyp FROM GebaudeTypen WHERE GebTypNr >= 5",
       {"5|Schule", "6|Krankenhaus", "7|Schule"}},
      {"IETypen", 1, "SELECT Nr, Typ FROM IETypen", {"7|HTML Master Hurvin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(db_.Count(c.table), c.count);
    EXPECT_EQ(db_.Rows(c.query), c.rows);
  }
}

// The explanations keep their exact texts: the first two are empty, the third ends with a
// blank.
TEST_F(SeedLookupListsTest, OutputTypeTextsAreKeptExactly) {
  CreateUpdateTables();
  WriteAusgangTypen(daoBasis);
  std::vector<std::string> rows = db_.Rows("SELECT Name, Erklaerung FROM AusgangTypen");
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0],
            "Verknüfung mit Öffnungszeiten (Vor und Nachlaufzeiten werden berücksichtigt)|");
  EXPECT_EQ(rows[1], "Verknüfung mit Schaltprogramm.|");
  EXPECT_EQ(rows[2],
            "Verknüfung mit Öffnungszeiten und einem Digital-Eingang|Der Ausgang wird während der "
            "Öffnungszeit auf High geschaltet, wenn der Eingang X auf High-Signal steht. ");
  EXPECT_EQ(rows[6],
            "Verknüfung mit Öffnungszeiten und mit einem Eingang(X) AND und einem Eingang(Y) Or."
            "|Der Ausgang wird während der Öffnungszeit auf High geschaltet, wenn der Eingang X "
            "auf High-Signal steht. Oder der Eing y High steht.");
}

// zaehlertypen is filled only while empty: any row, of any content, keeps it as it is; once
// emptied it is filled again.
TEST_F(SeedLookupListsTest, MeterTypesAreWrittenOnlyIntoAnEmptyTable) {
  CreateShippedTables();
  daoBasis.Execute("INSERT INTO zaehlertypen (TypName, Stufe) VALUES ('eigen', 9)");
  WriteZaehlertypen(daoBasis);
  EXPECT_THAT(db_.Rows("SELECT TypName, Stufe FROM zaehlertypen"), ElementsAre("eigen|9"));

  daoBasis.Execute("DELETE FROM zaehlertypen");
  WriteZaehlertypen(daoBasis);
  WriteZaehlertypen(daoBasis);
  EXPECT_EQ(db_.Count("zaehlertypen"), 6);
}

// The device type is added whatever the table holds, also a row with the same number.
TEST_F(SeedLookupListsTest, DeviceTypeIsAddedEvenWhenItsNumberExists) {
  CreateShippedTables();
  daoBasis.Execute("INSERT INTO IETypen (Nr, Typ) VALUES (7, 'alt')");
  WriteIETypen(daoBasis);
  EXPECT_THAT(db_.Rows("SELECT Nr, Typ FROM IETypen"),
              ElementsAre("7|alt", "7|HTML Master Hurvin"));
}

// An error ends the seeder where it happens and reaches the caller: a missing column at the
// first row (nothing stored), a missing table before any row.
TEST_F(SeedLookupListsTest, ErrorsEndTheSeederAndReachTheCaller) {
  db_.CreateTable("NetzEbenen", "NE_Nr", {{"NE_Kurz", dbText, 8}});
  EXPECT_EQ(ErrorOf([] { WriteNetzEbenen(daoBasis); }), platform::db::kDaoItemNotFound);
  EXPECT_EQ(db_.Count("NetzEbenen"), 0);

  EXPECT_NE(ErrorOf([] { WriteZaehlertypen(daoBasis); }), 0);
  EXPECT_NE(ErrorOf([] { WriteIETypen(daoBasis); }), 0);
}

}  // namespace
}  // namespace orvo
