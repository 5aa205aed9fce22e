/*
 * Drives Connection end to end against a SQLite file opened through the Jet provider, and against
 * server providers that have no driver here. The fixture creates the file before each test, and
 * OpenJet sets provider, properties and mode the way the calling code does before Open. Tests
 * cover reading settings back without the password, refusals on an open or closed connection,
 * error numbers mapped from SQLite failures, case folding of text and field names with umlauts,
 * schema listing, Jet boolean storage, SELECT INTO copies and rollback after a failed write.
 */
#include "platform/db/connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::db {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using vb::ErrorOf;
using vb::Variant;

// True when stat succeeds, which is all the tests need to tell whether a file was created.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The error a call raises, with its description.
vb::VbError ErrorFrom(const std::function<void()>& action) {
  // Returns the VbError the action throws so a test can check both number and description;
  // exceptions of other types are not caught here.
  try {
    action();
  } catch (const vb::VbError& e) {
    return e;
  }
  // With no error the test fails here, and the returned number 0 also fails any number check by
  // the caller.
  ADD_FAILURE() << "no error";
  return vb::VbError(0, "-");
}

class JetConnectionTest : public ::testing::Test {
 protected:
  // Creates the database file before each test, since opening through the Jet provider does not
  // create a missing file.
  void SetUp() override { OpenSqliteSession(path_, /*create=*/true); }

  // Opens the way ADO_ConnectDB does for engine type 1.
  Connection OpenJet() {
    Connection connection;
    connection.SetProvider(kJetProvider);
    connection.SetProperty("Data Source", Variant(path_));
    // The password is set only to show that it never comes back through ConnectionString.
    connection.SetProperty("Jet OLEDB:Database Password", Variant("geheim"));
    connection.SetProperty("Persist Security Info", Variant(false));
    connection.SetMode(adModeReadWrite);
    connection.Open();
    return connection;
  }

  // Declared before path_, which is computed from it; swapping the two would build the path from a
  // folder not yet constructed.
  fs::TempFolder folder_;
  std::string path_ = folder_ / "basis.mdb";
};

TEST_F(JetConnectionTest, ReadsBackProviderAndPropertiesButNoPassword) {
  Connection connection = OpenJet();
  EXPECT_EQ(connection.State(), adStateOpen);
  EXPECT_EQ(connection.Provider(), "Microsoft.Jet.OLEDB.4.0");
  // Property names are looked up ignoring case.
  EXPECT_EQ(connection.Property("data source"), Variant(path_));
  EXPECT_EQ(connection.Mode(), adModeReadWrite);
  // A Jet file connection reports no default database.
  EXPECT_EQ(connection.DefaultDatabase(), "");
  std::string text = connection.ConnectionString();
  EXPECT_THAT(text, HasSubstr("Provider=Microsoft.Jet.OLEDB.4.0;"));
  EXPECT_THAT(text, HasSubstr("Data Source=" + path_));
  EXPECT_THAT(text, Not(HasSubstr("geheim")));
  // An open connection takes no new settings.
  EXPECT_EQ(ErrorOf([&] { connection.SetProvider("MSDASQL"); }), kAdoObjectOpen);
  EXPECT_EQ(ErrorOf([&] { connection.SetProperty("Data Source", Variant("x")); }), kAdoObjectOpen);
  EXPECT_EQ(ErrorOf([&] { connection.Open(); }), kAdoObjectOpen);
  EXPECT_EQ(ErrorOf([&] { connection.Property("Kein Name"); }), kAdoItemNotFound);
  // A copy is the same connection, as a VB object variable.
  Connection same = connection;
  // Closing the copy closes the shared connection, so the original reads adStateClosed, and
  // closing it again raises nothing.
  same.Close();
  EXPECT_EQ(connection.State(), adStateClosed);
  connection.Close();
}

TEST_F(JetConnectionTest, OpensWithAProviderConnectionText) {
  Connection connection;
  // The Provider key inside the text sets Provider, so no SetProvider call is needed.
  connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path_);
  EXPECT_EQ(connection.Provider(), "Microsoft.Jet.OLEDB.4.0");
  EXPECT_EQ(connection.State(), adStateOpen);
}

