#include "platform/db/odbc_errors.h"

#include <optional>

namespace platform::db {
namespace {

// MySQL and MariaDB server and client error numbers.
std::optional<Failure> MySqlFailure(int32_t number) {
  switch (number) {
    case 1062:  // duplicate entry for key
    case 1586:  // duplicate entry for key, with the key's name
    case 1557:  // duplicate key in a foreign key update
      return Failure::kDuplicateKey;
    case 1054:  // unknown column
      return Failure::kUnknownColumn;
    case 1146:  // table doesn't exist
    case 1051:  // unknown table (DROP)
      return Failure::kUnknownTable;
    case 1048:  // column cannot be null
    case 1364:  // field has no default value
    case 1451:  // a foreign key refuses the delete
    case 1452:  // a foreign key refuses the insert
      return Failure::kConstraint;
    case 1264:  // out of range
    case 1265:  // data truncated
    case 1292:  // incorrect date or number value
    case 1366:  // incorrect value for the column
    case 1406:  // data too long
      return Failure::kValueDoesNotFit;
    case 1044:  // access denied to the database
    case 1045:  // access denied for the user
    case 1049:  // unknown database
    case 2002:  // cannot connect through the socket
    case 2003:  // cannot connect to the server
    case 2005:  // unknown host
    case 2006:  // server has gone away
    case 2013:  // lost connection during a query
      return Failure::kConnection;
    default:
      return std::nullopt;
  }
}

// SQL Server error numbers.
std::optional<Failure> SqlServerFailure(int32_t number) {
  switch (number) {
    case 2601:  // duplicate key row in a unique index
    case 2627:  // violation of a primary key or unique constraint
      return Failure::kDuplicateKey;
    case 207:
      return Failure::kUnknownColumn;  // invalid column name
    case 208:
      return Failure::kUnknownTable;  // invalid object name
    case 515:                         // cannot insert NULL
    case 547:                         // a constraint refuses the statement
      return Failure::kConstraint;
    case 220:   // arithmetic overflow for the type
    case 245:   // conversion failed
    case 2628:  // string would be truncated
    case 8114:  // error converting the data type
    case 8115:  // arithmetic overflow converting
    case 8152:  // string or binary data would be truncated
      return Failure::kValueDoesNotFit;
    default:
      return std::nullopt;
  }
}

// Oracle error numbers (ORA-nnnnn).
std::optional<Failure> OracleFailure(int32_t number) {
  switch (number) {
    case 1:
      return Failure::kDuplicateKey;  // unique constraint violated
    case 904:
      return Failure::kUnknownColumn;  // invalid identifier
    case 942:
      return Failure::kUnknownTable;  // table or view does not exist
    case 1400:                        // cannot insert NULL
    case 2291:                        // parent key not found
    case 2292:                        // child record found
      return Failure::kConstraint;
    case 1438:   // value larger than the precision allows
    case 1722:   // invalid number
    case 1858:   // a non-numeric character where a digit was expected
    case 12899:  // value too large for the column
      return Failure::kValueDoesNotFit;
    default:
      return std::nullopt;
  }
}

}  // namespace

Failure ClassifyOdbcDiagnostic(EngineKind kind, const OdbcDiagnostic& diagnostic) {
  std::optional<Failure> failure;
  if (diagnostic.native_error != 0) {
    switch (kind) {
      case EngineKind::kMySql:
        failure = MySqlFailure(diagnostic.native_error);
        break;
      case EngineKind::kSqlServer:
        failure = SqlServerFailure(diagnostic.native_error);
        break;
      case EngineKind::kOracle:
        failure = OracleFailure(diagnostic.native_error);
        break;
      default:
        break;
    }
  }
  if (failure) return *failure;
  // The driver manager's own failures to find or load a driver.
  if (diagnostic.sqlstate.starts_with("IM")) return Failure::kConnection;
  return FailureFromSqlState(diagnostic.sqlstate);
}

}  // namespace platform::db
