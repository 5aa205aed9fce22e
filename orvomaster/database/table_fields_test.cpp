/*
 * Tests the table-field helpers against a Jet database built anew for each test, plus standalone
 * tests of the query builder, the Null replacement and the error log that need no fixture
 * database. The fixture resets the shared database state around each test, opens basis.mdb through
 * folder_ and fills the tables Ta and Kunde. The copy tests open a second file, zstaende.mdb, in
 * the same folder as target. Results are checked by return value, by LetzterFehler and by reading
 * rows back with plain SQL through Scalar or Execute.
 */
#include "orvomaster/database/table_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;

// Each case is one key: the text "5" is bound as the number 5, while "5.5" stays text because it
// holds a "."; text_key turns Long 5 into "5"; a quote in the key is bound unchanged; and a LIKE
// condition is pasted after the key field with nothing bound.
TEST(TabellenFeldQueryTest, KeyIsBoundAsNumberOrText) {
  struct {
    Variant key;
    bool text_key;
    const char* where;
    bool bound;
    Variant value;
  } const cases[] = {
      {Variant::Long(5), false, " Where (Ta.Ta_Nr=?)", true, Variant::Long(5)},
      {Variant("5"), false, " Where (Ta.Ta_Nr=?)", true, Variant::Long(5)},
      {Variant(2.5), false, " Where (Ta.Ta_Nr=?)", true, Variant(2.5)},
      {Variant("5.5"), false, " Where (Ta.Ta_Nr=?)", true, Variant("5.5")},
      {Variant::Long(5), true, " Where (Ta.Ta_Nr=?)", true, Variant("5")},
      {Variant("O'Brien"), false, " Where (Ta.Ta_Nr=?)", true, Variant("O'Brien")},
      {Variant(" LIKE 'k%'"), false, " Where (Ta.Ta_Nr LIKE 'k%')", false, Variant()},
  };
  for (const auto& c : cases) {
    // With a single field, the expected text is the fixed SELECT prefix plus the case's Where
    // part.
    KeyQuery query = TabellenFeldQuery("Ta", "Ta_Nr", c.key, "Ta_Einheit", c.text_key);
    EXPECT_EQ(query.text, std::string(" SELECT  Ta_Einheit From Ta") + c.where) << c.where;
    EXPECT_EQ(query.bound, c.bound);
    EXPECT_EQ(query.value, c.value) << platform::vb::CStr(c.key);
  }
}

// A Jet database with Ta (Ta_Nr, Ta_Einheit, Ta_Name, Ta_Wert) and Kunde (Name, Ort).
class TableFieldsTest : public ::testing::Test {
 protected:
  // The reset comes before opening, so LetzterFehler or other shared state left by an earlier test
  // cannot affect these checks.
  void SetUp() override {
    ResetDatabaseState();
    connection_ = folder_.Open("basis.mdb");
    // Row 7 has a Null Ta_Name for the Null tests, and the quote in the Kunde name checks binding.
    // Ta_Nr's maximum, 7, is what the key-zero test adds 1 to.
    Exec({"CREATE TABLE Ta (Ta_Nr LONG, Ta_Einheit TEXT(10), Ta_Name TEXT(20), Ta_Wert DOUBLE)",
          "INSERT INTO Ta VALUES (5, 'kWh', 'Strom', 2.75)",
          "INSERT INTO Ta VALUES (7, 'm3', Null, 1.5)",
          "CREATE TABLE Kunde (Name TEXT(20), Ort TEXT(20))",
          "INSERT INTO Kunde VALUES ('O''Brien', 'Dublin')"});
  }
  void TearDown() override { ResetDatabaseState(); }

  void Exec(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) connection_.Execute(sql);
  }
  // Reads the first field of the first row, which is how the tests see what a write left behind.
  Variant Scalar(const std::string& sql) { return connection_.Execute(sql).Fields(0).Value(); }

  JetConnectionFolder folder_;
  db::Connection connection_;
};

