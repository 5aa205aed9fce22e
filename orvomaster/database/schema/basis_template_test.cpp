/*
 * Tests the basis template that CreateBasisTemplate builds. The suite builds it once into a SQLite
 * file, and each test works on its own copy opened through DAO, so writes in one test never reach
 * another. The tests check four things: the tables and the columns the program reads, every
 * column's type, size and counter attribute against BasisTemplateTables, how keys and counters
 * behave, and that the schema update's additions and Jet-style statements work on the result. They
 * also check that creating over an existing table fails, and that a query through the ADO Jet
 * provider reads the same file.
 */
#include "orvomaster/database/schema/basis_template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dao_engine.h"
#include "platform/db/data_types.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/file_system.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using namespace platform::db;
using platform::vb::ErrorOf;
using platform::vb::Variant;

// A fresh SQLite basis file holding the shipped tables, open through DAO. The template is
// built once and copied for each test.
class BasisTemplateTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite. The file is created through a SQLite session, filled through
  // DAO, and closed again before any test copies it.
  static void SetUpTestSuite() {
    built_ = new platform::fs::TempFolder;
    std::string path = *built_ / "basis.mdb";
    OpenSqliteSession(path, /*create=*/true);
    dao::Database db = dao::DBEngine().OpenDatabase(path);
    CreateBasisTemplate(db);
    db.Close();
  }
  // Deleting the folder ends the shared template, which no test reaches after this.
  static void TearDownTestSuite() {
    delete built_;
    built_ = nullptr;
  }

  // folder_ and path_ are set up before this body runs, so the copy lands in this test's own
  // folder and the shared template is never opened for writing.
  BasisTemplateTest() {
    platform::fs::FileCopy(*built_ / "basis.mdb", path_);
    db_ = dao::DBEngine().OpenDatabase(path_);
  }
  // Closing the default workspace closes the databases opened through it, db_ included, before
  // folder_ is destroyed.
  ~BasisTemplateTest() override { dao::DBEngine().Workspaces(0).Close(); }

  // Item raises when no table has the name; ErrorOf gives the raised error number, or 0 when
  // nothing was raised.
  bool HasTable(const std::string& name) {
    return ErrorOf([&] { db_.TableDefs().Item(name); }) == 0;
  }

  // Shared by every test of the suite; set only between SetUpTestSuite and TearDownTestSuite.
  static inline platform::fs::TempFolder* built_ = nullptr;
  platform::fs::TempFolder folder_;
  // Depends on folder_ being declared, and so constructed, before it.
  std::string path_ = folder_ / "basis.mdb";
  dao::Database db_;
};

// The tables that the schema update extends but never creates, and the columns the program
// reads from them without ever adding them.
struct ShippedTable {
  std::string name;
  std::vector<std::string> columns;
};

