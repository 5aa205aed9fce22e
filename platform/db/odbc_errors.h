#pragma once

#include <cstdint>
#include <string>

#include "platform/db/backend.h"
#include "platform/db/db_errors.h"

namespace platform::db {

// One diagnostic record of a failed ODBC call.
struct OdbcDiagnostic {
  std::string sqlstate;      // five characters ("23000")
  int32_t native_error = 0;  // the server's own error number (MySQL 1062, SQL Server 2627)
  std::string message;       // the driver's text, "[ma-3.1.15][10.11.19-MariaDB]Duplicate entry..."
};

// The failure class of a diagnostic from an engine of the given kind. The server's own
// error numbers decide where this layer knows them: SQLSTATE 23000 alone cannot tell a
// duplicate key from a NOT NULL column, nor 42000 a syntax error from a missing table on
// some drivers. Otherwise the SQLSTATE decides (FailureFromSqlState).
Failure ClassifyOdbcDiagnostic(EngineKind kind, const OdbcDiagnostic& diagnostic);

}  // namespace platform::db