TEST_F(TableFieldsTest, GetTabellenFeldReadsByKey) {
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "Ta", "Ta_Nr", 5, "Ta_Einheit"), "kWh");
  EXPECT_EQ(LetzterFehler, "");
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "Kunde", "Name", "O'Brien", "Ort"), "Dublin");
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "Kunde", "Name", " LIKE 'O%'", "Ort"), "Dublin");
  // The Double 2.75 comes back as the text "2,75", with a comma as decimal separator.
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "Ta", "Ta_Nr", 5, "Ta_Wert"), "2,75");

  // not_found is only ever set to True, so after a miss, a later hit leaves it True and the caller
  // must reset it.
  bool not_found = false;
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "Ta", "Ta_Nr", 99, "Ta_Einheit", "", false, not_found),
            "");
  EXPECT_TRUE(not_found);
  ADO_GetTabellenFeld(connection_, "Ta", "Ta_Nr", 5, "Ta_Einheit", "", false, not_found);
  EXPECT_TRUE(not_found);  // never set back to False
}

TEST_F(TableFieldsTest, GetTabellenFeldKeepsTheplaceOfANullField) {
  std::string sql = "SELECT * FROM Ta WHERE Ta_Nr = 7";
  // With sql given, table and key are empty and unused. The Null Ta_Name leaves an empty place
  // before its ";", so the other fields keep their positions.
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "", "", "", "Ta_Name;Ta_Einheit", sql), ";m3;");
  EXPECT_EQ(LetzterFehler, "Null");
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "", "", "", "Ta_Einheit;Ta_Name", sql), "m3;;");
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "Ta", "Ta_Nr", 7, "Ta_Name"), "");
  EXPECT_EQ(LetzterFehler, "Null");
}

TEST_F(TableFieldsTest, GetTabellenFeldFailures) {
  db::Connection closed;
  EXPECT_EQ(ADO_GetTabellenFeld(closed, "Ta", "Ta_Nr", 5, "Ta_Einheit"), "");
  EXPECT_EQ(LetzterFehler, "Datenbank nicht geöffnet!");
  // A missing column does not throw: the result is empty and only LetzterFehler shows the failure.
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "Ta", "Ta_Nr", 5, "Fehlt"), "");
  EXPECT_NE(LetzterFehler, "");
  EXPECT_EQ(folder_.Log(), "");  // nothing logged
}

TEST_F(TableFieldsTest, SetTabellenFeldWritesAddsOrRefuses) {
  Variant key = 5;
  std::string fields = "Ta_Einheit";
  // fields is passed by reference, so the closing ";" the function adds is visible afterwards.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "Ta", "Ta_Nr", key, fields, "MWh", false), 0);
  EXPECT_EQ(fields, "Ta_Einheit;");
  EXPECT_EQ(Scalar("SELECT Ta_Einheit FROM Ta WHERE Ta_Nr = 5"), Variant("MWh"));

  // Key 9 has no row and add_missing is False, so the result is -2 and nothing is added.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "Ta", "Ta_Nr", 9, "Ta_Nr;Ta_Einheit", "9;l", false),
            -2);
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Ta WHERE Ta_Nr = 9"), Variant::Long(0));
  // With add_missing True the row is added; the third value "x" has no field and is dropped.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "Ta", "Ta_Nr", 9, "Ta_Nr;Ta_Einheit", "9;l;x", true),
            0);
  EXPECT_EQ(Scalar("SELECT Ta_Einheit FROM Ta WHERE Ta_Nr = 9"), Variant("l"));

  // A SELECT text in place of the table; a value list with fewer entries gives empty texts.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "SELECT * FROM Kunde WHERE Name = 'O''Brien'", "", 0,
                                "Ort;Name", "Cork", false),
            0);
  EXPECT_EQ(Scalar("SELECT Ort FROM Kunde"), Variant("Cork"));
  EXPECT_EQ(Scalar("SELECT Name FROM Kunde"), Variant(""));
}

TEST_F(TableFieldsTest, SetTabellenFeldKeyZeroBecomesMaximumPlusOne) {
  Variant key = 0;
  std::string fields = "Ta_Einheit;";
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "Ta", "Ta_Nr", key, fields, "neu", true), 0);
  // The new row gets no Ta_Nr, so the maximum is still 7 and the key written back is 7 + 1 = 8.
  EXPECT_EQ(platform::vb::CDbl(key), 8.0);  // the column's maximum 7, plus 1
  EXPECT_EQ(Scalar("SELECT Count(*) FROM Ta WHERE Ta_Einheit = 'neu'"), Variant::Long(1));
}

