// The table definitions and the raw-data update on engine type 5, against the private
// MariaDB server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// A scratch database of the server opened as an ADO connection over ODBC, in a fresh
// Mandant folder (for the log and Orvo.INI).
class TableDefinitionsMariaDbTest : public db::testing::MariaDbTest {
 protected:
  // After a skipped or failed base setup, no folder is made and connection_ is not opened.
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // The Mandant number "005" comes back in the Orvo.INI key OrvoMaster005 that
    // RawDataUpdateBuildsTheLayout reads.
    folder_ = std::make_unique<MandantStartFolder>("005");
    // The reset runs in both SetUp and TearDown, so global database state from one test does not
    // reach the next.
    ResetDatabaseState();
    connection_.Open(ConnectionText());
  }
  void TearDown() override {
    // The connection is closed before the state reset and before the folder is removed.
    connection_.Close();
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  // The columns of a table in order, each as "name:DAO type".
  std::vector<std::string> Columns(const std::string& table) {
    // A SELECT * that returns no rows still gives the field metadata, so empty tables can be
    // listed too.
    db::Recordset rs = connection_.Execute("SELECT * FROM " + table);
    std::vector<std::string> columns;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      columns.push_back(rs.Fields(i).Name() + ":" + std::to_string(rs.Fields(i).DaoType()));
    }
    return columns;
  }

  std::unique_ptr<MandantStartFolder> folder_;
  db::Connection connection_;
};

TEST_F(TableDefinitionsMariaDbTest, RawDataUpdateBuildsTheLayout) {
  ADO_RohdatenbankUpdate(connection_, true);
  // Each column carries its DAO type code, so the expected list checks both the names in order and
  // the type each engine type maps to.
  EXPECT_EQ(Columns("MinMaxTm"),
            (std::vector<std::string>{"TABELLE:12", "DateiNr:4", "MinTm:4", "MaxTm:4",
                                      "HS_SatzNr:4", "MaxDatum:8", "MinDatum:8", "MaxNr:4"}));
  EXPECT_EQ(Columns("ZaehlerStaende"),
            (std::vector<std::string>{"LZNR:4", "Tm:4", "DT:8", "Ta:4", "Idx:4", "ZStand:7",
                                      "Impulse:7"}));
  // The update also stores a text in Orvo.INI under the Mandant's key, and the test checks that
  // text.
  EXPECT_EQ(platform::ini::ReadIniString("OrvoMaster005", "OrvoMaster", ".\\Orvo.INI"), "2,01");

  // A second run finds everything and changes nothing.
  LogSchalter[0] = -1;
  // Logging is on for this run, so an empty log for AddFieldToTable shows that every probe found
  // its column instead of failing.
  ADO_RohdatenbankUpdate(connection_, true);
  EXPECT_EQ(Columns("ZaehlerStaende").size(), 7u);
  EXPECT_EQ(platform::text::Cp1252ToUtf8(folder_->Log()).find("FEHLER AddFieldToTable"),
            std::string::npos);
}

TEST_F(TableDefinitionsMariaDbTest, CreateTables) {
  std::string table = "meter";
  std::string field = "nr";
  int16_t engine = 5;
  // The autoincrement attribute makes NR a key that the server fills; the table name comes back
  // upper-cased.
  ASSERT_EQ(
      DDL_CreateTableADO(connection_, table, field, kDaoLong, kDaoAutoIncrField, true, engine), 0)
      << LetzterFehler;
  EXPECT_EQ(table, "METER");
  // The empty inserts depend on the autoincrement key to fill NR, so two rows give a maximum of 2.
  connection_.Execute("INSERT INTO METER () VALUES ()");
  connection_.Execute("INSERT INTO METER () VALUES ()");
  EXPECT_EQ(vb::CStr(connection_.Execute("SELECT Max(NR) FROM METER").Fields(0).Value()), "2");
  // The second creation of the same table is refused with -1.
  EXPECT_EQ(
      DDL_CreateTableADO(connection_, table, field, kDaoLong, kDaoAutoIncrField, true, engine), -1);
  EXPECT_EQ(LetzterFehler, "Tabelle Existiert bereits");

  table = "Werte";
  field = "Wert";
  // Attribute 2 with nullable false makes a NOT NULL Double column, so the NULL insert below must
  // throw VbError.
  ASSERT_EQ(DDL_CreateTableADO(connection_, table, field, kDaoDouble, 2, false, engine), 0)
      << LetzterFehler;
  // The field name was upper-cased to WERT, and the column reads as DAO type 7.
  EXPECT_EQ(Columns("Werte"), (std::vector<std::string>{"WERT:7"}));
  EXPECT_THROW(connection_.Execute("INSERT INTO Werte (WERT) VALUES (NULL)"), vb::VbError);
}

