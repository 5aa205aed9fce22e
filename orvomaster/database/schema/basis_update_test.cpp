/*
 * Tests BasisdatenbankUpdate on a template basis database in daoBasis for Mandant 005. The tests
 * check that a first run builds the current layout, seeds its tables and writes the stamp, and
 * that repeated runs, whether forced, triggered by the command line or on demand, change no column
 * or row count. Further tests cover decimal version comparison against the stamp in Orvo.INI and a
 * table of an older layout gaining only the missing columns. The last test checks that no stamp is
 * written when daoBasis is closed or the engine refuses writes.
 */
#include "orvomaster/database/schema/basis_update.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orvomaster/database/schema/basis_template.h"
#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/data_types.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"

namespace orvo {
namespace {

namespace dao = platform::db::dao;
using platform::vb::Variant;

// A template basis database for Mandant 005, opened into daoBasis.
class BasisUpdateTest : public ::testing::Test {
 protected:
  // db_ is a member, so it is constructed before SetUp runs.
  void SetUp() override { CreateBasisTemplate(daoBasis); }

  // The section is the key followed by MandantNr, for example "OrvoVersionmaster005"; a missing
  // stamp reads as "".
  std::string Stamp(const std::string& key = "OrvoVersionmaster") {
    return GetIniWert(key + MandantNr, key, ".\\Orvo.INI");
  }

  // Every table with its columns and types, and the row count: what a run may change.
  std::map<std::string, std::string> Layout() {
    // Each entry holds every field as name:type, followed by the row count. Comparing two maps
    // shows any change to the layout or to the number of rows.
    std::map<std::string, std::string> layout;
    dao::TableDefs tables = daoBasis.TableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
      dao::TableDef table = tables.Item(i);
      std::string text;
      dao::FieldList fields = table.Fields();
      for (int f = 0; f < fields.Count(); ++f) {
        text += fields.Item(f).Name() + ":" + std::to_string(fields.Item(f).Type()) + " ";
      }
      // The brackets quote the table name inside the count.
      text += "rows " + std::to_string(db_.Count("[" + table.Name() + "]"));
      layout[table.Name()] = text;
    }
    return layout;
  }

  // Compares names exactly, so the case must match the case in which the update created the table.
  bool HasTable(const std::string& name) {
    dao::TableDefs tables = daoBasis.TableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
      if (tables.Item(i).Name() == name) return true;
    }
    return false;
  }

  // Raises when the table or the column is missing.
  int FieldType(const std::string& table, const std::string& column) {
    return daoBasis.TableDefs().Item(table).Fields().Item(column).Type();
  }

  SeedTestDatabase db_;
};

TEST_F(BasisUpdateTest, BringsTheTemplateToTheCurrentLayoutAndStampsIt) {
  // There is no stamp yet, so it reads as 0; 4.65 is greater, and the update runs.
  BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.65"), false);

  EXPECT_EQ(Stamp(), "4.65");
  // Tables the update creates, with columns of the end of their blocks.
  EXPECT_EQ(FieldType("JM", "E60"), platform::db::dbDouble);
  EXPECT_EQ(FieldType("Benutzer", "LBNrRoot"), platform::db::dbText);
  EXPECT_EQ(FieldType("MB_IndexListe", "MBIndex"), platform::db::dbInteger);
  EXPECT_EQ(FieldType("Ausgaenge", "PMax"), platform::db::dbDouble);
  EXPECT_EQ(FieldType("ZaehlerStaende", "ZStand"), platform::db::dbDouble);
  EXPECT_EQ(FieldType("GasVk", "Verb"), platform::db::dbDouble);
  EXPECT_EQ(FieldType("OrvoLOG", "ERRORTEXT"), platform::db::dbText);
  EXPECT_EQ(FieldType("MBusWerte", "Wert"), platform::db::dbDouble);
  // Columns added to shipped tables, first and last of the list.
  EXPECT_EQ(FieldType("TaGrp", "TaNrLst"), platform::db::dbInteger);
  EXPECT_EQ(FieldType("IER", "MAC_Adr"), platform::db::dbText);
  EXPECT_EQ(FieldType("zaehler", "meter_ID"), platform::db::dbLong);
  // The column name ends in a space, and the lookup uses it as it stands.
  EXPECT_EQ(FieldType("IER", "ModBusAdr "), platform::db::dbByte);
  // Seeded in the creating run.
  EXPECT_EQ(db_.Count("SommerWinterMonate"), 12);
  EXPECT_EQ(db_.Count("NetzEbenen"), 6);
  EXPECT_EQ(db_.Count("BundesLaender"), 20);
  EXPECT_EQ(db_.Count("ModBusGeraeteRegister"), 37);
  EXPECT_GT(db_.Count("FeiertageDatum"), 0);
  EXPECT_EQ(db_.Rows("SELECT ModemName FROM MODEM WHERE ModemName = 'Offline'").size(), 1u);
  // Only the ASCII start of "Update durchgeführt" is searched, because the log is not stored as
  // UTF-8.
  EXPECT_NE(db_.folder().Log().find("Update durchgef"), std::string::npos);
}

