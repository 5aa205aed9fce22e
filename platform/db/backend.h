#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/data_types.h"
#include "platform/vb/variant.h"

// The seam between the ADO and DAO objects and the database engines. A backend (SQLite for
// the Jet engine type, unixODBC for the servers) implements Session and Statement; nothing
// above this header knows an engine's API.
//
// Errors: every member may throw platform::db::EngineError (db_errors.h) with the failure
// class and the engine's own text. Backends do not raise VbError themselves: the ADO and
// DAO objects turn the class into the number of their family.
//
// Each backend is opened by a function of its own header:
//   OpenSqliteSession(path, ...)            platform/db/sqlite_backend.h
//   OpenOdbcSession(connection_text)        platform/db/odbc_backend.h
// both returning std::unique_ptr<Session>.
namespace platform::db {

// Which SQL a text is written in, so that a backend knows what to translate.
enum class SqlDialect {
  kProgramAdo,  // the program's text through ADO: Jet SQL on the Jet engine ("%" wildcards)
  kProgramDao,  // the program's text through DAO: Jet SQL with "*" and "?" wildcards
  kNative,      // this layer's own statements in the engine's dialect: never translated
};

// The engine family behind a session; decides the provider texts and a few SQL details.
enum class EngineKind {
  kJet,        // SQLite standing in for Jet (engine type 1)
  kMySql,      // MySQL or MariaDB through ODBC
  kSqlServer,  // SQL Server through ODBC
  kOracle,     // Oracle through ODBC
  kOtherOdbc,  // any other ODBC driver
};

// What a backend knows about one column, of a result or of a table.
struct ColumnInfo {
  std::string name;             // the result's column name (the alias where one is given)
  DataTypeEnum type = adEmpty;  // ADO type; adEmpty when only the values can tell
  std::string declared_type;    // as the table declares it ("TEXT(50)", "varchar(50)"), or ""
  int64_t size = 0;             // defined size: characters of a text, bytes of a binary; 0 unknown
  int precision = 0;            // digits of a numeric type, 0 when not known
  int scale = 0;                // decimals of a numeric type
  bool nullable = true;
  bool autoincrement = false;  // the engine fills it when a row is added
  bool primary_key = false;    // part of the table's primary key, where the backend knows it
  std::string base_table;      // the table the column comes from; "" for an expression
  std::string base_column;     // its name in that table
};

// One entry of the tables rowset.
struct TableEntry {
  std::string name;
  std::string type;  // "TABLE", "VIEW", "SYSTEM TABLE", "LINK" as ADO's TABLE_TYPE names them
};

// A prepared statement of a session: bind, execute, fetch. Reusable: bind new values and
// Execute again. Must be destroyed before its session.
class Statement {
 public:
  virtual ~Statement() = default;

  // The number of "?" placeholders.
  virtual int ParameterCount() const = 0;
  // Binds a value to placeholder `index` (1-based); kept until bound again. Null binds SQL
  // NULL, Empty binds NULL too; a Boolean binds the engine's true value (Jet -1, servers 1);
  // a Date binds as the engine's date (SQLite: text "YYYY-MM-DD HH:MM:SS"); Currency as a
  // number.
  virtual void Bind(int index, const vb::Variant& value) = 0;

  // Runs the statement with the bound values. A query is then positioned before its first
  // row; an earlier unfinished result is discarded.
  virtual void Execute() = 0;
  // Moves to the next row of the result; false when there is none (also for a statement
  // that returns no rows).
  virtual bool Fetch() = 0;

  // Result columns; valid after Execute.
  virtual int ColumnCount() const = 0;
  virtual const ColumnInfo& Column(int index) const = 0;  // 0-based
  // The value of a column of the current row, as the engine holds it: Null, a Long or a
  // Double for numbers (a Double where a whole number exceeds 32 bits), a String for text
  // (UTF-8) and for binary data, a Date where the engine has a date type (ODBC). SQLite
  // gives dates as their stored text; the objects above convert by ColumnInfo::type.
  virtual vb::Variant Value(int index) const = 0;

  // Rows changed by the last Execute of an INSERT, UPDATE or DELETE.
  virtual int64_t RowsAffected() const = 0;
};

// An open connection to one database of an engine.
class Session {
 public:
  virtual ~Session() = default;

  virtual EngineKind Kind() const = 0;

  // Prepares a statement. A text in a program dialect is translated first where the engine
  // needs it (the Jet SQL on SQLite); kNative texts reach the engine unchanged. Only the
  // first statement of the text counts; a trailing ";" is allowed.
  virtual std::unique_ptr<Statement> Prepare(std::string_view sql, SqlDialect dialect) = 0;

  // The key the engine gave the last row this session inserted (autoincrement).
  virtual int64_t LastInsertId() = 0;

  // Transactions; they do not nest.
  virtual void BeginTransaction() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;

  // The catalog: tables and views in the engine's order, the columns of a table in their
  // order (type, size, nullability, autoincrement and primary_key filled), and the names of
  // the primary key's columns in key order (empty when the table has none).
  virtual std::vector<TableEntry> Tables() = 0;
  virtual std::vector<ColumnInfo> Columns(std::string_view table) = 0;
  virtual std::vector<std::string> PrimaryKey(std::string_view table) = 0;

  // A name quoted for this engine's native SQL ("a b" -> "\"a b\"" or `a b`).
  virtual std::string QuoteName(std::string_view name) const = 0;

  // The current database (ADO's DefaultDatabase): the schema on a server, "" on SQLite.
  virtual std::string DatabaseName() = 0;

  // The name of a hidden column that identifies every row of a table and that LastInsertId
  // returns for any insert (SQLite's "rowid"); "" where the engine has none.
  virtual std::string RowIdColumn() const { return {}; }
};

}  // namespace platform::db