TEST_F(JetConnectionTest, AMissingFileFailsAndIsNotCreated) {
  std::string missing = folder_ / "fehlt.mdb";
  Connection connection;
  connection.SetProvider(kJetProvider);
  connection.SetProperty("Data Source", Variant(missing));
  vb::VbError error = ErrorFrom([&] { connection.Open(); });
  // A missing file fails with kEFail and its name in the description, and the connection stays
  // closed so it can be set up again.
  EXPECT_EQ(error.Number(), kEFail);
  EXPECT_THAT(error.Description(), HasSubstr("fehlt.mdb"));
  EXPECT_FALSE(Exists(missing));
  EXPECT_EQ(connection.State(), adStateClosed);
  // A file that is no database is refused as well, and left as it was.
  folder_.WriteFile("text.mdb", "kein SQLite");
  connection.SetProperty("Data Source", Variant(folder_ / "text.mdb"));
  EXPECT_EQ(ErrorOf([&] { connection.Open(); }), kEFail);
  // Reading the file back shows the refused open neither overwrote nor converted it.
  EXPECT_EQ(folder_.ReadFile("text.mdb"), "kein SQLite");
}

TEST(ConnectionTest, ServerProvidersWithoutADriverFailClearly) {
  Connection sql_server;
  sql_server.SetProvider("SQLOLEDB");
  sql_server.SetProperty("Initial Catalog", Variant("orvo"));
  // The password sits in the connection text here, not in a property, and must still be dropped
  // from ConnectionString.
  sql_server.SetConnectionString(
      "DRIVER={SQL Server}; DATABASE=orvo; SERVER=10.0.0.1; Port=1433; UID=sa; PWD=x; Option=3");
  vb::VbError error = ErrorFrom([&] { sql_server.Open(); });
  EXPECT_EQ(error.Number(), kEFail);
  // Without a driver for the server the error is kEFail, and its description names the server
  // kind.
  EXPECT_THAT(error.Description(), HasSubstr("SQL Server"));
  EXPECT_THAT(sql_server.ConnectionString(), Not(HasSubstr("PWD=x")));
  // The masked form is "Provider=<name>;" followed by the text exactly as set, with only the PWD
  // value replaced.
  EXPECT_EQ(sql_server.ConnectionStringMasked(),
            "Provider=SQLOLEDB;DRIVER={SQL Server}; DATABASE=orvo; SERVER=10.0.0.1; Port=1433; "
            "UID=sa; PWD=***; Option=3");

  Connection oracle;  // set up by properties, as ADO_ConnectDBStart does
  oracle.SetProvider("OraOLEDB.Oracle.1");
  oracle.SetProperty("Data Source", Variant("ORCL"));
  oracle.SetProperty("User ID", Variant("scott"));
  oracle.SetProperty("Password", Variant("tiger"));
  EXPECT_EQ(ErrorOf([&] { oracle.Open(); }), kEFail);
  // Built from properties, the text lists each as "key=value;" in the order set; the password is
  // masked here and its pair left out entirely from ConnectionString.
  EXPECT_EQ(oracle.ConnectionStringMasked(),
            "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User ID=scott;Password=***;");
  EXPECT_EQ(oracle.ConnectionString(),
            "Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User ID=scott;");

  Connection unknown;
  unknown.SetProvider("Unbekannt.1");
  // A provider no engine is known for fails with kAdoProviderNotFound instead of kEFail.
  EXPECT_EQ(ErrorOf([&] { unknown.Open(); }), kAdoProviderNotFound);
}

TEST_F(JetConnectionTest, StatementErrorsGetJetNumbers) {
  Connection connection = OpenJet();
  connection.Execute("CREATE TABLE Zaehler (LZNR LONG, Name TEXT(20))");
  // The column probe of AddFieldToTable: an unknown column is a missing parameter on Jet.
  EXPECT_EQ(ErrorOf([&] { connection.Execute("SELECT  Top 1 Fehlt FROM Zaehler"); }),
            kNoValueForParameter);
  // A missing table gets its own number, kNoSuchTable, distinct from the missing column above.
  EXPECT_EQ(ErrorOf([&] { connection.Execute("SELECT * FROM Fehlt"); }), kNoSuchTable);
  vb::VbError syntax = ErrorFrom([&] { connection.Execute("SELEKT * FROM Zaehler"); });
  // Any other SQL error becomes kStatementFailed, and the description quotes the failing
  // statement.
  EXPECT_EQ(syntax.Number(), kStatementFailed);
  EXPECT_THAT(syntax.Description(), HasSubstr("SELEKT"));
  connection.Close();
  // After Close, Execute raises kAdoObjectClosed rather than a SQL error.
  EXPECT_EQ(ErrorOf([&] { connection.Execute("SELECT * FROM Zaehler"); }), kAdoObjectClosed);
}