TEST_F(TableDefinitionsMariaDbTest, SizedTextKeepsItsLength) {
  connection_.Execute("CREATE TABLE T (A INT)");
  // A Text column keeps its size of 50, and the catalog query below confirms the stored length.
  EXPECT_EQ(AddFieldToTable(5, connection_, "T", "Kurz", kDaoText, 50, true, false, false), 0)
      << LetzterFehler;
  // A Memo column is added with the same size argument; only its type is checked afterwards.
  EXPECT_EQ(AddFieldToTable(5, connection_, "T", "Notiz", kDaoMemo, 50, true, false, false), 0)
      << LetzterFehler;
  db::Recordset rs = connection_.Execute("SELECT Kurz, Notiz FROM T");
  EXPECT_EQ(rs.Fields("Kurz").DaoType(), kDaoText);
  EXPECT_EQ(rs.Fields("Kurz").DefinedSize(), 50);
  EXPECT_EQ(rs.Fields("Notiz").DaoType(), kDaoMemo);
  db::Recordset catalog = connection_.Execute(
      "SELECT DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 't' AND COLUMN_NAME = 'Kurz'");
  // The catalog must list the column as varchar with length 50, not as a wider type.
  ASSERT_FALSE(catalog.Eof());
  EXPECT_EQ(vb::CStr(catalog.Fields(0).Value()), "varchar");
  EXPECT_EQ(vb::CStr(catalog.Fields(1).Value()), "50");

  // Fifty characters of four bytes each fit; the server cuts a longer text to the length.
  const std::string fifty = std::string(45, 'x') + "🔥äöüß";
  connection_.Execute("INSERT INTO T (A, Kurz) VALUES (1, '" + fifty + "')");
  connection_.Execute("INSERT INTO T (A, Kurz) VALUES (2, '" + fifty + "y')");
  EXPECT_EQ(vb::CStr(connection_.Execute("SELECT Kurz FROM T WHERE A = 1").Fields(0).Value()),
            fifty);
  EXPECT_EQ(vb::CStr(connection_.Execute("SELECT Kurz FROM T WHERE A = 2").Fields(0).Value()),
            fifty);
}

TEST_F(TableDefinitionsMariaDbTest, ColumnProbeTrustsOnlyAnUnknownColumn) {
  connection_.Execute("CREATE TABLE T (A INT)");
  LetzterFehler.clear();
  // Size 0 is passed as a temporary, which goes through the rvalue overload.
  EXPECT_EQ(AddFieldToTable(5, connection_, "T", "A", kDaoLong, 0, true, false, false), 0);
  EXPECT_EQ(LetzterFehler, "Feld existiert bereits");

  int16_t size = 250;
  // With with_index on engine type 5, the MySQL index statement runs after the ALTER.
  EXPECT_EQ(AddFieldToTable(5, connection_, "T", "Name", kDaoText, size, true, true, false), 0)
      << LetzterFehler;
  EXPECT_EQ(Columns("T"), (std::vector<std::string>{"A:4", "Name:10"}));
  db::Recordset index = connection_.Execute("SHOW INDEX FROM T");
  ASSERT_FALSE(index.Eof());
  // The first index row must name the added column.
  EXPECT_EQ(vb::CStr(index.Fields("Column_name").Value()), "Name");

  // The unquoted name in the probe names another table: an error, not a present column.
  // It is reported with the probe, and no ALTER is tried.
  connection_.Execute("CREATE TABLE `Mess Werte` (A INT)");
  // Logging is switched on so that the probe's failure reaches the log together with the probe
  // SQL.
  LogSchalter[0] = -1;
  EXPECT_EQ(AddFieldToTable(5, connection_, "Mess Werte", "B", kDaoLong, 0, true, false, false),
            -2);
  EXPECT_NE(LetzterFehler, "Feld existiert bereits");
  EXPECT_NE(LetzterFehler, "");
  // The log is read through Cp1252ToUtf8 before the search, because it is written in code page
  // 1252.
  EXPECT_NE(
      platform::text::Cp1252ToUtf8(folder_->Log()).find("SQL > SELECT B FROM Mess Werte Limit 1"),
      std::string::npos);
}

}  // namespace
}  // namespace orvo
