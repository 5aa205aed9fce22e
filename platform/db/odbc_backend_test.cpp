/*
 * Tests the ODBC backend against a MariaDB server reached through the MariaDbTest fixture, with
 * one check that runs without the fixture. Each fixture test opens a session with Open() and
 * creates its own tables with Run. It then reads results back through Query, which drains a
 * statement into rows of Variants, or through ErrorOf, which returns the EngineError a statement
 * throws. The cases cover error classes and their ADO numbers, quoting of backslashes, local XML
 * loading, escaping in the connection text, bound values and the types they read back as, column
 * metadata, the catalog, and transactions.
 */
#include "platform/db/odbc_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/db_errors.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/vb_date.h"

namespace platform::db {
namespace {

using ::testing::HasSubstr;
using testing::MariaDbTest;
using vb::Variant;
using Rows = std::vector<std::vector<Variant>>;

// Every row of a query.
Rows Query(Session& session, const std::string& sql) {
  // Fetch returning false ends the loop, so a query that matches nothing gives an empty Rows,
  // which some tests check for. ColumnCount is read again on every row.
  auto stmt = session.Prepare(sql, SqlDialect::kProgramAdo);
  stmt->Execute();
  Rows rows;
  while (stmt->Fetch()) {
    std::vector<Variant> row;
    for (int i = 0; i < stmt->ColumnCount(); ++i) row.push_back(stmt->Value(i));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The error a statement fails with.
EngineError ErrorOf(Session& session, const std::string& sql) {
  // When nothing is thrown, the test is marked failed and a kGeneral error with empty text is
  // returned, so the caller's checks still run and report their own mismatch.
  try {
    session.Prepare(sql, SqlDialect::kProgramAdo)->Execute();
  } catch (const EngineError& error) {
    return error;
  }
  ADD_FAILURE() << "no error from " << sql;
  return EngineError(Failure::kGeneral, "");
}

class OdbcBackendTest : public MariaDbTest {};

// The table is named Zaehler, zaehler and ZAEHLER in turn, so this test depends on the server
// matching table names without regard to case.
TEST_F(OdbcBackendTest, DuplicateKeyIsAStatementErrorAndKeepsTheRow) {
  auto session = Open();
  Run(*session, "CREATE TABLE Zaehler (Nr INT PRIMARY KEY, Name VARCHAR(20))");
  Run(*session, "INSERT INTO Zaehler VALUES (1, 'alt')");
  auto insert =
      session->Prepare("INSERT INTO zaehler (Nr, Name) VALUES (?, ?)", SqlDialect::kProgramAdo);
  insert->Bind(1, Variant(1));
  insert->Bind(2, Variant("neu"));
  try {
    insert->Execute();
    FAIL() << "a second row with key 1 was accepted";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.failure(), Failure::kDuplicateKey);
    EXPECT_EQ(AdoNumber(error.failure(), /*jet=*/false), kStatementFailed);  // 80040E14
    EXPECT_THAT(error.what(), HasSubstr("Duplicate entry '1'"));
  }
  // The rejected insert leaves the first row with its old name.
  EXPECT_EQ(Query(*session, "SELECT Nr, Name FROM ZAEHLER"), (Rows{{Variant(1), Variant("alt")}}));
}

// The key ends up in SQL as 'x\'' OR 1=1 -- '. When the backslash is plain text, the doubled
// apostrophe stays inside the value and no row matches. If the backslash escaped the quote, the
// string would close early, OR 1=1 would run, and 'geheim' would come back.
TEST_F(OdbcBackendTest, ABackslashCannotEndAQuotedValue) {
  auto session = Open();
  Run(*session, "CREATE TABLE Kunde (Name VARCHAR(40))");
  Run(*session, "INSERT INTO Kunde VALUES ('geheim')");
  // A key written the program's way (apostrophes doubled) that tries to escape its quote.
  const std::string key = "x\\'' OR 1=1 -- ";
  EXPECT_TRUE(Query(*session, "SELECT Name FROM Kunde WHERE Name = '" + key + "'").empty());
  // The backslash just before the closing quote is read as text, so both backslashes come back.
  EXPECT_EQ(Query(*session, "SELECT 'C:\\Daten\\'"), (Rows{{Variant("C:\\Daten\\")}}));
}

// The file gives one row as child field elements and the other as attributes, and both forms must
// load, with their UTF-8 umlauts intact.
TEST_F(OdbcBackendTest, LoadXmlLocalInfileReadsAFileOfThisMachine) {
  fs::TempFolder folder;
  folder.WriteFile("kunden.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<resultset>\n"
                   "  <row><field name=\"customer_id\">7</field>"
                   "<field name=\"name\">Müller Söhne</field></row>\n"
                   "  <row customer_id=\"8\" name=\"Zähler-Straße\"/>\n"
                   "</resultset>\n");
  auto session = Open();
  Run(*session, "CREATE TABLE lumio_customers (customer_id INT PRIMARY KEY, name VARCHAR(50))");
  // The table is created in lower case but loaded as Lumio_Customers, which again relies on
  // case-blind table names.
  auto load = session->Prepare("LOAD XML LOCAL INFILE '" + folder / "kunden.xml" +
                                   "' INTO TABLE Lumio_Customers ROWS IDENTIFIED BY '<row>'",
                               SqlDialect::kProgramAdo);
  load->Execute();
  EXPECT_EQ(load->RowsAffected(), 2);
  EXPECT_EQ(Query(*session, "SELECT customer_id, name FROM lumio_customers ORDER BY 1"),
            (Rows{{Variant(7), Variant("Müller Söhne")}, {Variant(8), Variant("Zähler-Straße")}}));
}

// The password holds a semicolon and braces, which the connection text must escape so the driver
// reads it as one value.
TEST_F(OdbcBackendTest, PasswordWithSemicolonAndBracesLogsIn) {
  auto session = Open();
  const std::string user = database_->name() + "_u";
  const std::string password = "p;w{x}}";
  Run(*session, "CREATE USER '" + user + "'@'%' IDENTIFIED BY 'p;w{x}}'");
  Run(*session, "GRANT SELECT ON " + database_->name() + ".* TO '" + user + "'@'%'");

  std::string text = testing::MariaDbConnectionText(server_, database_->name(), user, password);
  // The value is wrapped in braces and each closing brace is doubled: p;w{x}} has two, which
  // become four, and the wrapping brace follows, so five stand at the end. Opening braces are left
  // alone.
  EXPECT_THAT(text, HasSubstr("; PWD={p;w{x}}}}}; Option=3"));
  auto other = OpenOdbcSession(text);
  // CURRENT_USER shows the login used the new account, not the fixture's.
  EXPECT_EQ(Query(*other, "SELECT CURRENT_USER()"), (Rows{{Variant(user + "@%")}}));
  // The second session is closed before its user is dropped.
  other.reset();
  Run(*session, "DROP USER '" + user + "'@'%'");
}

// Uses no fixture; it depends on the drivers that odbcinst.ini lists on the test machine.
TEST(OdbcDriverTest, AMissingDriverIsNamedInTheError) {
  EXPECT_TRUE(OdbcDriverInstalled("MySQL ODBC 5.1 Driver"));
  EXPECT_TRUE(OdbcDriverInstalled("mysql odbc 5.2w driver"));
  try {
    OpenOdbcSession("DRIVER={SQL Server Native Client 10.0}; DATABASE=x; SERVER=127.0.0.1");
    FAIL() << "opened a driver that is not installed";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.failure(), Failure::kConnection);
    // A missing driver maps to kEFail, not to the kStatementFailed that server errors use.
    EXPECT_EQ(AdoNumber(error.failure(), false), kEFail);
    EXPECT_THAT(error.what(), HasSubstr("\"SQL Server Native Client 10.0\" ist nicht installiert"));
  }
}

TEST_F(OdbcBackendTest, BoundValuesComeBackAsVariants) {
  auto session = Open();
  EXPECT_EQ(session->Kind(), EngineKind::kMySql);
  Run(*session,
      "CREATE TABLE Werte (Id INT AUTO_INCREMENT PRIMARY KEY, L INT, D DOUBLE, Dt DATETIME, "
      "T VARCHAR(30), B TINYINT, C DECIMAL(12,4), Big BIGINT, Memo MEDIUMTEXT)");
  auto insert = session->Prepare(
      "INSERT INTO Werte (L, D, Dt, T, B, C, Big, Memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      SqlDialect::kProgramAdo);
  // Eight "?" markers give eight parameters, numbered from 1 in Bind.
  ASSERT_EQ(insert->ParameterCount(), 8);
  const vb::VbDate date = vb::SerialFromCivil(2024, 3, 31, 2, 30, 15);
  // Longer than one read of the driver, with a character outside the first plane.
  const std::string memo = std::string(5000, 'x') + "äöü€😀";
  insert->Bind(1, Variant(-42));
  insert->Bind(2, Variant(2.5));
  insert->Bind(3, Variant(date));
  insert->Bind(4, Variant("Grüße ÄÖÜ ß €"));
  // True is stored in TINYINT and reads back as the number 1, not as a Boolean.
  insert->Bind(5, Variant(true));
  // Read back from DECIMAL(12,4) as the Double 12.3456, so 123456 here stands for 12.3456.
  insert->Bind(6, Variant(vb::Currency{123456}));
  insert->Bind(7, Variant(5e9));
  insert->Bind(8, Variant(memo));
  insert->Execute();
  EXPECT_EQ(insert->RowsAffected(), 1);
  // The table is new, so AUTO_INCREMENT hands out 1 and then 2 for the second insert.
  EXPECT_EQ(session->LastInsertId(), 1);
  // The same statement again, with nothing but Null and Empty.
  for (int i = 1; i <= 8; ++i) insert->Bind(i, i % 2 ? Variant::Null() : Variant());
  insert->Execute();
  EXPECT_EQ(session->LastInsertId(), 2);

  Rows rows =
      Query(*session, "SELECT L, D, Dt, T, B, C, Big, Memo, 'Grüße' FROM Werte ORDER BY Id");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<Variant>{Variant(-42), Variant(2.5), Variant(date),
                                           Variant("Grüße ÄÖÜ ß €"), Variant(1), Variant(12.3456),
                                           Variant(5e9), Variant(memo), Variant("Grüße")}));
  // Only the eight table columns are checked, because the ninth is the literal and is never null.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(rows[1][i].IsNull()) << "column " << i;
}

TEST_F(OdbcBackendTest, BinariesTimesAndZeroDatesReadBack) {
  auto session = Open();
  Run(*session, "CREATE TABLE Roh (Id INT PRIMARY KEY, Bin BLOB, Zeit TIME, Datum DATE)");
  Run(*session, "INSERT INTO Roh VALUES (1, UNHEX('00FF10'), '13:45:10', '0000-00-00')");
  Rows rows = Query(*session, "SELECT Bin, Zeit, Datum FROM Roh");
  ASSERT_EQ(rows.size(), 1u);
  // The BLOB comes back as a byte string of length 3 that keeps its zero byte.
  EXPECT_EQ(rows[0][0], Variant(std::string("\x00\xff\x10", 3)));
  // A TIME comes back as a date serial on 1899-12-30 carrying that time.
  EXPECT_EQ(rows[0][1], Variant(vb::SerialFromCivil(1899, 12, 30, 13, 45, 10)));
  EXPECT_TRUE(rows[0][2].IsNull());  // MySQL's zero date names no day
}

TEST_F(OdbcBackendTest, ResultColumnsDescribeTypesKeysAndOrigin) {
  auto session = Open();
  Run(*session,
      "CREATE TABLE Messwerte (Id INT AUTO_INCREMENT PRIMARY KEY, Tm INT NOT NULL, "
      "Wert DOUBLE, Name VARCHAR(40), Notiz TEXT, Datum DATETIME, Betrag DECIMAL(12,3), "
      "Flag TINYINT, Klein SMALLINT)");
  auto stmt =
      session->Prepare("SELECT m.*, Wert * 2 AS Doppelt FROM MessWerte m", SqlDialect::kProgramAdo);
  stmt->Execute();
  ASSERT_EQ(stmt->ColumnCount(), 10);
  struct Expected {
    const char* name;
    DataTypeEnum type;
    int64_t size;
    bool key;
    bool autoincrement;
  };
  // Sizes follow the driver: characters for VARCHAR and bytes for fixed numbers, with the reported
  // values for TEXT, DATETIME and DECIMAL.
  const Expected expected[] = {
      {"Id", adInteger, 4, true, true},
      {"Tm", adInteger, 4, false, false},
      {"Wert", adDouble, 8, false, false},
      {"Name", adVarWChar, 40, false, false},
      {"Notiz", adLongVarWChar, 65535, false, false},
      {"Datum", adDBTimeStamp, 16, false, false},
      {"Betrag", adNumeric, 19, false, false},
      {"Flag", adTinyInt, 1, false, false},
      {"Klein", adSmallInt, 2, false, false},
      {"Doppelt", adDouble, 8, false, false},
  };
  for (int i = 0; i < 10; ++i) {
    const ColumnInfo& c = stmt->Column(i);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.name, expected[i].name);
    EXPECT_EQ(c.type, expected[i].type);
    EXPECT_EQ(c.size, expected[i].size);
    EXPECT_EQ(c.primary_key, expected[i].key);
    EXPECT_EQ(c.autoincrement, expected[i].autoincrement);
    // The computed column Doppelt, index 9, has no base table or base column.
    EXPECT_EQ(c.base_table, i < 9 ? "messwerte" : "");
    EXPECT_EQ(c.base_column, i < 9 ? expected[i].name : "");
  }
  EXPECT_FALSE(stmt->Column(1).nullable);
  EXPECT_TRUE(stmt->Column(2).nullable);
  EXPECT_EQ(stmt->Column(3).declared_type, "varchar(40)");
  EXPECT_EQ(stmt->Column(6).declared_type, "decimal(12,3)");
  EXPECT_EQ(stmt->Column(6).scale, 3);