TEST_F(TableFieldsTest, SetTabellenFeldFailureLogsTheStep) {
  // Setting LogSchalter[0] to -1 is what lets the sql and FieldTxt lines checked below reach the
  // log.
  LogSchalter[0] = -1;
  // The column Fehlt does not exist, so the write step fails with -4.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "Ta", "Ta_Nr", 5, "Fehlt", "x", false), -4);
  std::string error = LetzterFehler;
  EXPECT_NE(error, "");
  std::string log = folder_.LogText();
  EXPECT_NE(log.find("ADO_SetTabellenfeld sql =  SELECT  *  From Ta Where ((Ta.Ta_Nr=5))"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("FieldTxt = x"), std::string::npos);
  EXPECT_NE(log.find("Fehler in ADO_SetTabellenFeld : Tabelle : Ta Feld : Fehlt; Errcode " + error),
            std::string::npos);

  // A table that does not exist gives -2 even though add_missing is True.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "Fehlt", "Nr", 1, "a", "x", true), -2);
  // A value holding ";" is cut there.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "Ta", "Ta_Nr", 5, "Ta_Name", "vor;nach", false), 0);
  EXPECT_EQ(Scalar("SELECT Ta_Name FROM Ta WHERE Ta_Nr = 5"), Variant("vor"));
}

TEST_F(TableFieldsTest, GetMaxWert) {
  EXPECT_EQ(ADO_GetMaxWert(connection_, "Ta", "Ta_Wert", ""), 2.75);
  // The condition starts with a blank because it is appended directly after the table name.
  EXPECT_EQ(ADO_GetMaxWert(connection_, "Ta", "Ta_Nr", " WHERE Ta_Nr < 7"), 5.0);
  Exec({"CREATE TABLE Leer (Nr LONG)"});
  // An empty table's maximum is Null, which gives 0; a query failure gives -1.
  EXPECT_EQ(ADO_GetMaxWert(connection_, "Leer", "Nr", ""), 0.0);
  EXPECT_EQ(ADO_GetMaxWert(connection_, "Fehlt", "Nr", ""), -1.0);
}

TEST_F(TableFieldsTest, TabelleKopierenEmptiesAndCopiesBetweenTheGivenConnections) {
  db::Connection target = folder_.Open("zstaende.mdb");
  target.Execute(
      "CREATE TABLE Ta (Ta_Nr LONG, Ta_Einheit TEXT(10), Ta_Name TEXT(20), "
      "Ta_Wert DOUBLE)");
  // Row 99 must disappear, because a copy without a key field empties the target first.
  target.Execute("INSERT INTO Ta (Ta_Nr) VALUES (99)");
  ADO_TabelleKopieren(connection_, target, "Ta", "", "", "");
  EXPECT_EQ(target.Execute("SELECT Count(*) FROM Ta").Fields(0).Value(), Variant::Long(2));
  EXPECT_EQ(target.Execute("SELECT Ta_Wert FROM Ta WHERE Ta_Einheit = 'kWh'").Fields(0).Value(),
            Variant(2.75));
  EXPECT_TRUE(target.Execute("SELECT Ta_Name FROM Ta WHERE Ta_Nr = 7").Fields(0).Value().IsNull());
}

TEST_F(TableFieldsTest, TabelleKopierenRollsBackOnAnError) {
  db::Connection target = folder_.Open("zstaende.mdb");
  // Copying the four-column rows into this table fails after the target has been emptied inside
  // the transaction. The rollback must restore row 99 as the only row.
  target.Execute("CREATE TABLE Ta (Ta_Nr LONG, Ta_Einheit TEXT(10))");  // two columns missing
  target.Execute("INSERT INTO Ta (Ta_Nr) VALUES (99)");
  EXPECT_THROW(ADO_TabelleKopieren(connection_, target, "Ta", "", "", ""), platform::vb::VbError);
  EXPECT_EQ(target.Execute("SELECT Ta_Nr FROM Ta").Fields(0).Value(), Variant::Long(99));
  EXPECT_EQ(target.Execute("SELECT Count(*) FROM Ta").Fields(0).Value(), Variant::Long(1));
}

TEST_F(TableFieldsTest, TabelleKopierenByKey) {
  db::Connection target = folder_.Open("zstaende.mdb");
  target.Execute("CREATE TABLE Kunde (Name TEXT(20), Ort TEXT(20))");
  target.Execute("INSERT INTO Kunde VALUES ('O''Brien', 'Cork')");
  target.Execute("INSERT INTO Kunde VALUES ('Meier', 'Bern')");
  connection_.Execute("INSERT INTO Kunde VALUES ('Neu', 'Wien')");
  // Matched by Name: O'Brien takes the source's Ort, Meier has no source row and stays, and Neu is
  // added, giving 3 rows.
  ADO_TabelleKopieren(connection_, target, "Kunde", "Name", "", "");
  EXPECT_EQ(target.Execute("SELECT Count(*) FROM Kunde").Fields(0).Value(), Variant::Long(3));
  EXPECT_EQ(target.Execute("SELECT Ort FROM Kunde WHERE Name = 'O''Brien'").Fields(0).Value(),
            Variant("Dublin"));
  EXPECT_EQ(target.Execute("SELECT Ort FROM Kunde WHERE Name = 'Neu'").Fields(0).Value(),
            Variant("Wien"));

  // A key value limits the copy to that key's rows.
  connection_.Execute("UPDATE Kunde SET Ort = 'Graz'");
  // All source rows now say Graz, but only Neu's row is copied, so O'Brien keeps Dublin.
  ADO_TabelleKopieren(connection_, target, "Kunde", "Name", "Neu", "");
  EXPECT_EQ(target.Execute("SELECT Ort FROM Kunde WHERE Name = 'Neu'").Fields(0).Value(),
            Variant("Graz"));
  EXPECT_EQ(target.Execute("SELECT Ort FROM Kunde WHERE Name = 'O''Brien'").Fields(0).Value(),
            Variant("Dublin"));
}

TEST_F(TableFieldsTest, TableAndColumnTests) {
  // The view must not count, because only entries of type "TABLE" match.
  Exec({"CREATE VIEW Sicht AS SELECT * FROM Ta"});
  EXPECT_TRUE(ADO_TabelleExistiert(connection_, "ta"));
  EXPECT_TRUE(ADO_TabelleExistiert(connection_, "KUNDE"));
  EXPECT_FALSE(ADO_TabelleExistiert(connection_, "Sicht"));
  EXPECT_FALSE(ADO_TabelleExistiert(connection_, "Fehlt"));

  db::Connection closed;
  // ADO_TabelleExistiert lets the closed connection's error through, while ADO_TabelleVorhanden
  // turns it into False.
  EXPECT_THROW(ADO_TabelleExistiert(closed, "Ta"), platform::vb::VbError);
  EXPECT_FALSE(ADO_TabelleVorhanden("Ta", closed));
  EXPECT_TRUE(ADO_TabelleVorhanden("Ta", connection_));

  // SQL Server's statement is not understood here.
  EXPECT_FALSE(ADO_SpalteExistiertSQLServer(connection_, "Ta", "Ta_Nr"));
}

TEST(NullErsetzenTest, OnlyNullIsReplaced) {
  EXPECT_EQ(ADO_NullErsetzen(Variant::Null(), 0), Variant::Long(0));
  // An Empty Variant is not Null, so it is returned unchanged.
  EXPECT_EQ(ADO_NullErsetzen(Variant(), 0), Variant());
  EXPECT_EQ(ADO_NullErsetzen("a", 0), Variant("a"));
}

TEST(FehlerProtokollierenTest, LogsTheErrorBeingHandled) {
  JetConnectionFolder folder;
  try {
    throw std::runtime_error("Feld fehlt");
  } catch (const std::exception&) {
    // Without an argument, the function takes the text of the exception being handled; the log
    // line shows it after a tab and ends with CRLF.
    ADO_FehlerProtokollieren();
  }
  EXPECT_NE(folder.LogText().find("\tFeld fehlt\r\n"), std::string::npos) << folder.LogText();
}

}  // namespace
}  // namespace orvo