// Names are written as the program writes them, in mixed case; the lookups below find them
// regardless of case. An empty column list checks only that the table exists and has at least one
// field.
const std::vector<ShippedTable> kShipped = {
    {"IER",
     {"iernr", "iername", "KNOTENADR", "VERBINDUNG", "LVerbNr", "MODEMNR", "EINGAENGE", "Ausgaenge",
      "IERTyp", "ERFASSUNGAB", "Ort", "SPEICHERDAUER", "bemerkung"}},
    {"Modem", {"ModemName", "Com", "Baud", "SetDefault", "InitString", "DialCommand", "Typ"}},
    {"SchaltAusgaenge", {}},
    {"IETypen", {"Nr", "Typ"}},
    {"Zaehler",
     {"LZNR",    "ZQUELLE",  "EINGNR",    "STUFE",    "ZNR",         "ZNAME",  "FAKTOR",
      "IMPULSE", "OFFSET",   "TARIF",     "TARIFGRP", "TARIFGRUPPE", "ZOrt",   "txtBemerkung",
      "FELD",    "LFDNR",    "ZStellen",  "ZAEHLER",  "MBAdr",       "MBComP", "MBBaud",
      "MBIndex", "MBZStand", "Netzebene", "f_lobnr",  "Zaehlerplatz"}},
    {"Ta", {"TA_NR", "TA_GRPNR", "TA_NAME", "TA_BEZ", "TA_EINHEIT", "TA_INFO", "ta_VerbQuelle"}},
    {"TAGRP", {"TAGRP_NR", "TAGRP_NAME"}},
    {"tazuordnung", {"zlznr", "zta"}},
    {"tavk", {"monat", "jahr"}},
    {"vk",
     {"lznr", "Tarif", "tarif_grp", "TmMon", "z_standalt", "z_standneu", "satznr", "ma_satznr"}},
    {"zaehlertypen", {"TypName", "Stufe"}},
    {"ZStandAbgleich", {}},
    {"diagramme",
     {"DSatzNr", "DName", "DFarben", "DQuelle", "DQuelleSatzNr", "DQuelleName", "DJahr", "DTA",
      "DTABez"}},
    {"zeiten", {}},
    {"KO", {}},
    {"KstListe", {}},
    {"ZGruppen", {}},
    {"Analyse", {}},
    {"monvkkst", {"masatznr"}},
    {"ma", {"ma_satznr", "TmMon", "ma_datetime_bis"}},
    {"Objecte", {"lobnr", "OBName"}},
    {"Firmendaten",
     {"Nr", "FirmenName", "FirmenStraße", "FirmenPLZ", "FirmenOrt", "WerkName", "GJahr",
      "Waehrung"}},
};

TEST_F(BasisTemplateTest, HoldsExactlyTheShippedTablesWithTheColumnsTheProgramReads) {
  // Equal counts, together with each name being found, mean the template holds no table beyond
  // this list.
  EXPECT_EQ(db_.TableDefs().Count(), static_cast<int>(kShipped.size()));
  for (const ShippedTable& table : kShipped) {
    ASSERT_TRUE(HasTable(table.name)) << table.name;
    dao::FieldList fields = db_.TableDefs().Item(table.name).Fields();
    EXPECT_GE(fields.Count(), 1) << table.name;
    for (const std::string& column : table.columns) {
      EXPECT_EQ(ErrorOf([&] { fields.Item(column); }), 0) << table.name << "." << column;
    }
  }
  // Tables the update creates itself stay to the update, so that it runs their seeding.
  for (const char* created : {"Benutzer", "OrvoLOG", "ZaehlerStaende", "tbZaehlerPlatz",
                              "Feiertage", "MB_IndexListe", "DiaZuOrdnung", "Ausgaenge"}) {
    // These tables must be missing, so that the update creates them and runs their seeding.
    EXPECT_FALSE(HasTable(created)) << created;
  }
}

// Compares every column by position, so the order in BasisTemplateTables must match the order the
// fields are created in.
TEST_F(BasisTemplateTest, EveryColumnHasTheTypeAndSizeOfItsDefinition) {
  for (const TemplateTable& table : BasisTemplateTables()) {
    dao::FieldList fields = db_.TableDefs().Item(table.name).Fields();
    ASSERT_EQ(fields.Count(), static_cast<int>(table.columns.size())) << table.name;
    for (size_t i = 0; i < table.columns.size(); ++i) {
      const TemplateColumn& column = table.columns[i];
      dao::Field field = fields.Item(static_cast<int>(i));
      SCOPED_TRACE(std::string(table.name) + "." + column.name);
      EXPECT_EQ(field.Name(), column.name);
      EXPECT_EQ(field.Type(), column.type);
      // Only Text columns carry a size in the definition; every other type has 0 there.
      if (column.type == dbText) {
        EXPECT_EQ(field.Size(), column.size);
      }
      // The autoincrement attribute must be set on exactly the kCounterKey columns; a kKey column
      // is a plain Long that the program fills.
      EXPECT_EQ((field.Attributes() & dbAutoIncrField) != 0,
                column.key == TemplateKey::kCounterKey);
    }
  }
}