TEST_F(JetConnectionTest, TextComparesIgnoreCaseUmlautsIncluded) {
  Connection connection = OpenJet();
  connection.Execute("CREATE TABLE Kunde (Name TEXT(30))");
  for (const char* name : {"Müller", "MÜLLER", "Mueller", "Möller"}) {
    connection.Execute(std::string("INSERT INTO Kunde (Name) VALUES ('") + name + "')");
  }
  auto count = [&](const std::string& where) {
    Recordset rs = connection.Execute("SELECT COUNT(*) FROM Kunde WHERE " + where);
    return rs.Fields(0).Value();
  };
  // Equality ignores case across umlauts: "müller" matches Müller and MÜLLER, but not Mueller,
  // whose letters differ.
  EXPECT_EQ(count("Name = 'müller'"), Variant(2));
  EXPECT_EQ(count("Name LIKE 'mü%'"), Variant(2));
  // "_" stands for one character, and ü counts as one despite its two UTF-8 bytes: Müller, MÜLLER
  // and Möller match, while Mueller, one letter longer, does not.
  EXPECT_EQ(count("Name LIKE 'M_ller'"), Variant(3));
}

TEST_F(JetConnectionTest, ExecuteOnJetIsForwardOnlyWithoutACount) {
  Connection connection = OpenJet();
  connection.Execute("CREATE TABLE T (A LONG)");
  connection.Execute("INSERT INTO T (A) VALUES (1)");
  Recordset rs = connection.Execute("SELECT * FROM T");
  // Execute returns a forward-only recordset that reports -1 instead of counting its rows.
  EXPECT_EQ(rs.RecordCount(), -1);
  EXPECT_EQ(rs.CursorType(), adOpenForwardOnly);
  EXPECT_FALSE(rs.Eof());
  // A bare table name reads the whole table.
  Recordset table;
  // A bare table name, written in another case than in CREATE TABLE, opens the whole table, and
  // the keyset cursor gives a real count.
  table.Open("t", connection, adOpenKeyset);
  EXPECT_EQ(table.RecordCount(), 1);
}

TEST_F(JetConnectionTest, SchemaListsTablesWithTheirType) {
  Connection connection = OpenJet();
  connection.Execute("CREATE TABLE Zaehler (LZNR LONG)");
  connection.Execute("CREATE TABLE Abc (X LONG)");
  connection.Execute("CREATE VIEW Sicht AS SELECT LZNR FROM Zaehler");
  Recordset rs = connection.OpenSchema(adSchemaTables);
  std::vector<std::pair<std::string, std::string>> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    rows.emplace_back(rs.Fields("TABLE_NAME").Value().StringValue(),
                      rs.Fields("TABLE_TYPE").Value().StringValue());
  }
  // Rows come sorted by name, whatever the creation order, with views typed VIEW.
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                      {"Abc", "TABLE"}, {"Sicht", "VIEW"}, {"Zaehler", "TABLE"}}));
  std::vector<CatalogTable> catalog = CatalogTables(connection);
  ASSERT_EQ(catalog.size(), 3u);
  EXPECT_EQ(catalog[2].Name, "Zaehler");
  EXPECT_EQ(catalog[2].Type, "TABLE");
  // Asking for another schema kind raises kAdoUpdateReadOnly.
  EXPECT_EQ(ErrorOf([&] { connection.OpenSchema(adSchemaColumns); }), kAdoUpdateReadOnly);
}

TEST_F(JetConnectionTest, FieldNamesIgnoreCaseUmlautsIncluded) {
  Connection connection = OpenJet();
  connection.Execute("CREATE TABLE Firma (FirmenStraße TEXT(30), Zähler LONG)");
  connection.Execute("INSERT INTO Firma (FirmenStraße, Zähler) VALUES ('Hauptstr. 1', 3)");
  Recordset rs = connection.Execute("SELECT * FROM Firma");
  EXPECT_EQ(rs.Fields("firmenstraße").Value(), Variant("Hauptstr. 1"));
  EXPECT_EQ(rs.Fields("ZÄHLER").Value(), Variant(3));
  // Name returns the spelling from CREATE TABLE, not the spelling used in the lookup.
  EXPECT_EQ(rs.Fields("zähler").Name(), "Zähler");
}

