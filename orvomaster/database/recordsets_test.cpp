/*
 * Checks ADO_GetRecordset and the small helpers against a Jet file created for each test, with
 * table t holding Nr 1 to 5. Covered: the adapted text written back, the cursor and locking
 * choice, a row limit on the outer select only, the engine argument, failure reporting through
 * LetzterFehler and the log, and the column-first row array.
 */
#include "orvomaster/database/recordsets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;

// A Jet database with table t (Nr 1 to 5, Name "a", "B", "c", "D", "e").
class RecordsetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Shared state is reset before and after each test, because EngineArgument sets DBTypBasis and
    // the failure test sets AktBenutzer.
    ResetDatabaseState();
    connection_ = folder_.Open("basis.mdb");
    connection_.Execute("CREATE TABLE t (Nr LONG, Name TEXT(20))");
    const char* names[] = {"a", "B", "c", "D", "e"};
    for (int i = 0; i < 5; ++i) {
      connection_.Execute("INSERT INTO t (Nr, Name) VALUES (" + std::to_string(i + 1) + ", '" +
                          names[i] + "')");
    }
  }
  void TearDown() override { ResetDatabaseState(); }

  // The values of column 0 of every row, as texts.
  static std::vector<std::string> Column(db::Recordset& recordset) {
    std::vector<std::string> values;
    // Reads from the current row to the end, so the recordset is left at Eof.
    for (; !recordset.Eof(); recordset.MoveNext()) {
      values.push_back(platform::vb::CStr(recordset.Fields(0).Value()));
    }
    return values;
  }

  JetConnectionFolder folder_;
  db::Connection connection_;
};

TEST_F(RecordsetsTest, OpensAdaptedTextAndWritesItBack) {
  db::Recordset recordset;
  std::string sql = "SELECT Count(*) AS Anzahl FROM t;";
  int32_t cursor = 0;
  ASSERT_TRUE(ADO_GetRecordset(connection_, recordset, sql, cursor));
  // The Jet adaptation drops the trailing ";" and brackets the alias. Cursor 0 comes back as 1,
  // the keyset type that was opened.
  EXPECT_EQ(sql, "SELECT Count(*) AS [Anzahl] FROM t");
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(recordset.Fields("Anzahl").Value(), Variant::Long(5));
  // Cursor 0 opens read-only; another cursor type opens for changes.
  EXPECT_THROW(recordset.AddNew(), platform::vb::VbError);

  db::Recordset writable;
  // A bare table name opens the whole table. Cursor 1 opens with optimistic locking, so the new
  // row reaches the table.
  std::string all = "t";
  ASSERT_TRUE(ADO_GetRecordset(connection_, writable, all, 1));
  EXPECT_EQ(writable.RecordCount(), 5);
  writable.AddNew();
  writable.Fields("Nr").SetValue(Variant::Long(6));
  writable.Update();
  writable.Close();
  EXPECT_EQ(connection_.Execute("SELECT Count(*) FROM t").Fields(0).Value(), Variant::Long(6));
}

TEST_F(RecordsetsTest, RowLimitOnTheOuterSelectOnly) {
  db::Recordset recordset;
  std::string sql =
      "select Nr from t where Nr in (select Nr from t where Name <> 'x' order by Nr) "
      "order by Nr desc";
  // Limit 2 becomes "Top 2" after the outer SELECT only. The text is upper-cased except inside the
  // quoted 'x'.
  ASSERT_TRUE(ADO_GetRecordset(connection_, recordset, sql, 3, -1, 2));
  EXPECT_EQ(Column(recordset), (std::vector<std::string>{"5", "4"}));
  EXPECT_EQ(sql,
            "SELECT Top 2  NR FROM T WHERE NR IN (SELECT NR FROM T WHERE NAME <> 'x' ORDER BY "
            "NR) ORDER BY NR DESC");
}

TEST_F(RecordsetsTest, EngineComesFromTheProviderNotTheConnectionText) {
  // A file whose name holds "mysql" and "mio" is still a Jet connection.
  db::Connection named = folder_.Open("mio_mysql.mdb");
  named.Execute("CREATE TABLE z (a LONG)");
  for (int i = 0; i < 4; ++i) named.Execute("INSERT INTO z (a) VALUES (" + std::to_string(i) + ")");
  db::Recordset recordset;
  std::string sql = "SELECT a AS x FROM z";
  // Jet's Top 3 and bracketed alias appear, and three of the four rows come back.
  ASSERT_TRUE(ADO_GetRecordset(named, recordset, sql, 0, -1, 3));
  EXPECT_EQ(sql, "SELECT Top 3  A AS [X] FROM Z");
  EXPECT_EQ(recordset.RecordCount(), 3);
}