// Types that other code relies on, checked against what the program reads and writes.
TEST_F(BasisTemplateTest, SpotCheckedTypes) {
  // One expected column type, with an optional Text size.
  struct Case {
    const char* table;
    const char* column;
    int type;
    int32_t text_size;  // 0: not checked
  };
  // The table names use other cases than kShipped ("MODEM", "DIAGRAMME"), which also checks that
  // lookups ignore case.
  const Case cases[] = {
      {"IER", "iernr", dbLong, 0},
      {"IER", "EINGAENGE", dbInteger, 0},
      {"MODEM", "Baud", dbLong, 0},
      {"IETypen", "Nr", dbInteger, 0},
      {"zaehler", "LZNR", dbLong, 0},
      {"zaehler", "FAKTOR", dbDouble, 0},
      {"zaehler", "ZStellen", dbByte, 0},
      {"zaehler", "MBZStand", dbByte, 0},
      {"zaehler", "MBIndex", dbLong, 0},
      {"zaehler", "Zaehlerplatz", dbText, 40},  // as tbZaehlerPlatz.ZaehlerPlatz
      {"zaehler", "FELD", dbText, 20},          // as tbZaehlerPlatz.Feld
      {"zaehler", "ZNR", dbText, 100},          // as VBZListe.VBZNr
      {"ta", "TA_NR", dbLong, 0},
      {"tagrp", "TAGRP_NR", dbLong, 0},
      {"vk", "TmMon", dbLong, 0},
      {"vk", "z_standalt", dbDouble, 0},
      {"vk", "z_standneu", dbDouble, 0},
      {"zaehlertypen", "Stufe", dbInteger, 0},
      {"DIAGRAMME", "DSatzNr", dbLong, 0},
      {"DIAGRAMME", "DFarben", dbMemo, 0},
      {"ma", "ma_datetime_bis", dbDate, 0},
      {"Firmendaten", "Nr", dbLong, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.column);
    dao::Field field = db_.TableDefs().Item(c.table).Fields().Item(c.column);
    EXPECT_EQ(field.Type(), c.type);
    // A text_size of 0 skips the size check, so non-Text entries compare only the type.
    if (c.text_size > 0) {
      EXPECT_EQ(field.Size(), c.text_size);
    }
  }
}

TEST_F(BasisTemplateTest, KeysRefuseDuplicatesAndCountersNumberTheRows) {
  // Key 7 goes in first, so that the next insert repeats it.
  db_.Execute("INSERT INTO zaehler (LZNR, ZNAME) VALUES (7, 'Hauptzähler')");
  // Repeating LZNR 7 fails because LZNR is the key; dbFailOnError makes the failure raise, so
  // ErrorOf sees a nonzero number.
  EXPECT_NE(
      ErrorOf([&] { db_.Execute("INSERT INTO Zaehler (LZNR) VALUES (7)", dao::dbFailOnError); }),
      0);
  db_.Execute("INSERT INTO MODEM (ModemName) VALUES ('Offline')");
  // 'Offline' and 'offline' count as the same ModemName key, so the key comparison ignores case.
  EXPECT_NE(ErrorOf([&] {
              db_.Execute("INSERT INTO MODEM (ModemName) VALUES ('offline')", dao::dbFailOnError);
            }),
            0);
  // No key where the update adds rows that may repeat.
  db_.Execute("INSERT INTO IETypen (Nr, Typ) VALUES (7, 'HTML Master Hurvin')", dao::dbFailOnError);
  // Inserting the identical row a second time succeeds because IETypen has no key; the same holds
  // for tazuordnung below.
  db_.Execute("INSERT INTO IETypen (Nr, Typ) VALUES (7, 'HTML Master Hurvin')", dao::dbFailOnError);
  db_.Execute("INSERT INTO tazuordnung (zlznr, zta) VALUES (7, 5)", dao::dbFailOnError);
  db_.Execute("INSERT INTO tazuordnung (zlznr, zta) VALUES (7, 5)", dao::dbFailOnError);

  // The rows are added without DSatzNr, so the counter has to fill it.
  dao::Recordset rs = db_.OpenRecordset("DIAGRAMME");
  for (const char* name : {"Strom", "Wasser"}) {
    rs.AddNew();
    rs.Fields("DName").SetValue(Variant(name));
    rs.Update();
  }
  rs.Close();
  // Sorting by DSatzNr shows the counter numbered the two rows 1 and 2 in insert order, as Long
  // values.
  rs = db_.OpenRecordset("SELECT DSatzNr FROM DIAGRAMME ORDER BY DSatzNr", dao::dbOpenSnapshot);
  EXPECT_EQ(rs.Fields(0).Value(), Variant(int32_t{1}));
  rs.MoveNext();
  EXPECT_EQ(rs.Fields(0).Value(), Variant(int32_t{2}));
  rs.Close();
}

