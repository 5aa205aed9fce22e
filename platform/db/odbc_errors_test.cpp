/*
 * Table-driven check of ClassifyOdbcDiagnostic: for each engine kind, a native number the engine's
 * table lists decides the failure class, and a zero, an unlisted number or a number under another
 * engine falls back to the SQLSTATE.
 */
#include "platform/db/odbc_errors.h"

#include <gtest/gtest.h>

namespace platform::db {
namespace {

TEST(OdbcErrorsTest, TheServersOwnNumberDecidesBeforeTheSqlState) {
  struct Case {
    EngineKind kind;
    const char* sqlstate;
    int32_t native;
    Failure failure;
  };
  // MySQL 1064 and 99999 are not in MySqlFailure's switch, so their 42000 yields kStatement
  // through FailureFromSqlState. kOtherOdbc has no number table, so 1062 there is ignored and
  // 23000 alone gives kDuplicateKey. IM002 and IM003 reach kConnection through the "IM" prefix
  // check, while 08001 gets it from FailureFromSqlState.
  const Case cases[] = {
      // SQLSTATE 23000 is a duplicate key only when the server says so.
      {EngineKind::kMySql, "23000", 1062, Failure::kDuplicateKey},
      {EngineKind::kMySql, "23000", 1048, Failure::kConstraint},
      {EngineKind::kMySql, "42S22", 1054, Failure::kUnknownColumn},
      {EngineKind::kMySql, "42S02", 1146, Failure::kUnknownTable},
      {EngineKind::kMySql, "42000", 1064, Failure::kStatement},
      {EngineKind::kMySql, "22003", 1264, Failure::kValueDoesNotFit},
      {EngineKind::kMySql, "HY000", 1366, Failure::kValueDoesNotFit},
      {EngineKind::kMySql, "28000", 1045, Failure::kConnection},
      {EngineKind::kMySql, "HY000", 2013, Failure::kConnection},
      {EngineKind::kSqlServer, "23000", 2627, Failure::kDuplicateKey},
      {EngineKind::kSqlServer, "23000", 515, Failure::kConstraint},
      {EngineKind::kSqlServer, "42S22", 207, Failure::kUnknownColumn},
      {EngineKind::kSqlServer, "22001", 8152, Failure::kValueDoesNotFit},
      {EngineKind::kOracle, "23000", 1, Failure::kDuplicateKey},
      {EngineKind::kOracle, "42S22", 904, Failure::kUnknownColumn},
      {EngineKind::kOracle, "42S02", 942, Failure::kUnknownTable},
      // Numbers of another engine mean nothing: the SQLSTATE decides.
      {EngineKind::kOtherOdbc, "23000", 1062, Failure::kDuplicateKey},
      {EngineKind::kOtherOdbc, "42S22", 0, Failure::kUnknownColumn},
      {EngineKind::kMySql, "42000", 99999, Failure::kStatement},
      // The driver manager cannot find or load the driver.
      {EngineKind::kOtherOdbc, "IM002", 0, Failure::kConnection},
      {EngineKind::kOtherOdbc, "IM003", 0, Failure::kConnection},
      {EngineKind::kOtherOdbc, "08001", 0, Failure::kConnection},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sqlstate) + " " + std::to_string(c.native));
    // The message text is never read by the classifier, so any placeholder will do.
    EXPECT_EQ(ClassifyOdbcDiagnostic(c.kind, {c.sqlstate, c.native, "text"}), c.failure);
  }
}

}  // namespace
}  // namespace platform::db