TEST_F(RecordsetsTest, EngineArgument) {
  struct {
    int16_t argument;
    int16_t basis;
    const char* expected;
  } const cases[] = {
      {0, 4, "SELECT Top 2  NR AS [N] FROM T"},  // the connection's own: Jet
      {5, 1, "SELECT Nr AS n FROM t limit 2"},   // given
      {-2, 4, "SELECT Nr AS n FROM t"},          // DBTypBasis: Oracle, no limit
      {-7, 1, "SELECT Top 2  NR AS [N] FROM T"},
  };
  for (const auto& c : cases) {
    // DBTypBasis matters only for arguments below -1, so the basis values in the first two cases
    // have no effect.
    DBTypBasis = c.basis;
    db::Recordset recordset;
    std::string sql = "SELECT Nr AS n FROM t";
    EXPECT_TRUE(ADO_GetRecordset(connection_, recordset, sql, 0, c.argument, 2)) << c.argument;
    EXPECT_EQ(sql, c.expected) << c.argument;
  }
}

TEST_F(RecordsetsTest, FailuresGiveFalseAndOneLogLine) {
  AktBenutzer = "Hans";
  db::Recordset recordset;
  std::string sql = "SELECT Nr AS n FROM fehlt;";
  EXPECT_FALSE(ADO_GetRecordset(connection_, recordset, sql));
  // The failed open leaves the recordset closed. The logged text is the adapted one, with the
  // alias bracketed and ";" gone.
  EXPECT_EQ(recordset.State(), db::adStateClosed);
  std::string error = LetzterFehler;
  EXPECT_FALSE(error.empty());
  EXPECT_NE(folder_.LogText().find("ADO_GetRecordset User=Hans  " + error +
                                   " sql = SELECT Nr AS [n] FROM fehlt"),
            std::string::npos)
      << folder_.LogText();

  // An open recordset passed in, and a closed connection.
  std::string good = "t";
  ASSERT_TRUE(ADO_GetRecordset(connection_, recordset, good));
  // Opening a recordset that is already open returns false instead of throwing.
  EXPECT_FALSE(ADO_GetRecordset(connection_, recordset, good));
  db::Connection closed;
  db::Recordset other;
  LetzterFehler.clear();
  // LetzterFehler is cleared first, so the check shows that this call set it.
  EXPECT_FALSE(ADO_GetRecordset(closed, other, good));
  EXPECT_FALSE(LetzterFehler.empty());
}

TEST_F(RecordsetsTest, OpenRecordsetUsesTheTextAsItStands) {
  db::Recordset recordset;
  std::string sql = "SELECT Nr AS n FROM t WHERE Nr = 2";
  ASSERT_TRUE(ADO_OpenRecordset(connection_, recordset, sql));
  EXPECT_EQ(ADO_GetRecordsetStatus(recordset), 1);
  // Optimistic locking lets the field be changed and saved in place.
  recordset.Fields("n").SetValue(Variant::Long(20));  // optimistic locking
  recordset.Update();
  recordset.Close();
  EXPECT_EQ(ADO_GetRecordsetStatus(recordset), 0);

  std::string log_before = folder_.Log();
  std::string bad = "SELECT * FROM fehlt";
  EXPECT_FALSE(ADO_OpenRecordset(connection_, recordset, bad));
  EXPECT_FALSE(LetzterFehler.empty());
  // Unlike ADO_GetRecordset, this failure adds nothing to the log.
  EXPECT_EQ(folder_.Log(), log_before);
}

TEST_F(RecordsetsTest, RowsInArray) {
  std::vector<std::vector<Variant>> rows{{Variant("alt")}};
  std::string none = "SELECT Nr, Name FROM t WHERE Nr > 99;";
  EXPECT_EQ(ADO_GetRowsInArray(connection_, none, rows), -3);
  EXPECT_EQ(rows.size(), 1u);                                // left as it was
  EXPECT_EQ(none, "SELECT Nr, Name FROM t WHERE Nr > 99;");  // aliases kept, ";" too

  std::string one = "SELECT Nr, Name, Nr * 2 AS d FROM t WHERE Nr = 3";
  // Rows are column-first: three columns of one row give three vectors of length 1, and rows[1][0]
  // is Name of Nr 3.
  ASSERT_EQ(ADO_GetRowsInArray(connection_, one, rows), 1);
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(rows[0].size(), 1u);
  EXPECT_EQ(rows[1][0], Variant("c"));

  std::string all = "SELECT Nr FROM t";
  // The result is the row count, 5, not the single column's count.
  EXPECT_EQ(ADO_GetRowsInArray(connection_, all, rows), 5);

  std::string bad = "SELECT x FROM fehlt";
  // A missing table gives -2, the same value as a failure while reading rows.
  EXPECT_EQ(ADO_GetRowsInArray(connection_, bad, rows), -2);
}

}  // namespace
}  // namespace orvo