TEST_F(BasisUpdateTest, ASecondRunChangesNothing) {
  BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.65"), false);
  auto before = Layout();

  // Forced with the same version: every step runs again and must find nothing to add.
  BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.65"), true);
  EXPECT_EQ(Layout(), before);
  // The on-demand form: an empty key means "BM", and 999999 is above the stamp limit.
  BasisdatenbankUpdate("", Variant(int32_t{999999}), false);
  EXPECT_EQ(Layout(), before);
  // UCase turns "/autoupdate" into text that contains "UPDATE", so the run goes ahead even though
  // the version equals the stamp.
  Kommandozeile = "-M005 /autoupdate";
  BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.65"), false);
  EXPECT_EQ(Layout(), before);
  EXPECT_EQ(Stamp("BM"), "");  // the on-demand version never writes its stamp
}

TEST_F(BasisUpdateTest, ComparesVersionsAsDecimalNumbers) {
  // Stamp the same version before the run, so that the first call compares 4.65 with 4.65.
  platform::ini::WritePrivateProfileString("OrvoVersionmaster005", "OrvoVersionmaster", "4.65",
                                           ".\\Orvo.INI");
  BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.65"), false);
  EXPECT_FALSE(HasTable("JM"));
  // An equal version does not run; the log line prints both numbers with the machine's decimal
  // separator.
  EXPECT_NE(db_.folder().Log().find(" : 4,65 Version : 4,65"),
            std::string::npos);  // the machine's separator

  // As decimals, 4.7 reads as 4.70, which is greater than 4.65, so the run goes ahead and writes
  // "4.7" as the stamp.
  BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.7"), false);
  EXPECT_EQ(Stamp(), "4.7");
  EXPECT_TRUE(HasTable("JM"));

  // A later program of an earlier number does not run it again.
  BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.66"), false);
  EXPECT_EQ(Stamp(), "4.7");
}

TEST_F(BasisUpdateTest, AnOlderLayoutGainsWhatItLacks) {
  // A Benutzer table of an older layout, without the columns of its creating block.
  db_.CreateTable("Benutzer", "LBNr", {{"Name", platform::db::dbText, 50}});
  BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.65"), false);
  EXPECT_EQ(FieldType("Benutzer", "LBNrRoot"), platform::db::dbText);
  EXPECT_EQ(daoBasis.TableDefs().Item("Benutzer").Fields().Item("LBNrRoot").Size(), 100);
  EXPECT_EQ(FieldType("Benutzer", "BTyp"), platform::db::dbLong);
  // PW is not among the columns the update adds, so the lookup raises.
  EXPECT_THROW(daoBasis.TableDefs().Item("Benutzer").Fields().Item("PW"), std::exception);
}

TEST(BasisUpdateStampTest, NoStampWithoutAnOpenWritableDatabase) {
  struct Case {
    const char* name;
    void (*prepare)();
    const char* logLine;
  };
  // Each case leaves daoBasis unable to take the update, in a different way.
  const Case cases[] = {
      {"never opened", [] { daoBasis.Close(); },
       "Update nicht möglich : Basisdatenbank nicht geöffnet"},
      // The engine refuses every write, as on a file the database layer opened read-only.
      {"read-only", [] { daoBasis.Execute("PRAGMA query_only = 1"); },
       "Update nicht möglich : Basisdatenbank schreibgeschützt : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh database per case, so that the first case's closed daoBasis does not affect the
    // second.
    SeedTestDatabase db;
    CreateBasisTemplate(daoBasis);
    c.prepare();

    BasisdatenbankUpdate("OrvoVersionmaster", Variant("4.65"), false);
    EXPECT_EQ(GetIniWert("OrvoVersionmaster005", "OrvoVersionmaster", ".\\Orvo.INI"), "");
    // The log is converted from code page 1252 so that the umlaut in the expected line matches.
    const std::string log = platform::text::Cp1252ToUtf8(db.folder().Log());
    EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
    EXPECT_EQ(log.find("Update durchgef"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvo
