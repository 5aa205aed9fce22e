#include "orvomaster/database/table_definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// A Jet base database and a Jet raw-data database (the global `rohdaten`) in a fresh
// Mandant folder.
class TableDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    connection_ = folder_.Open("basis.mdb");
    rohdaten = folder_.Open("Rohdaten.mdb");
  }
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer(nullptr);
    ResetDatabaseState();
  }

  // The columns of a table in order, each as "name:DAO type:size".
  std::vector<std::string> Columns(db::Connection& connection, const std::string& table) {
    db::Recordset rs = connection.Execute("SELECT * FROM " + table);
    std::vector<std::string> columns;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      db::Field f = rs.Fields(i);
      columns.push_back(f.Name() + ":" + std::to_string(f.DaoType()) + ":" +
                        std::to_string(f.DefinedSize()));
    }
    return columns;
  }

  JetConnectionFolder folder_;
  db::Connection connection_;
};

TEST_F(TableDefinitionsTest, CreateTableWithAutoincrementKey) {
  std::string table = "meter";
  std::string field = "nr";
  int16_t engine = 1;
  ASSERT_EQ(
      DDL_CreateTableADO(connection_, table, field, kDaoLong, kDaoAutoIncrField, true, engine), 0)
      << LetzterFehler;
  EXPECT_EQ(table, "METER");
  EXPECT_EQ(field, "NR");
  EXPECT_EQ(engine, 1);

  int16_t size = 20;
  ASSERT_EQ(AddFieldToTable(1, connection_, "Meter", "Name", kDaoText, size, true, false, false),
            0);
  connection_.Execute("INSERT INTO METER (Name) VALUES ('a')");
  connection_.Execute("INSERT INTO METER (Name) VALUES ('b')");
  EXPECT_EQ(vb::CStr(connection_.Execute("SELECT Max(NR) FROM METER").Fields(0).Value()), "2");

  // A second creation finds the table; the caller's names stay as given.
  table = "Meter";
  field = "nr";
  EXPECT_EQ(
      DDL_CreateTableADO(connection_, table, field, kDaoLong, kDaoAutoIncrField, true, engine), -1);
  EXPECT_EQ(LetzterFehler, "Tabelle Existiert bereits");
  EXPECT_EQ(table, "Meter");
}

TEST_F(TableDefinitionsTest, CreateTableRefusals) {
  int16_t engine = 1;
  std::string table = "Werte";
  std::string field = "Nr";

  // A table of the name in the raw-data database counts on engine type 1.
  rohdaten.Execute("CREATE TABLE werte (x LONG)");
  EXPECT_EQ(DDL_CreateTableADO(connection_, table, field, kDaoLong, 2, true, engine), -1);
  EXPECT_EQ(LetzterFehler, "Tabelle Existiert bereits");

  // With the raw-data database closed the check fails, and the failure is logged.
  rohdaten.Close();
  table = "Andere";
  EXPECT_EQ(DDL_CreateTableADO(connection_, table, field, kDaoLong, 2, true, engine), -1);
  EXPECT_NE(LetzterFehler, "");
  EXPECT_NE(folder_.LogText().find(LetzterFehler), std::string::npos);

  // An engine type outside 1 to 5.
  for (int16_t wrong : {int16_t{0}, int16_t{6}}) {
    engine = wrong;
    EXPECT_EQ(DDL_CreateTableADO(connection_, table, field, kDaoLong, 2, true, engine), -99);
    EXPECT_EQ(LetzterFehler, "Kein oder falscher Datenbanktyp(DBTyp) übergeben");
  }

  db::Connection closed;
  engine = 1;
  EXPECT_EQ(DDL_CreateTableADO(closed, table, field, kDaoLong, 2, true, engine), -1);
  EXPECT_EQ(LetzterFehler, "Keine Datenbankverbindung");
}