  // The catalog lists only the table's nine stored columns, without the computed one.
  std::vector<ColumnInfo> columns = session->Columns("MESSWERTE");
  ASSERT_EQ(columns.size(), 9u);
  EXPECT_EQ(columns[0].name, "Id");
  EXPECT_TRUE(columns[0].primary_key);
  EXPECT_TRUE(columns[0].autoincrement);
  EXPECT_EQ(columns[3].type, adVarWChar);
}

TEST_F(OdbcBackendTest, CatalogListsTablesViewsAndKeys) {
  auto session = Open();
  Run(*session, "CREATE TABLE Ier (Nr INT PRIMARY KEY, Name VARCHAR(20))");
  Run(*session, "CREATE TABLE Kanal (IerNr INT, KanalNr INT, PRIMARY KEY (KanalNr, IerNr))");
  Run(*session, "CREATE VIEW V_Kanal AS SELECT IerNr FROM Kanal");

  std::vector<TableEntry> tables = session->Tables();
  std::vector<std::pair<std::string, std::string>> listed;
  for (const TableEntry& t : tables) listed.emplace_back(t.name, t.type);
  // Names come back in lower case and sorted, with views marked VIEW.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                        {"ier", "TABLE"}, {"kanal", "TABLE"}, {"v_kanal", "VIEW"}}));
  // Key columns come in key order, KanalNr first, not in table order.
  EXPECT_EQ(session->PrimaryKey("KANAL"), (std::vector<std::string>{"KanalNr", "IerNr"}));
  EXPECT_TRUE(session->PrimaryKey("V_Kanal").empty());
  EXPECT_EQ(session->DatabaseName(), database_->name());
  // The name is wrapped in backticks and the inner backtick is doubled.
  EXPECT_EQ(session->QuoteName("a`b"), "`a``b`");
  try {
    // An unknown table throws kUnknownTable instead of returning an empty list.
    session->Columns("Fehlt");
    FAIL() << "columns of a missing table";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.failure(), Failure::kUnknownTable);
  }
}