TEST_F(JetConnectionTest, BooleansAreStoredAsJetStoredThem) {
  Connection connection = OpenJet();
  connection.Execute("CREATE TABLE Schalter (Nr COUNTER, Aktiv BIT)");
  Recordset rs;
  rs.Open("SELECT * FROM Schalter", connection, adOpenKeyset, adLockOptimistic);
  rs.AddNew();
  rs.Fields("Aktiv").SetValue(Variant(true));
  rs.Update();
  rs.AddNew();
  rs.Fields("Aktiv").SetValue(Variant("Falsch"));
  rs.Update();
  rs.Close();
  // True is stored as -1; the text "Falsch" is not, so only the first row matches and MoveNext
  // reaches Eof.
  Recordset check = connection.Execute("SELECT Nr, Aktiv FROM Schalter WHERE Aktiv = -1");
  EXPECT_EQ(check.Fields("Aktiv").Value(), Variant(true));
  // The BIT column reads back typed adBoolean, not as a number.
  EXPECT_EQ(check.Fields("Aktiv").Type(), adBoolean);
  check.MoveNext();
  EXPECT_TRUE(check.Eof());
}

// Side and backup tables are made with SELECT ... INTO and filled later by INSERT ... SELECT:
// their values read back as the source's.
TEST_F(JetConnectionTest, SelectIntoCopiesKeepTheirValuesAndTextCompares) {
  Connection connection = OpenJet();
  connection.Execute(
      "CREATE TABLE Quelle (Nr LONG, Wert DOUBLE, Aktiv BIT, Betrag CURRENCY, Name TEXT(20))");
  connection.Execute(
      "INSERT INTO Quelle (Nr, Wert, Aktiv, Betrag, Name) VALUES (1, 1234567.891, True, 2.2, "
      "'Müller')");
  // Nr = 0 matches no row, so this copies only the table's structure, and the INSERT below fills
  // it.
  connection.Execute("SELECT * INTO Sicherung FROM Quelle WHERE Nr = 0");
  connection.Execute("INSERT INTO Sicherung SELECT * FROM Quelle");
  connection.Execute("SELECT Nr, Wert * 2 AS Doppelt INTO Seite FROM Quelle");
  Recordset rs = connection.Execute("SELECT * FROM Sicherung WHERE Name = 'MÜLLER'");
  ASSERT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Fields("Wert").Value(), Variant(1234567.891));
  EXPECT_EQ(rs.Fields("Aktiv").Value(), Variant(true));
  // Currency holds ten-thousandths, so 2.2 reads back as 22000.
  EXPECT_EQ(rs.Fields("Betrag").Value(), Variant(vb::Currency{22000}));
  // The copy's text column is adVarWChar, and the WHERE on 'MÜLLER' shows it still compares
  // ignoring case.
  EXPECT_EQ(rs.Fields("Name").Type(), adVarWChar);
  rs = connection.Execute("SELECT Doppelt FROM Seite");
  // A computed column keeps its double value: 1234567.891 times 2.
  EXPECT_EQ(rs.Fields("Doppelt").Value(), Variant(2469135.782));
}

TEST_F(JetConnectionTest, RollbackAfterADiskFullWriteSucceeds) {
  Connection connection = OpenJet();
  connection.Execute("CREATE TABLE T (A MEMO)");
  connection.Execute("INSERT INTO T (A) VALUES ('vorher')");
  // The file may not grow past its pages: the next page it needs is a full disk.
  Variant pages = connection.Execute("PRAGMA page_count").Fields(0).Value();
  // Capping the page count at its current value makes any write that needs a new page fail like a
  // full disk.
  connection.Execute("PRAGMA max_page_count = " + vb::CStr(pages));
  connection.BeginTrans();
  connection.Execute("INSERT INTO T (A) VALUES ('klein')");
  // The 50000-character value needs more pages than the file may have, so this insert must raise.
  EXPECT_NE(ErrorOf([&] {
              connection.Execute("INSERT INTO T (A) VALUES ('" + std::string(50000, 'x') + "')");
            }),
            0);
  // Rollback must succeed after the failed write and also undo the small insert, leaving only
  // 'vorher'.
  connection.RollbackTrans();
  Recordset rs = connection.Execute("SELECT COUNT(*) FROM T");
  EXPECT_EQ(rs.Fields(0).Value(), Variant(1));
  EXPECT_NE(ErrorOf([&] { connection.RollbackTrans(); }), 0);  // none active now
}

}  // namespace
}  // namespace platform::db
