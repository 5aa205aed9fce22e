#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/vb/error.h"

namespace platform::db {

// The error numbers this layer raises through platform::vb::VbError. ADO's HRESULTs are
// 32-bit values (0x80040E14 is static_cast<int32_t>(0x80040E14u)); Jet and DAO use small
// numbers. The driver's own text goes into the error's description.
inline constexpr int32_t Hresult(uint32_t value) { return static_cast<int32_t>(value); }

// ADO.
inline constexpr int32_t kAdoOperationNotAllowed = 3219;  // not allowed in this context
inline constexpr int32_t kAdoBofOrEof = 3021;             // no current record
inline constexpr int32_t kAdoArgumentsWrong = 3001;       // wrong type, range or conflict
inline constexpr int32_t kAdoItemNotFound = 3265;         // name or ordinal not in collection
inline constexpr int32_t kAdoObjectOpen = 3705;           // not allowed while open
inline constexpr int32_t kAdoObjectClosed = 3704;         // not allowed while closed
inline constexpr int32_t kAdoConnectionUnusable = 3709;   // closed or invalid connection
inline constexpr int32_t kAdoProviderNotFound = 3706;     // provider cannot be found
inline constexpr int32_t kAdoUpdateReadOnly = 3251;       // the recordset does not allow it
inline constexpr int32_t kEFail = Hresult(0x80004005u);   // unspecified failure
inline constexpr int32_t kStatementFailed = Hresult(0x80040E14u);      // SQL failed
inline constexpr int32_t kNoValueForParameter = Hresult(0x80040E10u);  // unknown name (Jet)
inline constexpr int32_t kNoSuchTable = Hresult(0x80040E37u);          // table not found
inline constexpr int32_t kMultipleStepErrors = Hresult(0x80040E21u);   // value did not fit
inline constexpr int32_t kTypeMismatch = Hresult(0x80020005u);         // DISP_E_TYPEMISMATCH
inline constexpr int32_t kIntegrityViolation = Hresult(0x80040E2Fu);   // Jet: duplicate key
inline constexpr int32_t kRowNotFound = Hresult(0x80040E38u);          // row changed or gone
inline constexpr int32_t kRowDeleted = Hresult(0x80040E23u);           // current row deleted

// DAO / Jet engine.
inline constexpr int32_t kDaoNoCurrentRecord = 3021;
inline constexpr int32_t kDaoItemNotFound = 3265;
inline constexpr int32_t kDaoUpdateWithoutEdit = 3020;  // Update without AddNew or Edit
inline constexpr int32_t kDaoCannotFindTable = 3078;    // input table or query not found
inline constexpr int32_t kDaoFileNotFound = 3024;       // database file not found
inline constexpr int32_t kDaoObjectExists = 3010;       // table already exists
inline constexpr int32_t kDaoFieldExists = 3191;        // field defined more than once
inline constexpr int32_t kDaoDuplicateKey = 3022;       // duplicate values in the index
inline constexpr int32_t kDaoTypeMismatch = 3464;       // data type mismatch in criteria
inline constexpr int32_t kDaoSyntaxError = 3075;        // syntax error in expression
inline constexpr int32_t kDaoTooFewParameters = 3061;   // too few parameters (unknown name)
inline constexpr int32_t kDaoObjectInvalid = 3420;      // object invalid or no longer set
inline constexpr int32_t kDaoFieldNotFound = 3018;      // could not find field (Jet)
inline constexpr int32_t kDaoUnknownName = 3070;        // criteria name no field
inline constexpr int32_t kDaoFileExists = 3204;         // database already exists
inline constexpr int32_t kDaoOperationInvalid = 3219;   // invalid operation
inline constexpr int32_t kDaoReadOnly = 3027;           // database or object is read-only
inline constexpr int32_t kDaoRowChanged = 3197;         // data changed by another user
inline constexpr int32_t kDaoConversionError = 3421;    // value of the wrong kind
inline constexpr int32_t kDaoFieldTooSmall = 3163;      // value too large for the field
inline constexpr int32_t kDaoGeneric = 3146;            // ODBC call failed

// A class of failure that a backend recognises in its engine's error; the objects above
// it turn the class into the ADO or DAO number of their own family.
enum class Failure {
  kStatement,        // syntax or any other statement error
  kUnknownColumn,    // a name that is no column
  kUnknownTable,     // a table that does not exist
  kDuplicateKey,     // unique or primary key violation
  kValueDoesNotFit,  // a value the column cannot take (type, size, range)
  kConstraint,       // a NOT NULL or other constraint
  kReadOnly,         // a write to a database or file opened read-only
  kConnection,       // cannot connect, no such file, driver missing, link gone
  kGeneral,          // anything else
};

// The failure class of an ODBC SQLSTATE ("42S22" unknown column, "23000" duplicate, ...).
Failure FailureFromSqlState(std::string_view sqlstate);

// The ADO number of a failure class on the given provider family (on Jet a duplicate key
// is 80040E2F like Jet reported it, on the server engines 80040E14 like MSDASQL).
int32_t AdoNumber(Failure failure, bool jet);
// The DAO number of a failure class (Jet engine numbers).
int32_t DaoNumber(Failure failure);

// An error of an engine, classified, with the driver's text as what(). Backends throw it;
// the ADO and DAO objects catch it at their edge and raise platform::vb::VbError with the
// number of their family and the same text.
class EngineError : public std::runtime_error {
 public:
  EngineError(Failure failure, const std::string& text, std::string sqlstate = {})
      : std::runtime_error(text), failure_(failure), sqlstate_(std::move(sqlstate)) {}
  Failure failure() const { return failure_; }
  const std::string& sqlstate() const { return sqlstate_; }

 private:
  Failure failure_;
  std::string sqlstate_;
};

// The error the ADO objects raise for an engine error: a VbError with the ADO number and
// the engine's text, which also keeps the failure class, so that a caller can tell a
// duplicate key from another rejected statement (both 80040E14 on the server engines).
class AdoError : public vb::VbError {
 public:
  AdoError(int32_t number, const std::string& text, Failure failure)
      : vb::VbError(number, text), failure_(failure) {}
  Failure failure() const { return failure_; }

 private:
  Failure failure_;
};

// True when `error` is a statement refused only because a row with the same unique key exists.
bool IsDuplicateKey(const std::exception& error);

// Raise platform::vb::VbError for an engine error: an AdoError with the ADO number of its
// class on a Jet or a server connection, or with the DAO number, keeping the engine's text.
[[noreturn]] void RaiseAdo(const EngineError& error, bool jet);
[[noreturn]] void RaiseDao(const EngineError& error);

// Throws an EngineError.
[[noreturn]] void ThrowEngineError(Failure failure, std::string text, std::string sqlstate = {});

}  // namespace platform::db