TEST_F(TableDefinitionsTest, AddFieldToTableAddsMissingColumnsOnly) {
  connection_.Execute("CREATE TABLE T (A LONG)");

  int16_t size = 50;
  EXPECT_EQ(AddFieldToTable(1, connection_, "T", "Name", kDaoText, size, true, false, false), 0);
  EXPECT_EQ(size, 50);
  size = 20;
  EXPECT_EQ(AddFieldToTable(1, connection_, "T", "Wert", kDaoDouble, size, true, false, false), 0);
  EXPECT_EQ(size, 0);  // a Double takes no size
  EXPECT_EQ(Columns(connection_, "T"),
            (std::vector<std::string>{"A:4:4", "Name:10:50", "Wert:7:8"}));

  // Present already, in any letter case: nothing is added.
  LetzterFehler.clear();
  EXPECT_EQ(AddFieldToTable(1, connection_, "t", "NAME", kDaoText, 30, true, false, false), 0);
  EXPECT_EQ(LetzterFehler, "Feld existiert bereits");
  EXPECT_EQ(Columns(connection_, "T").size(), 3u);

  EXPECT_EQ(AddFieldToTable(1, connection_, "Fehlt", "X", kDaoLong, 0, true, false, false), -2);
  EXPECT_EQ(LetzterFehler, "Tabelle \"FEHLT\" existiert nicht");

  db::Connection closed;
  LetzterFehler.clear();
  EXPECT_EQ(AddFieldToTable(1, closed, "T", "X", kDaoLong, 0, true, false, false), -1);
  EXPECT_EQ(LetzterFehler, "");
}

TEST_F(TableDefinitionsTest, ProbeFailingForAnotherReasonIsAnError) {
  // The catalog lists the table, but the unquoted name in the probe reads as another table:
  // the probe fails without saying "no such column", so nothing is taken as present.
  connection_.Execute("CREATE TABLE [Mess Werte] (A LONG)");
  LogSchalter[0] = -1;
  EXPECT_EQ(AddFieldToTable(1, connection_, "Mess Werte", "B", kDaoLong, 0, true, false, false),
            -2);
  EXPECT_NE(LetzterFehler, "Feld existiert bereits");
  EXPECT_NE(LetzterFehler, "");
  EXPECT_NE(folder_.LogText().find("FEHLER AddFieldToTable " + LetzterFehler +
                                   "SQL > SELECT  Top 1 B FROM Mess Werte"),
            std::string::npos);
}

TEST_F(TableDefinitionsTest, FailedAdditionIsLoggedOnlyUnderAdminLog) {
  connection_.Execute("CREATE TABLE T (A LONG)");
  // An engine type without an ALTER statement: the column is missing and cannot be added.
  EXPECT_EQ(AddFieldToTable(9, connection_, "T", "B", kDaoLong, 0, true, false, false), -2);
  EXPECT_EQ(LetzterFehler, "Kein oder falscher Datenbanktyp(DBTyp) übergeben");
  EXPECT_EQ(folder_.LogText().find("FEHLER AddFieldToTable"), std::string::npos);

  LogSchalter[0] = -1;
  EXPECT_EQ(AddFieldToTable(9, connection_, "T", "B", kDaoLong, 0, true, false, false), -2);
  EXPECT_NE(folder_.LogText().find("FEHLER AddFieldToTable Kein oder falscher "
                                   "Datenbanktyp(DBTyp) übergebenSQL > SELECT B FROM T"),
            std::string::npos);
}

TEST_F(TableDefinitionsTest, IndexOnAddedColumnAndIndexErrors) {
  connection_.Execute("CREATE TABLE T (A LONG)");
  EXPECT_EQ(AddFieldToTable(1, connection_, "T", "K", kDaoLong, 0, true, true, false), 0);
  EXPECT_TRUE(DDL_CreateIndexADO(connection_, "T", "A", 0, 1, "IX_A"));
  connection_.Execute("INSERT INTO T (A, K) VALUES (1, 1)");
  EXPECT_THROW(connection_.Execute("INSERT INTO T (A, K) VALUES (1, 2)"), vb::VbError);

  std::string prompt;
  std::string title;
  int buttons = -1;
  platform::ui::SetMsgBoxAnswerer([&](const std::string& p, int b, const std::string& t) {
    prompt = p;
    buttons = b;
    title = t;
    return platform::ui::vbOK;
  });
  // The index that AddFieldToTable made is named after its column.
  EXPECT_FALSE(DDL_CreateIndexADO(connection_, "T", "K", 0, 0, ""));
  EXPECT_EQ(title, "modKap03.DDL_CreateIndexADO");
  EXPECT_EQ(buttons, platform::ui::vbCritical);
  EXPECT_EQ(prompt.rfind("Fehler ", 0), 0u) << prompt;
}

TEST_F(TableDefinitionsTest, FeldExistiert) {
  connection_.Execute("CREATE TABLE T (A LONG)");
  EXPECT_TRUE(ADO_FeldExistiert("T", "a", connection_));
  EXPECT_FALSE(ADO_FeldExistiert("T", "B", connection_));
  EXPECT_FALSE(ADO_FeldExistiert("Fehlt", "A", connection_));
}

}  // namespace
}  // namespace orvo