// A single-field write as the program does it, on a table whose key the program assigns.
TEST_F(BasisTemplateTest, EditsARowThroughADynaset) {
  // Two rows, so the check below shows that the edit reached only row 11.
  db_.Execute("INSERT INTO IER (iernr, iername) VALUES (10, 'Z2519')");
  db_.Execute("INSERT INTO IER (iernr, iername) VALUES (11, 'Z2520')");
  // The query keeps the program's Jet form, with leading spaces, DISTINCTROW and WITH OWNERACCESS
  // OPTION, and must still give an editable recordset.
  dao::Recordset rs = db_.OpenRecordset(
      "  SELECT  DISTINCTROW *  From IER Where ((IER.IERNr=11)) WITH OWNERACCESS OPTION;");
  rs.Edit();
  // MODEMNR holds text, here an address, so it must be a Text column.
  rs.Fields("MODEMNR").SetValue(Variant("192.168.1.20"));
  rs.Update();
  rs.Close();
  rs = db_.OpenRecordset("SELECT iernr, MODEMNR FROM IER ORDER BY iernr", dao::dbOpenSnapshot);
  // Row 10 comes first by iernr and must stay null, which proves the Where clause limited the
  // edit.
  EXPECT_TRUE(rs.Fields("MODEMNR").Value().IsNull());
  rs.MoveNext();
  EXPECT_EQ(rs.Fields("MODEMNR").Value(), Variant("192.168.1.20"));
  rs.Close();
}

// What the schema update does to the shipped tables works on the template.
TEST_F(BasisTemplateTest, TakesTheUpdatesAdditions) {
  // The update adds the counter Nr to SchaltAusgaenge, which only a table without key takes.
  dao::TableDef schalt = db_.TableDefs().Item("SchaltAusgaenge");
  // A counter Nr on SchaltAusgaenge works only because the template gives that table no key.
  dao::Field counter = schalt.CreateField("Nr", dbLong);
  counter.SetAttributes(dbAutoIncrField);
  EXPECT_EQ(ErrorOf([&] { schalt.Fields().Append(counter); }), 0);

  // Zaehlerplatz is text already, so the update's attempt as Long fails and changes nothing.
  dao::TableDef zaehler = db_.TableDefs().Item("zaehler");
  // Appending a field whose name exists raises kDaoFieldExists, and the column stays Text.
  EXPECT_EQ(ErrorOf([&] { zaehler.Fields().Append(zaehler.CreateField("Zaehlerplatz", dbLong)); }),
            kDaoFieldExists);
  EXPECT_EQ(zaehler.Fields().Item("Zaehlerplatz").Type(), dbText);

  // A column of a later layout is added to a shipped table.
  EXPECT_EQ(ErrorOf([&] { zaehler.Fields().Append(zaehler.CreateField("EDISKz", dbText, 10)); }),
            0);

  // A data step of every run, with the joins and names it writes.
  db_.Execute("INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME) VALUES (3, 'Wasser')");
  // A level-0 meter whose TarifGrp is null, with a group name that matches the tagrp row of number
  // 3.
  db_.Execute("INSERT INTO zaehler (LZNR, STUFE, TARIFGRUPPE) VALUES (1, 0, 'Wasser')");
  // Jet update syntax: it joins TARIFGRUPPE to TAGRP_NAME and copies the group number into
  // TarifGrp, with the names in mixed case.
  db_.Execute(
      "   UPDATE  zaehler, tagrp, zaehler INNER JOIN tagrp ON zaehler.TARIFGRUPPE = "
      "tagrp.TAGRP_NAME Set Zaehler.TarifGrp = [TaGrp].[tagrp_nr] Where ((Zaehler.Stufe = 0) "
      "And (Zaehler.TarifGrp Is Null)) WITH OWNERACCESS OPTION;",
      dao::dbFailOnError);
  dao::Recordset rs = db_.OpenRecordset("SELECT TARIFGRP FROM zaehler WHERE LZNR = 1");
  // The join set TarifGrp from null to 3, read back as a Long.
  EXPECT_EQ(rs.Fields(0).Value(), Variant(int32_t{3}));
  rs.Close();
}

