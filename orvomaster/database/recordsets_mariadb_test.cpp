/*
 * Runs the recordset helpers against a MariaDB scratch database reached through the ODBC provider,
 * which EngineTypeOf reports as engine type 5. Engine5Test creates t and Kunde and resets shared
 * state around each test. The tests check the limit clause, single-field reads and writes, copying
 * a table into a second database, and the XML export.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/database/xml_export.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

// Recordsets, single fields and the table copy on engine type 5: the private MariaDB server
// reached through the ODBC provider, as the system connects engine type 5.
namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;

// Opens an engine-5 connection on a database of the test server.
db::Connection OpenEngine5(const std::string& connection_text) {
  // EngineTypeOf reads the provider set here, so this connection counts as engine 5. The cursor
  // location must be set before Open.
  db::Connection connection;
  connection.SetProvider("MSDASQL");
  connection.SetCursorLocation(db::adUseClient);
  connection.SetConnectionString(connection_text);
  connection.Open();
  return connection;
}

// A scratch database with t (Nr 1 to 5, Name, Wert) and Kunde (Name, Ort), and a start
// folder for the daily log.
class Engine5Test : public db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    // Nothing more is set up when the base fixture skipped the test or failed fatally.
    if (IsSkipped() || HasFatalFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    // Runs before the connection opens and again in TearDown, so state left by one test does not
    // reach the next.
    ResetDatabaseState();
    connection_ = OpenEngine5(ConnectionText());
    // Row 3 has a NULL Wert, which the row-array and field tests rely on. The doubled quote stores
    // O'Brien, which tests quoting in the key lookup.
    Exec({"CREATE TABLE t (Nr INT PRIMARY KEY, Name VARCHAR(20), Wert DOUBLE)",
          "INSERT INTO t VALUES (1, 'a', 0.5), (2, 'B', 2.75), (3, 'c', NULL), (4, 'D', 1), "
          "(5, 'e', 2)",
          "CREATE TABLE Kunde (Name VARCHAR(20) PRIMARY KEY, Ort VARCHAR(20))",
          "INSERT INTO Kunde VALUES ('O''Brien', 'Dublin')"});
  }
  void TearDown() override {
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  void Exec(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) connection_.Execute(sql);
  }
  static Variant Scalar(db::Connection& connection, const std::string& sql) {
    return connection.Execute(sql).Fields(0).Value();
  }

  std::unique_ptr<MandantStartFolder> folder_;
  db::Connection connection_;
};

TEST_F(Engine5Test, GetRecordsetLimitsTheOuterQuery) {
  EXPECT_EQ(EngineTypeOf(connection_), 5);
  db::Recordset recordset;
  std::string sql = "SELECT Nr AS n FROM t WHERE Nr IN (SELECT Nr FROM t) ORDER BY Nr DESC;";
  // Row limit 2 on engine 5 drops the ';' and appends "limit 2" after the outer ORDER BY, leaving
  // the subquery unbounded. With DESC the first row is Nr 5.
  ASSERT_TRUE(ADO_GetRecordset(connection_, recordset, sql, 0, -1, 2)) << LetzterFehler;
  EXPECT_EQ(sql, "SELECT Nr AS n FROM t WHERE Nr IN (SELECT Nr FROM t) ORDER BY Nr DESC limit 2");
  EXPECT_EQ(recordset.RecordCount(), 2);
  EXPECT_EQ(platform::vb::CLng(recordset.Fields("n").Value()), 5);

  std::vector<std::vector<Variant>> rows;
  std::string three = "SELECT Nr, Name, Wert FROM t WHERE Nr = 3";
  // One row of three columns gives three vectors. rows[2][0] is Wert of Nr 3, which is NULL.
  ASSERT_EQ(ADO_GetRowsInArray(connection_, three, rows), 1);
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[2][0].IsNull());

  db::Recordset failing;
  std::string bad = "SELECT * FROM fehlt";
  EXPECT_FALSE(ADO_GetRecordset(connection_, failing, bad));
  // AktBenutzer is empty here, so nothing stands between "User=" and the two spaces.
  EXPECT_NE(folder_->Log().find("ADO_GetRecordset User=  "), std::string::npos);
}

TEST_F(Engine5Test, SingleFields) {
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "Kunde", "Name", "O'Brien", "Ort"), "Dublin");
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "t", "Nr", 2, "Name"), "B");
  // With no table or key, the given SQL is used. Each listed field's value is followed by ";", so
  // the NULL Wert gives an empty first item.
  EXPECT_EQ(ADO_GetTabellenFeld(connection_, "", "", "", "Wert;Name", "SELECT * FROM t WHERE Nr=3"),
            ";c;");
  EXPECT_EQ(LetzterFehler, "Null");

  // "7,5" is written with a decimal comma. The maximum check further down reads it back as 7.5.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "t", "Nr", 2, "Name;Wert", "Bb;7,5", false), 0)
      << LetzterFehler;
  EXPECT_EQ(Scalar(connection_, "SELECT Name FROM t WHERE Nr = 2"), Variant("Bb"));
  // A missing key gives -2 and nothing is inserted. With the last argument true, row 9 is added.
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "t", "Nr", 9, "Nr;Name", "9;neu", false), -2);
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "t", "Nr", 9, "Nr;Name", "9;neu", true), 0);
  EXPECT_EQ(Scalar(connection_, "SELECT Name FROM t WHERE Nr = 9"), Variant("neu"));

  Variant key = 0;
  std::string fields = "Nr;Name";
  EXPECT_EQ(ADO_SetTabellenFeld(connection_, "t", "Nr", key, fields, "12;zwölf", true), 0);
  EXPECT_EQ(platform::vb::CDbl(key), 13.0);

  EXPECT_EQ(ADO_GetMaxWert(connection_, "t", "Wert", " WHERE Nr < 4"), 7.5);  // written above
  // No matching row gives 0, and a missing table gives -1.
  EXPECT_EQ(ADO_GetMaxWert(connection_, "t", "Wert", " WHERE Nr > 99"), 0.0);
  EXPECT_EQ(ADO_GetMaxWert(connection_, "fehlt", "Wert", ""), -1.0);

  // The table name is matched without regard to case.
  EXPECT_TRUE(ADO_TabelleExistiert(connection_, "KUNDE"));
  EXPECT_FALSE(ADO_TabelleExistiert(connection_, "fehlt"));
  EXPECT_FALSE(ADO_SpalteExistiertSQLServer(connection_, "t", "Nr"));
}

TEST_F(Engine5Test, TabelleKopierenInOneTransaction) {
  db::testing::ScratchDatabase other(server_);
  db::Connection target = OpenEngine5(other.ConnectionText());
  target.Execute("CREATE TABLE t (Nr INT PRIMARY KEY, Name VARCHAR(20), Wert DOUBLE)");
  target.Execute("INSERT INTO t VALUES (99, 'alt', 0)");
  // The five source rows replace the target's row 99, so the count is 5, not 6.
  ADO_TabelleKopieren(connection_, target, "t", "", "", "");
  EXPECT_EQ(platform::vb::CLng(Scalar(target, "SELECT Count(*) FROM t")), 5);
  EXPECT_EQ(Scalar(target, "SELECT Wert FROM t WHERE Nr = 2"), Variant(2.75));

  // A target that cannot take the rows keeps what it had.
  target.Execute("DROP TABLE t");
  target.Execute("CREATE TABLE t (Nr INT PRIMARY KEY, Name VARCHAR(20))");  // no Wert
  target.Execute("INSERT INTO t VALUES (99, 'x')");
  // The copy fails on the missing Wert column, and the target keeps its single old row, so no
  // partial copy remains.
  EXPECT_THROW(ADO_TabelleKopieren(connection_, target, "t", "", "", ""), platform::vb::VbError);
  EXPECT_EQ(platform::vb::CLng(Scalar(target, "SELECT Count(*) FROM t")), 1);
  EXPECT_EQ(Scalar(target, "SELECT Name FROM t"), Variant("x"));
}

TEST_F(Engine5Test, XmlExport) {
  folder_->WriteFile("x.xml", "old");
  // An existing file is overwritten and the row count comes back as a Long. A failing query gives
  // Integer -99 and leaves the previous file as it was.
  EXPECT_EQ(ADO_DB_SQL_Export_Nach_XML(connection_, ".\\x.xml", "SELECT * FROM t", true),
            Variant::Long(5));
  EXPECT_NE(folder_->ReadFile("x.xml").find("<z:row"), std::string::npos);
  EXPECT_EQ(ADO_DB_SQL_Export_Nach_XML(connection_, ".\\x.xml", "SELECT * FROM fehlt", false),
            Variant::Integer(-99));
  EXPECT_NE(folder_->ReadFile("x.xml").find("<z:row"), std::string::npos);
}

}  // namespace
}  // namespace orvo
