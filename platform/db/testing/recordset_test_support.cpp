/*
 * Fixture code for the shared recordset tests: SetUp gets a fresh database from the executable's
 * MakeTestDatabase and connects to it, and the helpers run statements and queries on that
 * connection.
 */
#include "platform/db/testing/recordset_test_support.h"

#include <cstdlib>

#include "platform/db/recordset.h"

namespace platform::db::testing {

void RecordsetTest::SetUp() {
  database_ = MakeTestDatabase();
  if (!database_) {
    if (std::getenv("CI")) FAIL() << "the database engine under test is not reachable";
    GTEST_SKIP() << "the database engine under test is not reachable";
  }
  connection_ = database_->Connect();
}

void RecordsetTest::Exec(const std::string& sql) { connection_.Execute(sql); }

vb::Variant RecordsetTest::Scalar(const std::string& sql) {
  Recordset rs;
  rs.Open(sql, connection_, adOpenStatic, adLockReadOnly);
  // An empty result gives the default Variant, not Null.
  vb::Variant value = rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
  rs.Close();
  return value;
}

void RecordsetTest::CreateMessung() {
  const EngineUnderTest& e = Engine();
  // The column types come from the engine, so each engine builds the same table in its own DDL.
  Exec("CREATE TABLE Messung (Nr " + e.counter_key + ", Name " + e.text50 + ", Wert " + e.number +
       ", Datum " + e.date + ", Anzahl " + e.whole + ")");
}

}  // namespace platform::db::testing
