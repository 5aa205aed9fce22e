/*
 * Turns an engine failure into the error number its caller expects. A backend classifies an ODBC
 * SQLSTATE into a Failure. AdoNumber and DaoNumber map that class to an ADO HRESULT or a Jet/DAO
 * number. RaiseAdo and RaiseDao throw with the engine's text kept as the description. Only the ADO
 * path keeps the class on the thrown error, which is what IsDuplicateKey reads.
 */
#include "platform/db/db_errors.h"

#include "platform/vb/error.h"

namespace platform::db {

Failure FailureFromSqlState(std::string_view sqlstate) {
  // Exact codes are tested before the prefixes, so "42S22" is an unknown column rather than a
  // statement error, and "23000" a duplicate key rather than a constraint; "23502" falls through
  // to kConstraint.
  if (sqlstate == "42S22" || sqlstate == "S0022") return Failure::kUnknownColumn;
  if (sqlstate == "42S02" || sqlstate == "S0002") return Failure::kUnknownTable;
  if (sqlstate == "23000" || sqlstate == "23505") return Failure::kDuplicateKey;
  if (sqlstate.starts_with("22")) return Failure::kValueDoesNotFit;
  if (sqlstate.starts_with("23")) return Failure::kConstraint;
  if (sqlstate.starts_with("08") || sqlstate == "IM002" || sqlstate == "IM003")
    return Failure::kConnection;
  if (sqlstate.starts_with("42") || sqlstate.starts_with("37") || sqlstate.starts_with("HY"))
    return Failure::kStatement;
  return Failure::kGeneral;
}

int32_t AdoNumber(Failure failure, bool jet) {
  switch (failure) {
    case Failure::kStatement:
      return kStatementFailed;
    case Failure::kUnknownColumn:
      // An unknown column or table gets its own number only on Jet; on server engines every
      // statement failure shares kStatementFailed.
      return jet ? kNoValueForParameter : kStatementFailed;
    case Failure::kUnknownTable:
      return jet ? kNoSuchTable : kStatementFailed;
    // Jet's provider reported a key violation as a general failure; MSDASQL passes the
    // server's statement error.
    case Failure::kDuplicateKey:
      return jet ? kEFail : kStatementFailed;
    case Failure::kValueDoesNotFit:
      return kMultipleStepErrors;
    case Failure::kConstraint:
    case Failure::kReadOnly:
      return jet ? kEFail : kStatementFailed;
    case Failure::kConnection:
      return kEFail;
    case Failure::kGeneral:
      return kEFail;
  }
  // Reached only for a value outside the enumerators; it falls back to kEFail.
  return kEFail;
}

int32_t DaoNumber(Failure failure) {
  switch (failure) {
    case Failure::kStatement:
      return kDaoSyntaxError;
    case Failure::kUnknownColumn:
      return kDaoTooFewParameters;
    case Failure::kUnknownTable:
      return kDaoCannotFindTable;
    case Failure::kDuplicateKey:
      return kDaoDuplicateKey;
    case Failure::kValueDoesNotFit:
      return kDaoTypeMismatch;
    case Failure::kConstraint:
      return kDaoGeneric;
    case Failure::kReadOnly:
      return kDaoReadOnly;
    case Failure::kConnection:
      return kDaoFileNotFound;
    case Failure::kGeneral:
      return kDaoGeneric;
  }
  // Reached only for a value outside the enumerators; it falls back to kDaoGeneric.
  return kDaoGeneric;
}

void RaiseAdo(const EngineError& error, bool jet) {
  throw AdoError(AdoNumber(error.failure(), jet), error.what(), error.failure());
}

// This path raises a plain VbError, so the failure class is lost and IsDuplicateKey is false for
// DAO errors.
void RaiseDao(const EngineError& error) { vb::Raise(DaoNumber(error.failure()), error.what()); }

void ThrowEngineError(Failure failure, std::string text, std::string sqlstate) {
  throw EngineError(failure, text, std::move(sqlstate));
}

bool IsDuplicateKey(const std::exception& error) {
  // Only an AdoError carries the class; an EngineError or another VbError yields false even for a
  // key violation.
  const auto* ado = dynamic_cast<const AdoError*>(&error);
  return ado != nullptr && ado->failure() == Failure::kDuplicateKey;
}

}  // namespace platform::db
