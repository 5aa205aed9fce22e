/*
 * Test helpers that build SQLite files and read them back, bypassing the ADO layer so a test can
 * check what the code under test wrote.
 */
#include "orvomaster/database/testing/connection_test_support.h"

#include "platform/db/backend.h"
#include "platform/db/sqlite_backend.h"
#include "platform/vb/convert.h"

namespace orvo::testing {

void MakeJetFile(const std::string& path, const std::vector<std::string>& statements) {
  auto session = platform::db::OpenSqliteSession(path, /*create=*/true);
  for (const std::string& sql : statements) {
    // The statements run in the given order; SQLite's own SQL, not Jet's.
    session->Prepare(sql, platform::db::SqlDialect::kNative)->Execute();
  }
}

std::vector<std::string> QueryJetFile(const std::string& path, const std::string& sql) {
  // Opened without create, so the file must already exist.
  auto session = platform::db::OpenSqliteSession(path);
  auto statement = session->Prepare(sql, platform::db::SqlDialect::kNative);
  statement->Execute();
  std::vector<std::string> rows;
  while (statement->Fetch()) {
    const platform::vb::Variant value = statement->Value(0);
    // Only the first column is read.
    rows.push_back(value.IsNull() ? "" : platform::vb::CStr(value));
  }
  return rows;
}

}  // namespace orvo::testing