TEST_F(OdbcBackendTest, ServerErrorsAreClassifiedWithTheDriversText) {
  auto session = Open();
  Run(*session, "CREATE TABLE T (Nr INT PRIMARY KEY, Pflicht INT NOT NULL)");
  struct Case {
    const char* sql;
    Failure failure;
    const char* text;
  };
  const Case cases[] = {
      // The probe AddFieldToTable runs for a column that is missing.
      {"SELECT Fehlt FROM T Limit 1", Failure::kUnknownColumn, "Unknown column 'Fehlt'"},
      {"SELECT * FROM Fehlt", Failure::kUnknownTable, "doesn't exist"},
      {"SELEKT 1", Failure::kStatement, "You have an error in your SQL syntax"},
      {"INSERT INTO T (Nr, Pflicht) VALUES (1, NULL)", Failure::kConstraint, "cannot be null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EngineError error = ErrorOf(*session, c.sql);
    EXPECT_EQ(error.failure(), c.failure);
    EXPECT_THAT(error.what(), HasSubstr(c.text));
    // All four classes share one ADO number, so callers tell them apart only by failure().
    EXPECT_EQ(AdoNumber(error.failure(), false), kStatementFailed);
  }
}

TEST_F(OdbcBackendTest, RollbackLeavesNothingAndCommitKeepsTheRows) {
  auto session = Open();
  Run(*session, "CREATE TABLE Buchung (Nr INT PRIMARY KEY, Wert DOUBLE)");
  Run(*session, "INSERT INTO Buchung VALUES (1, 1), (2, 1)");

  session->BeginTransaction();
  EXPECT_TRUE(session->InTransaction());
  Run(*session, "INSERT INTO Buchung VALUES (3, 1)");
  Run(*session, "DELETE FROM Buchung WHERE Nr = 1");
  EXPECT_THROW(session->BeginTransaction(), EngineError);  // they do not nest
  // The insert of row 3 and the delete of row 1 are both undone.
  session->Rollback();
  EXPECT_FALSE(session->InTransaction());
  EXPECT_EQ(Query(*session, "SELECT Nr FROM Buchung ORDER BY Nr"),
            (Rows{{Variant(1)}, {Variant(2)}}));

  session->BeginTransaction();
  // Uses kNative, unlike the kProgramAdo that the other statements here use.
  auto update = session->Prepare("UPDATE Buchung SET Wert = ? WHERE Nr >= ?", SqlDialect::kNative);
  // Rows 1 and 2 already hold 1, so no value changes, yet two rows are counted.
  update->Bind(1, Variant(1.0));
  update->Bind(2, Variant(1));
  update->Execute();
  // Option=3 asks for the rows found, not only the rows whose values changed.
  EXPECT_EQ(update->RowsAffected(), 2);
  session->Commit();
  // A separate session sees the committed values, so Commit made them visible beyond this session.
  auto other = Open();
  EXPECT_EQ(Query(*other, "SELECT COUNT(*) FROM Buchung WHERE Wert = 1"), (Rows{{Variant(2)}}));
}

}  // namespace
}  // namespace platform::db