TEST_F(BasisTemplateTest, CreatesNothingWhereAShippedTableExists) {
  // On the test's copy every shipped table exists already, so a second call raises
  // kDaoObjectExists.
  EXPECT_EQ(ErrorOf([&] { CreateBasisTemplate(db_); }), kDaoObjectExists);

  const std::string other = folder_ / "andere.mdb";
  OpenSqliteSession(other, /*create=*/true);
  dao::Database db = dao::DBEngine().OpenDatabase(other);
  // Only one name clashes, and in another case than the template's "zeiten".
  db.Execute("CREATE TABLE ZEITEN (Nr LONG)");
  EXPECT_EQ(ErrorOf([&] { CreateBasisTemplate(db); }), kDaoObjectExists);
  // The single clash stops the whole call before any table is created, so ZEITEN stays the only
  // table.
  EXPECT_EQ(db.TableDefs().Count(), 1);
  db.Close();
}

// The meter loader's query through the ADO Jet provider, names and all.
TEST_F(BasisTemplateTest, AnswersTheMeterQueryThroughAdo) {
  // MBBaud is left out of the insert, so it stays null.
  db_.Execute(
      "INSERT INTO zaehler (LZNR, STUFE, ZQUELLE, FAKTOR, IMPULSE, OFFSET, MBAdr, EINGNR) "
      "VALUES (12, 2, 'Z2519', 1.5, 1000, 0.25, '5', 3)");
  // The DAO handle is closed before the ADO connection opens the same file.
  db_.Close();

  Connection connection;
  // The connection string names the Jet provider, as the meter loader does, and points at this
  // test's copy.
  connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path_);
  Recordset rs = connection.Execute(
      " SELECT zaehler.LZNR, zaehler.STUFE, zaehler.ZQUELLE, zaehler.FAKTOR, zaehler.IMPULSE, "
      "zaehler.OFFSET, zaehler.MBAdr, zaehler.MBComP, zaehler.MBBaud, zaehler.MBIndex, "
      "zaehler.EINGNR From zaehler Where ((zaehler.lznr = 12));");
  // Row 12 must be found through the lowercase lznr in the Where clause.
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Fields("ZQUELLE").Value(), Variant("Z2519"));
  EXPECT_EQ(rs.Fields("OFFSET").Value(), Variant(0.25));
  EXPECT_EQ(rs.Fields("FAKTOR").Value(), Variant(1.5));
  // The column that was not inserted comes back as null, not 0.
  EXPECT_TRUE(rs.Fields("MBBaud").Value().IsNull());
  rs.Close();
  connection.Close();
}

}  // namespace
}  // namespace orvo
