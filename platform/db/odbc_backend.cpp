/*
 * Opens ODBC connections and wraps them in the program's Session and Statement interfaces,
 * describing result columns in ADO terms. OpenOdbcSession checks a named driver against
 * odbcinst.ini and connects without prompting. It then works out the server kind from the DBMS
 * name and, for MySQL, switches backslash escapes off before an OdbcSession takes over the handle.
 * The session creates statement handles with the command time-out, runs transactions by switching
 * autocommit, and answers catalog questions. OdbcStatement binds parameters into buffers it owns,
 * reads each fetched row whole, and fills primary-key flags lazily by calling back into its
 * session.
 */
#include "platform/db/odbc_backend.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/connection_string.h"
#include "platform/db/db_errors.h"
#include "platform/db/odbc_errors.h"
#include "platform/db/odbc_timeouts.h"
#include "platform/db/odbc_wide_text.h"
#include "platform/vb/vb_date.h"

namespace platform::db {
namespace {

// This check is what allows the casts between char16_t buffers and SQLWCHAR pointers in Wide and
// Narrow.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is UTF-16");

// The pointer goes into `text`'s own buffer, so `text` must stay alive and unchanged for as long
// as the ODBC call uses it.
SQLWCHAR* Wide(std::u16string& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

// `length` counts UTF-16 units, not bytes.
std::string Narrow(const SQLWCHAR* text, size_t length) {
  return FromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The four-iterator std::equal also requires equal lengths, so "ab" does not equal "abc".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The process's ODBC environment, made on first use. It is never freed: a session held in
// program-wide state may outlive any static object.
SQLHENV Environment() {
  // The static is set up once. If setting it up throws, the next call tries again, because a
  // static whose initialization threw is not yet initialized.
  static SQLHENV env = [] {
    SQLHENV handle = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle))) {
      ThrowEngineError(Failure::kConnection, "Die ODBC-Umgebung kann nicht angelegt werden.");
    }
    // ODBC requires the version to be set before a connection handle can be allocated on the
    // environment.
    SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return handle;
  }();
  return env;
}

// The diagnostic records of a handle after a failed call.
std::vector<OdbcDiagnostic> Diagnostics(SQLSMALLINT handle_type, SQLHANDLE handle) {
  std::vector<OdbcDiagnostic> records;
  // Diagnostic records are numbered from 1. The first call that fails, normally SQL_NO_DATA after
  // the last record, ends the loop.
  for (SQLSMALLINT i = 1;; ++i) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024];
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(handle_type, handle, i, state, &native, message,
                                      SQLSMALLINT{1024}, &length))) {
      break;
    }
    OdbcDiagnostic record;
    record.sqlstate = Narrow(state, 5);
    record.native_error = native;
    // The reported length is the whole message, which may be longer than the buffer, so it is
    // clamped to the 1023 units the buffer holds in front of its terminator.
    record.message = Narrow(message, std::clamp<SQLSMALLINT>(length, 0, 1023));
    records.push_back(std::move(record));
  }
  return records;
}

// The error of a failed call on a handle: the first record that is not a warning, classified
// for the engine (or as `forced`), with the driver's text.
EngineError DiagnosticError(EngineKind kind, SQLSMALLINT handle_type, SQLHANDLE handle,
                            const char* call, std::optional<Failure> forced = {}) {
  std::vector<OdbcDiagnostic> records = Diagnostics(handle_type, handle);
  if (records.empty()) {
    return EngineError(forced.value_or(Failure::kGeneral),
                       std::string("Der ODBC-Aufruf ") + call + " ist fehlgeschlagen.");
  }
  // Starting from the first record means a call that left only warnings (SQLSTATE class 01) still
  // reports something. Otherwise the first record of any other class is chosen.
  const OdbcDiagnostic* chosen = &records.front();
  for (const OdbcDiagnostic& record : records) {
    if (!record.sqlstate.starts_with("01")) {
      chosen = &record;
      break;
    }
  }
  // `forced` replaces the classification, as OpenOdbcSession does to report every connect failure
  // as a connection failure.
  Failure failure = forced ? *forced : ClassifyOdbcDiagnostic(kind, *chosen);
  return EngineError(failure, chosen->message, chosen->sqlstate);
}

// A text answer of SQLGetInfo.
std::string InfoText(SQLHDBC dbc, SQLUSMALLINT item) {
  SQLWCHAR buffer[256] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, item, buffer, sizeof buffer, &length))) return {};
  // SQLGetInfoW takes and reports byte counts, so the length is divided into UTF-16 units and
  // clamped to the buffer. A failed call gives "".
  return Narrow(buffer, std::clamp<size_t>(length / sizeof(SQLWCHAR), 0, 255));
}

// MySQL reads a backslash in a string literal as an escape, unlike Jet, SQL Server and
// Oracle. The program writes literals by doubling apostrophes only, so the session takes
// backslashes literally, as the other engines do; a value can then never end its literal.
void TakeBackslashesLiterally(SQLHDBC dbc) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) {
    throw DiagnosticError(EngineKind::kMySql, SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
  }
  // NULLIF turns an empty mode into NULL, which CONCAT_WS skips, so an empty mode becomes just
  // NO_BACKSLASH_ESCAPES and "STRICT_TRANS_TABLES" becomes
  // "STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES".
  std::u16string text = ToUtf16(
      "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
      "'NO_BACKSLASH_ESCAPES')");
  const SQLRETURN rc = SQLExecDirectW(stmt, Wide(text), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    // The error is built before the handle is freed, because the diagnostics are kept on the
    // statement handle and go with it.
    EngineError error = DiagnosticError(EngineKind::kMySql, SQL_HANDLE_STMT, stmt, "sql_mode");
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    throw error;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

EngineKind KindFromDbmsName(std::string name) {
  // Matches substrings after lower-casing, so a name such as "Microsoft SQL Server" is found. Any
  // unknown name gives kOtherOdbc, for which LastInsertId refuses to work.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.find("mysql") != std::string::npos || name.find("mariadb") != std::string::npos) {
    return EngineKind::kMySql;
  }
  if (name.find("sql server") != std::string::npos) return EngineKind::kSqlServer;
  if (name.find("oracle") != std::string::npos) return EngineKind::kOracle;
  return EngineKind::kOtherOdbc;
}

// The ADO type that MSDASQL reported for an ODBC column type.
DataTypeEnum AdoType(SQLSMALLINT sql_type, bool is_unsigned) {
  // Both the ODBC 2 type codes (SQL_DATE and the like) and the ODBC 3 codes are handled. Any other
  // code, such as a driver-specific type, is reported as adVarWChar, which matches KindOfValues
  // reading it as text.
  switch (sql_type) {
    case SQL_CHAR:
      return adChar;
    case SQL_VARCHAR:
      return adVarChar;
    case SQL_LONGVARCHAR:
      return adLongVarChar;
    case SQL_WCHAR:
      return adWChar;
    case SQL_WVARCHAR:
      return adVarWChar;
    case SQL_WLONGVARCHAR:
      return adLongVarWChar;
    case SQL_BIT:
      return adBoolean;
    case SQL_TINYINT:
      return is_unsigned ? adUnsignedTinyInt : adTinyInt;
    case SQL_SMALLINT:
      return is_unsigned ? adUnsignedSmallInt : adSmallInt;
    case SQL_INTEGER:
      return is_unsigned ? adUnsignedInt : adInteger;
    case SQL_BIGINT:
      return is_unsigned ? adUnsignedBigInt : adBigInt;
    case SQL_REAL:
      return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return adDouble;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      return adNumeric;
    case SQL_DATE:
    case SQL_TYPE_DATE:
      return adDBDate;
    case SQL_TIME:
    case SQL_TYPE_TIME:
      return adDBTime;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
      return adDBTimeStamp;
    case SQL_BINARY:
      return adBinary;
    case SQL_VARBINARY:
      return adVarBinary;
    case SQL_LONGVARBINARY:
      return adLongVarBinary;
    case SQL_GUID:
      return adGUID;
    default:
      return adVarWChar;
  }
}

// ADO's DefinedSize of the fixed-width types, in bytes; 0 for texts and binaries, whose
// size the column gives.
int64_t FixedSize(DataTypeEnum type) {
  // LoadColumns uses this for every type that is not a text or binary; any type not listed here
  // gets 0.
  switch (type) {
    case adBoolean:
    case adSmallInt:
    case adUnsignedSmallInt:
      return 2;
    case adTinyInt:
    case adUnsignedTinyInt:
      return 1;
    case adInteger:
    case adUnsignedInt:
    case adSingle:
      return 4;
    case adBigInt:
    case adUnsignedBigInt:
    case adDouble:
    case adCurrency:
      return 8;
    case adNumeric:
      return 19;
    case adDBDate:
    case adDBTime:
      return 6;
    case adDBTimeStamp:
    case adGUID:
      return 16;
    default:
      return 0;
  }
}

// How a column's values are read.
enum class ValueKind { kInteger, kUnsignedInteger, kNumber, kDate, kTime, kBinary, kText };

ValueKind KindOfValues(SQLSMALLINT sql_type, bool is_unsigned) {
  // Only BIGINT depends on the sign. Smaller unsigned integers fit in a signed 64-bit read, and
  // WholeNumber then picks Long or Double, so an unsigned INT of 4000000000 comes back as a
  // Double.
  switch (sql_type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
      return ValueKind::kInteger;
    case SQL_BIGINT:
      return is_unsigned ? ValueKind::kUnsignedInteger : ValueKind::kInteger;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      return ValueKind::kNumber;
    case SQL_DATE:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
      return ValueKind::kDate;
    case SQL_TIME:
    case SQL_TYPE_TIME:
      return ValueKind::kTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return ValueKind::kBinary;
    default:
      return ValueKind::kText;
  }
}

bool IsTextOrBinary(DataTypeEnum type) {
  switch (type) {
    case adChar:
    case adVarChar:
    case adLongVarChar:
    case adWChar:
    case adVarWChar:
    case adLongVarWChar:
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
      return true;
    default:
      return false;
  }
}

// A whole number as the Variant the interface promises: Long where it fits, else Double.
vb::Variant WholeNumber(int64_t value) {
  // For example, 2147483647 stays a Long, while 2147483648 becomes the Double 2147483648.0.
  if (value >= std::numeric_limits<int32_t>::min() &&
      value <= std::numeric_limits<int32_t>::max()) {
    return vb::Variant(static_cast<int32_t>(value));
  }
  return vb::Variant(static_cast<double>(value));
}

class OdbcSession;

// A statement handle of a session: a prepared statement, or the result of a catalog call
// (already executed when it is handed over).
class OdbcStatement final : public Statement {
 public:
  OdbcStatement(OdbcSession& session, SQLHSTMT stmt, bool executed);
  // The statement holds a reference to its session, so it must be destroyed before the session.
  ~OdbcStatement() override { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

  int ParameterCount() const override { return static_cast<int>(parameters_.size()); }
  void Bind(int index, const vb::Variant& value) override;
  void Execute() override;
  bool Fetch() override;
  int ColumnCount() const override { return column_count_; }
  const ColumnInfo& Column(int index) const override;
  vb::Variant Value(int index) const override;
  int64_t RowsAffected() const override { return rows_affected_; }

 private:
  // The buffers of one bound parameter; ODBC reads them at Execute.
  struct Parameter {
    // A parameter that is never bound stays NULL.
    SQLLEN indicator = SQL_NULL_DATA;
    int64_t integer = 0;
    double number = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    // Kept in the Parameter so that the buffer handed to SQLBindParameter stays valid until
    // Execute; binding again replaces both the text and the binding.
    std::u16string text;
  };

  [[noreturn]] void Fail(const char* call) const;
  void StartResult(bool no_data);
  void LoadColumns();
  void MarkKeyColumns() const;
  std::string TextAttribute(SQLUSMALLINT column, SQLUSMALLINT field) const;
  SQLLEN NumberAttribute(SQLUSMALLINT column, SQLUSMALLINT field) const;
  vb::Variant ReadValue(int index);
  vb::Variant ReadText(SQLUSMALLINT column);
  vb::Variant ReadBinary(SQLUSMALLINT column);

  OdbcSession& session_;
  SQLHSTMT stmt_;
  std::vector<Parameter> parameters_;  // sized once, so that the bound addresses stay
  int column_count_ = 0;
  bool cursor_open_ = false;
  bool on_row_ = false;
  int64_t rows_affected_ = 0;
  std::vector<ColumnInfo> columns_;
  std::vector<ValueKind> kinds_;
  // Mutable because the const Column fills the key flags on first use.
  mutable bool keys_marked_ = false;
  mutable std::vector<ColumnInfo> keyed_columns_;  // columns_ with primary_key filled
  std::vector<vb::Variant> row_;
};

// An open ODBC connection.
class OdbcSession final : public Session {
 public:
  OdbcSession(SQLHDBC dbc, EngineKind kind, std::string quote, unsigned command_seconds)
      : dbc_(dbc), kind_(kind), quote_(std::move(quote)), command_seconds_(command_seconds) {}

  ~OdbcSession() override {
    // The cached statement's handle is freed first, while the connection it belongs to still
    // exists.
    last_insert_id_.reset();
    // An open transaction is rolled back when the session is destroyed; its result is ignored.
    if (in_transaction_) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  }

  EngineKind Kind() const override { return kind_; }

  // The program writes each server's own SQL, so neither dialect is translated here.
  std::unique_ptr<Statement> Prepare(std::string_view sql, SqlDialect) override {
    SQLHSTMT stmt = AllocateStatement();
    std::u16string text = ToUtf16(sql);
    if (!SQL_SUCCEEDED(SQLPrepareW(stmt, Wide(text), SQL_NTS))) {
      EngineError error = DiagnosticError(kind_, SQL_HANDLE_STMT, stmt, "SQLPrepare");
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      throw error;
    }
    // The new statement holds a reference to this session.
    return std::make_unique<OdbcStatement>(*this, stmt, false);
  }

  int64_t LastInsertId() override {
    const char* sql = nullptr;
    // Each query reads the value that the server keeps for this connection; any other engine kind
    // throws.
    if (kind_ == EngineKind::kMySql) sql = "SELECT LAST_INSERT_ID()";
    if (kind_ == EngineKind::kSqlServer) sql = "SELECT @@IDENTITY";
    if (!sql) {
      ThrowEngineError(Failure::kGeneral,
                       "Der Schlüssel des neuen Datensatzes ist über diesen Treiber nicht "
                       "lesbar.");
    }
    // Prepared on the first call and kept for reuse.
    if (!last_insert_id_) last_insert_id_ = Prepare(sql, SqlDialect::kNative);
    last_insert_id_->Execute();
    int64_t id = 0;
    if (last_insert_id_->Fetch()) {
      vb::Variant value = last_insert_id_->Value(0);
      // A NULL result, for example when nothing has been inserted yet, or any other type leaves
      // the id at 0.
      if (value.Type() == vb::vbLong) id = value.LongValue();
      if (value.Type() == vb::vbDouble) id = static_cast<int64_t>(value.DoubleValue());
      // This second Fetch returns false and closes the cursor, so the next Execute does not need
      // to close it.
      last_insert_id_->Fetch();  // ends the result
    }
    return id;
  }

  void BeginTransaction() override {
    if (in_transaction_) {
      ThrowEngineError(Failure::kGeneral, "Es ist bereits eine Transaktion offen.");
    }
    // in_transaction_ is set only after autocommit has been switched off, so a failure here leaves
    // the session in autocommit.
    SetAutocommit(false);
    in_transaction_ = true;
  }

  void Commit() override { EndTransaction(SQL_COMMIT); }
  void Rollback() override { EndTransaction(SQL_ROLLBACK); }
  bool InTransaction() const override { return in_transaction_; }

  std::vector<TableEntry> Tables() override {
    SQLHSTMT stmt = AllocateStatement();
    std::u16string catalog = ToUtf16(DatabaseName());
    std::u16string all = u"%";
    SQLRETURN rc =
        SQLTablesW(stmt, catalog.empty() ? nullptr : Wide(catalog), catalog.empty() ? 0 : SQL_NTS,
                   nullptr, 0, Wide(all), SQL_NTS, nullptr, 0);
    if (!SQL_SUCCEEDED(rc)) {
      EngineError error = DiagnosticError(kind_, SQL_HANDLE_STMT, stmt, "SQLTables");
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      throw error;
    }
    // `result` takes the executed handle and frees it when it goes out of scope, also when an
    // exception is thrown.
    OdbcStatement result(*this, stmt, true);
    std::vector<TableEntry> tables;
    while (result.Fetch()) {  // TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE, REMARKS
      TableEntry entry;
      entry.name = result.Value(2).StringValue();
      vb::Variant type = result.Value(3);
      // A NULL type counts as "TABLE"; the two renames give callers a single spelling for tables
      // and system tables.
      entry.type = type.IsString() ? type.StringValue() : "TABLE";
      if (entry.type == "BASE TABLE") entry.type = "TABLE";
      if (entry.type == "SYSTEM VIEW") entry.type = "SYSTEM TABLE";
      tables.push_back(std::move(entry));
    }
    return tables;
  }

  // The columns as an empty query of the table describes them, so that they carry the same
  // types, sizes and flags as the columns of any result.
  std::vector<ColumnInfo> Columns(std::string_view table) override {
    // "WHERE 1 = 0" returns no rows but still describes every column. Reading Column also fills
    // primary_key, which calls PrimaryKey for the table.
    auto stmt = Prepare("SELECT * FROM " + QuoteName(table) + " WHERE 1 = 0", SqlDialect::kNative);
    stmt->Execute();
    std::vector<ColumnInfo> columns;
    for (int i = 0; i < stmt->ColumnCount(); ++i) columns.push_back(stmt->Column(i));
    return columns;
  }

  std::vector<std::string> PrimaryKey(std::string_view table) override {
    std::vector<std::string> key;
    if (kind_ == EngineKind::kMySql) {
      // SQLPrimaryKeys of the MariaDB driver compares the table name by case; the server's
      // own catalog follows lower_case_table_names like the statements do.
      auto stmt = Prepare(
          "SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
          "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND CONSTRAINT_NAME = 'PRIMARY' "
          "ORDER BY ORDINAL_POSITION",
          SqlDialect::kNative);
      // Parameters are numbered from 1; the value is the table name as the caller gave it.
      stmt->Bind(1, vb::Variant(table));
      stmt->Execute();
      while (stmt->Fetch()) key.push_back(stmt->Value(0).StringValue());
      return key;
    }
    SQLHSTMT stmt = AllocateStatement();
    std::u16string name = ToUtf16(table);
    if (!SQL_SUCCEEDED(SQLPrimaryKeysW(stmt, nullptr, 0, nullptr, 0, Wide(name), SQL_NTS))) {
      EngineError error = DiagnosticError(kind_, SQL_HANDLE_STMT, stmt, "SQLPrimaryKeys");
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      throw error;
    }
    OdbcStatement result(*this, stmt, true);
    std::vector<std::pair<int32_t, std::string>> parts;  // KEY_SEQ, COLUMN_NAME
    while (result.Fetch()) {
      // Column 5 (index 4) is KEY_SEQ and column 4 (index 3) is COLUMN_NAME. A sequence that is
      // not a Long counts as 0, and the stable sort keeps such parts in the order they arrived.
      vb::Variant sequence = result.Value(4);
      parts.emplace_back(sequence.Type() == vb::vbLong ? sequence.LongValue() : 0,
                         result.Value(3).StringValue());
    }
    // The sort puts the key columns in key order; the driver's row order is not relied on.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& part : parts) key.push_back(std::move(part.second));
    return key;
  }

  std::string QuoteName(std::string_view name) const override {
    // An empty or blank quote means the driver has no identifier quote, so the name is returned
    // unchanged.
    if (quote_.empty() || quote_ == " ") return std::string(name);
    std::string quoted = quote_;
    for (char c : name) {
      quoted += c;
      // Only a single-character quote is doubled inside the name: with "`", the name a`b becomes
      // `a``b`.
      if (quote_.size() == 1 && c == quote_[0]) quoted += c;
    }
    return quoted + quote_;
  }

  std::string DatabaseName() override {
    SQLWCHAR buffer[256] = {};
    SQLINTEGER length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetConnectAttrW(dbc_, SQL_ATTR_CURRENT_CATALOG, buffer, sizeof buffer, &length)) ||
        length <= 0) {
      return {};
    }
    // The attribute length is in bytes. A failed call or a length of zero gives "", which Tables
    // then uses to leave the catalog unrestricted.
    return Narrow(buffer, std::clamp<size_t>(length / sizeof(SQLWCHAR), 0, 255));
  }

 private:
  SQLHSTMT AllocateStatement() {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt))) {
      throw DiagnosticError(kind_, SQL_HANDLE_DBC, dbc_, "SQLAllocHandle");
    }
    // Every statement gets the command time-out, where 0 means none. The result is ignored, so a
    // driver that refuses keeps its own default.
    SQLSetStmtAttrW(stmt, SQL_ATTR_QUERY_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(SQLULEN{command_seconds_}), SQL_IS_UINTEGER);
    return stmt;
  }

  void SetAutocommit(bool on) {
    SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    if (!SQL_SUCCEEDED(SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT,
                                          reinterpret_cast<SQLPOINTER>(value), SQL_IS_UINTEGER))) {
      throw DiagnosticError(kind_, SQL_HANDLE_DBC, dbc_, "SQLSetConnectAttr");
    }
  }

  void EndTransaction(SQLSMALLINT completion) {
    // Commit and Rollback without an open transaction throw before any ODBC call is made.
    if (!in_transaction_) ThrowEngineError(Failure::kGeneral, "Es ist keine Transaktion offen.");
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, completion))) {
      throw DiagnosticError(kind_, SQL_HANDLE_DBC, dbc_, "SQLEndTran");
    }
    // Cleared only after SQLEndTran succeeds, so a failed Commit leaves the transaction open for a
    // Rollback. If switching autocommit back on then throws, the transaction already counts as
    // ended.
    in_transaction_ = false;
    SetAutocommit(true);
  }

  SQLHDBC dbc_;
  EngineKind kind_;
  std::string quote_;         // the driver's identifier quote
  unsigned command_seconds_;  // a statement's time-out; 0 none
  bool in_transaction_ = false;
  std::unique_ptr<Statement> last_insert_id_;  // prepared once, reused
};

OdbcStatement::OdbcStatement(OdbcSession& session, SQLHSTMT stmt, bool executed)
    : session_(session), stmt_(stmt) {
  SQLSMALLINT count = 0;
  // Catalog results have no parameters. A failed SQLNumParams also leaves zero parameters, so Bind
  // then rejects every index.
  if (!executed && SQL_SUCCEEDED(SQLNumParams(stmt_, &count)) && count > 0) {
    parameters_.resize(count);
  }
  if (executed) {
    // A constructor that throws does not run the destructor, so the handle is freed here before
    // the exception is passed on.
    try {
      StartResult(false);
    } catch (...) {
      SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
      throw;
    }
  }
}

void OdbcStatement::Fail(const char* call) const {
  throw DiagnosticError(session_.Kind(), SQL_HANDLE_STMT, stmt_, call);
}

void OdbcStatement::Bind(int index, const vb::Variant& value) {
  // Parameters are numbered from 1, as in ODBC, while Value counts columns from 0.
  if (index < 1 || index > ParameterCount()) {
    ThrowEngineError(Failure::kStatement,
                     "Die Anweisung hat keinen Parameter " + std::to_string(index) + ".");
  }
  Parameter& p = parameters_[index - 1];
  // These defaults cover Boolean and every whole-number type: each is sent as SQL_BIGINT from
  // p.integer.
  SQLSMALLINT c_type = SQL_C_SBIGINT;
  SQLSMALLINT sql_type = SQL_BIGINT;
  SQLULEN size = 0;
  SQLPOINTER data = &p.integer;
  SQLLEN length = 0;
  p.indicator = 0;
  switch (value.Type()) {
    case vb::vbEmpty:
    case vb::vbNull:
      // NULL is sent as a one-character VARCHAR whose indicator says SQL_NULL_DATA, so no data is
      // read.
      p.indicator = SQL_NULL_DATA;
      c_type = SQL_C_CHAR;
      sql_type = SQL_VARCHAR;
      size = 1;
      break;
    case vb::vbBoolean:
      p.integer = value.BooleanValue() ? 1 : 0;
      break;
    case vb::vbByte:
      p.integer = value.ByteValue();
      break;
    case vb::vbInteger:
      p.integer = value.IntegerValue();
      break;
    case vb::vbLong:
      p.integer = value.LongValue();
      break;
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbCurrency:
      // Currency holds its value scaled by 10000, so a scaled value of 12345 is sent as 1.2345.
      p.number = value.Type() == vb::vbSingle     ? value.SingleValue()
                 : value.Type() == vb::vbCurrency ? value.CurrencyValue().scaled / 10000.0
                                                  : value.DoubleValue();
      c_type = SQL_C_DOUBLE;
      sql_type = SQL_DOUBLE;
      data = &p.number;
      break;
    case vb::vbDate: {
      vb::CivilDateTime civil = vb::CivilFromSerial(value.DateValue());
      p.timestamp = {};
      p.timestamp.year = static_cast<SQLSMALLINT>(civil.year);
      p.timestamp.month = static_cast<SQLUSMALLINT>(civil.month);
      p.timestamp.day = static_cast<SQLUSMALLINT>(civil.day);
      p.timestamp.hour = static_cast<SQLUSMALLINT>(civil.hour);
      p.timestamp.minute = static_cast<SQLUSMALLINT>(civil.minute);
      p.timestamp.second = static_cast<SQLUSMALLINT>(civil.second);
      c_type = SQL_C_TYPE_TIMESTAMP;
      sql_type = SQL_TYPE_TIMESTAMP;
      // 19 is the width of "YYYY-MM-DD HH:MM:SS"; no fraction of a second is sent.
      size = 19;
      data = &p.timestamp;
      length = sizeof p.timestamp;
      break;
    }
    default:
      // Strings, and any other Variant type through StringValue, are sent as UTF-16 text.
      p.text = ToUtf16(value.StringValue());
      c_type = SQL_C_WCHAR;
      // Text longer than 4000 UTF-16 units is bound as long text. The size is at least 1 even for
      // an empty string, and the indicator is the length in bytes: "abc" gives 6.
      sql_type = p.text.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
      size = std::max<SQLULEN>(p.text.size(), 1);
      data = p.text.data();
      length = static_cast<SQLLEN>(p.text.size() * sizeof(char16_t));
      p.indicator = length;
      break;
  }
  if (!SQL_SUCCEEDED(SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(index), SQL_PARAM_INPUT,
                                      c_type, sql_type, size, 0, data, length, &p.indicator))) {
    Fail("SQLBindParameter");
  }
}

void OdbcStatement::Execute() {
  // Closing costs the MariaDB driver a round trip to the server: only when a result is open.
  if (cursor_open_) SQLFreeStmt(stmt_, SQL_CLOSE);
  // The state is cleared before executing, so after a failed Execute there is no row left to read.
  cursor_open_ = on_row_ = false;
  row_.clear();
  SQLRETURN rc = SQLExecute(stmt_);
  // SQL_NO_DATA, as for an UPDATE or DELETE that touches no row, is not an error; StartResult then
  // leaves rows_affected_ at 0.
  if (rc != SQL_NO_DATA && !SQL_SUCCEEDED(rc)) Fail("SQLExecute");
  StartResult(rc == SQL_NO_DATA);
}

// Reads what an execute left: the result's columns, or the count of changed rows.
void OdbcStatement::StartResult(bool no_data) {
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(stmt_, &count))) Fail("SQLNumResultCols");
  // The column descriptions are kept while the column count stays the same, so executing a
  // prepared query again does not describe it again. A changed count reloads the columns and
  // clears the key flags.
  if (count != column_count_) {
    column_count_ = count;
    columns_.clear();
    keys_marked_ = false;
  }
  rows_affected_ = 0;
  if (column_count_ == 0) {
    SQLLEN rows = 0;
    // When the driver cannot count the rows it reports -1, and the count then stays 0.
    if (!no_data && SQL_SUCCEEDED(SQLRowCount(stmt_, &rows)) && rows > 0) rows_affected_ = rows;
    return;
  }
  if (columns_.empty()) LoadColumns();
  // The cursor counts as open only when the result has columns, which is what Fetch tests.
  cursor_open_ = true;
}

std::string OdbcStatement::TextAttribute(SQLUSMALLINT column, SQLUSMALLINT field) const {
  SQLWCHAR buffer[256] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(
          SQLColAttributeW(stmt_, column, field, buffer, sizeof buffer, &length, nullptr))) {
    return {};
  }
  // Both the buffer size and the returned length are in bytes, hence the division into UTF-16
  // units.
  return Narrow(buffer, std::clamp<size_t>(length / sizeof(SQLWCHAR), 0, 255));
}

SQLLEN OdbcStatement::NumberAttribute(SQLUSMALLINT column, SQLUSMALLINT field) const {
  SQLLEN value = 0;
  // Numeric attributes come back through the last argument; a failed call reads as 0, so an
  // unknown attribute counts as false.
  if (!SQL_SUCCEEDED(SQLColAttributeW(stmt_, column, field, nullptr, 0, nullptr, &value))) {
    return 0;
  }
  return value;
}

void OdbcStatement::LoadColumns() {
  columns_.assign(column_count_, ColumnInfo{});
  kinds_.assign(column_count_, ValueKind::kText);
  for (int i = 0; i < column_count_; ++i) {
    SQLUSMALLINT column = static_cast<SQLUSMALLINT>(i + 1);
    SQLWCHAR name[256] = {};
    SQLSMALLINT name_length = 0, sql_type = 0, digits = 0, nullable = SQL_NULLABLE_UNKNOWN;
    SQLULEN size = 0;
    // For SQLDescribeColW the buffer length counts characters, and the returned name length is
    // clamped to the 255 that fit in front of the terminator.
    if (!SQL_SUCCEEDED(SQLDescribeColW(stmt_, column, name, 256, &name_length, &sql_type, &size,
                                       &digits, &nullable))) {
      Fail("SQLDescribeCol");
    }
    ColumnInfo& c = columns_[i];
    c.name = Narrow(name, std::clamp<SQLSMALLINT>(name_length, 0, 255));
    // The sign is read first, because both the ADO type and the read kind of integer columns
    // depend on it.
    bool is_unsigned = NumberAttribute(column, SQL_DESC_UNSIGNED) == SQL_TRUE;
    c.type = AdoType(sql_type, is_unsigned);
    kinds_[i] = KindOfValues(sql_type, is_unsigned);
    c.nullable = nullable != SQL_NO_NULLS;
    c.autoincrement = NumberAttribute(column, SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
    c.base_table = TextAttribute(column, SQL_DESC_BASE_TABLE_NAME);
    // The base column is asked for only when the base table is known; expression columns keep both
    // empty.
    c.base_column = c.base_table.empty() ? "" : TextAttribute(column, SQL_DESC_BASE_COLUMN_NAME);
    c.declared_type = TextAttribute(column, SQL_DESC_TYPE_NAME);
    if (IsTextOrBinary(c.type)) {
      c.size = static_cast<int64_t>(size);
      // Bounded texts and binaries get their size in the declared type, so a VARCHAR of size 50
      // reads "VARCHAR(50)"; long types get none.
      if (c.type != adLongVarChar && c.type != adLongVarWChar && c.type != adLongVarBinary) {
        c.declared_type += "(" + std::to_string(size) + ")";
      }
    } else {
      c.size = FixedSize(c.type);
      // A DECIMAL with size 10 and 2 digits gets precision 10, scale 2 and the declared type
      // "DECIMAL(10,2)".
      if (kinds_[i] == ValueKind::kNumber || kinds_[i] == ValueKind::kInteger) {
        c.precision = static_cast<int>(size);
        c.scale = digits;
      }
      if (c.type == adNumeric) {
        c.declared_type += "(" + std::to_string(size) + "," + std::to_string(digits) + ")";
      }
    }
  }
}

const ColumnInfo& OdbcStatement::Column(int index) const {
  if (!keys_marked_) MarkKeyColumns();
  // Column returns the copy that carries key flags, while columns_ stays as described; at() throws
  // for an index out of range.
  return keyed_columns_.at(index);
}

// Fills primary_key from the key of each base table of the result, looked up once.
void OdbcStatement::MarkKeyColumns() const {
  keyed_columns_ = columns_;
  // Set before the lookups, so keys are looked up once per column description even when some
  // lookups fail.
  keys_marked_ = true;
  std::vector<std::string> tables;
  for (const ColumnInfo& c : keyed_columns_) {
    // Columns without a base table, such as computed ones, never get a key flag.
    if (c.base_table.empty()) continue;
    if (std::none_of(tables.begin(), tables.end(),
                     [&](const std::string& t) { return EqualsIgnoringCase(t, c.base_table); })) {
      tables.push_back(c.base_table);
    }
  }
  for (const std::string& table : tables) {
    std::vector<std::string> key;
    try {
      // Each distinct base table, compared without regard to case, is looked up once, however many
      // of its columns the result has.
      key = session_.PrimaryKey(table);
    } catch (const EngineError&) {
      continue;  // a table the catalog does not show (a temporary one): no key known
    }
    for (ColumnInfo& c : keyed_columns_) {
      if (!EqualsIgnoringCase(c.base_table, table)) continue;
      // A column is marked when its base column matches a key column without regard to case; the
      // other columns of that table get false.
      c.primary_key = std::any_of(key.begin(), key.end(), [&](const std::string& k) {
        return EqualsIgnoringCase(k, c.base_column);
      });
    }
  }
}

bool OdbcStatement::Fetch() {
  // A statement that produced no result, or whose rows are all read, returns false without calling
  // ODBC.
  if (!cursor_open_) return false;
  SQLRETURN rc = SQLFetch(stmt_);
  if (rc == SQL_NO_DATA) {
    cursor_open_ = on_row_ = false;
    row_.clear();
    // Closing the cursor here saves the next Execute from closing it.
    SQLFreeStmt(stmt_, SQL_CLOSE);
    return false;
  }
  if (!SQL_SUCCEEDED(rc)) Fail("SQLFetch");
  row_.resize(column_count_);
  // Every column is read, in order, straight after the fetch, because SQLGetData is normally
  // required to go in increasing column order. Value can then be called in any order and more than
  // once.
  for (int i = 0; i < column_count_; ++i) row_[i] = ReadValue(i);
  on_row_ = true;
  return true;
}

vb::Variant OdbcStatement::Value(int index) const {
  // Value works only while the statement stands on a row; column indexes count from 0.
  if (!on_row_ || index < 0 || index >= column_count_) {
    ThrowEngineError(Failure::kGeneral, "Die Anweisung steht auf keiner Zeile mit der Spalte " +
                                            std::to_string(index) + ".");
  }
  return row_[index];
}

vb::Variant OdbcStatement::ReadValue(int index) {
  SQLUSMALLINT column = static_cast<SQLUSMALLINT>(index + 1);
  SQLLEN indicator = 0;
  switch (kinds_[index]) {
    case ValueKind::kInteger: {
      int64_t value = 0;
      if (!SQL_SUCCEEDED(SQLGetData(stmt_, column, SQL_C_SBIGINT, &value, 0, &indicator))) {
        Fail("SQLGetData");
      }
      return indicator == SQL_NULL_DATA ? vb::Variant::Null() : WholeNumber(value);
    }
    case ValueKind::kUnsignedInteger: {
      uint64_t value = 0;
      if (!SQL_SUCCEEDED(SQLGetData(stmt_, column, SQL_C_UBIGINT, &value, 0, &indicator))) {
        Fail("SQLGetData");
      }
      if (indicator == SQL_NULL_DATA) return vb::Variant::Null();
      // Values up to 2147483647 become a Long; larger ones become a Double.
      if (value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return vb::Variant(static_cast<int32_t>(value));
      }
      return vb::Variant(static_cast<double>(value));
    }
    case ValueKind::kNumber: {
      double value = 0;
      if (!SQL_SUCCEEDED(SQLGetData(stmt_, column, SQL_C_DOUBLE, &value, 0, &indicator))) {
        Fail("SQLGetData");
      }
      return indicator == SQL_NULL_DATA ? vb::Variant::Null() : vb::Variant(value);
    }
    case ValueKind::kDate: {
      SQL_TIMESTAMP_STRUCT t{};
      if (!SQL_SUCCEEDED(
              SQLGetData(stmt_, column, SQL_C_TYPE_TIMESTAMP, &t, sizeof t, &indicator))) {
        Fail("SQLGetData");
      }
      // MySQL's zero date "0000-00-00" names no day: the driver gives it as NULL, or as year 0.
      if (indicator == SQL_NULL_DATA || t.year == 0) return vb::Variant::Null();
      return vb::Variant(vb::SerialFromCivil(t.year, t.month, t.day, t.hour, t.minute, t.second));
    }
    case ValueKind::kTime: {
      SQL_TIME_STRUCT t{};
      if (!SQL_SUCCEEDED(SQLGetData(stmt_, column, SQL_C_TYPE_TIME, &t, sizeof t, &indicator))) {
        Fail("SQLGetData");
      }
      if (indicator == SQL_NULL_DATA) return vb::Variant::Null();
      // The date part is set to 1899-12-30, VB's day zero, so a time column gives a serial that
      // holds only the time.
      return vb::Variant(vb::SerialFromCivil(1899, 12, 30, t.hour, t.minute, t.second));
    }
    case ValueKind::kBinary:
      return ReadBinary(column);
    case ValueKind::kText:
      return ReadText(column);
  }
  return vb::Variant::Null();
}

// Reads a text column in pieces, as long as it is.
vb::Variant OdbcStatement::ReadText(SQLUSMALLINT column) {
  std::u16string text;
  char16_t buffer[2048];
  // The buffer holds 2048 units, one of which goes to the terminator, leaving 2047 for text.
  constexpr size_t kRoom = sizeof buffer / sizeof(char16_t) - 1;  // one for the terminator
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) Fail("SQLGetData");
    if (indicator == SQL_NULL_DATA) return vb::Variant::Null();
    // The indicator gives the bytes still remaining. For a 5000-unit text, the first call gives
    // 10000 bytes and 2047 units are kept. The second call gives 2953 units remaining, so 2047
    // more are kept. The third call gives 906 units, which fit whole, and the loop ends with all
    // 5000.
    bool whole =
        indicator != SQL_NO_TOTAL && static_cast<size_t>(indicator) / sizeof(char16_t) <= kRoom;
    text.append(buffer, whole ? static_cast<size_t>(indicator) / sizeof(char16_t) : kRoom);
    if (rc == SQL_SUCCESS || whole) break;
  }
  return vb::Variant(FromUtf16(text));
}

// Reads a binary column in pieces; the bytes become a String.
vb::Variant OdbcStatement::ReadBinary(SQLUSMALLINT column) {
  std::string bytes;
  char buffer[8192];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, column, SQL_C_BINARY, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) Fail("SQLGetData");
    if (indicator == SQL_NULL_DATA) return vb::Variant::Null();
    // Binary data has no terminator, so the whole buffer is used for each piece.
    bool whole = indicator != SQL_NO_TOTAL && static_cast<size_t>(indicator) <= sizeof buffer;
    bytes.append(buffer, whole ? static_cast<size_t>(indicator) : sizeof buffer);
    if (rc == SQL_SUCCESS || whole) break;
  }
  return vb::Variant(std::move(bytes));
}

// The attributes odbcinst.ini gives a driver of this name (without regard to case), as
// "key=value" texts; none when no driver has that name.
std::optional<std::vector<std::string>> DriverAttributes(std::string_view driver_name) {
  SQLHENV env = Environment();
  // The first call asks for the first registered driver and later calls for the next one.
  // SQL_NO_DATA after the last driver, or any failure, gives nullopt.
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    SQLWCHAR name[256] = {};
    SQLWCHAR attributes[2048] = {};
    SQLSMALLINT name_length = 0, attributes_length = 0;
    SQLRETURN rc =
        SQLDriversW(env, direction, name, 256, &name_length, attributes, 2048, &attributes_length);
    if (!SQL_SUCCEEDED(rc)) return std::nullopt;
    direction = SQL_FETCH_NEXT;
    if (!EqualsIgnoringCase(Narrow(name, std::clamp<SQLSMALLINT>(name_length, 0, 255)),
                            driver_name)) {
      continue;
    }
    // The pairs follow each other, each ended by a null character; an empty one ends them.
    std::vector<std::string> pairs;
    // The returned length is clamped to the attribute buffer, which also keeps the scan below
    // within it.
    const size_t length = std::clamp<SQLSMALLINT>(attributes_length, 0, 2047);
    // For example, "Driver=a\0Setup=b\0\0" gives the two texts "Driver=a" and "Setup=b".
    for (size_t begin = 0; begin < length && attributes[begin] != 0;) {
      size_t end = begin;
      while (end < length && attributes[end] != 0) ++end;
      pairs.push_back(Narrow(attributes + begin, end - begin));
      begin = end + 1;
    }
    return pairs;
  }
}

// The driver library a connection text loads: the DRIVER value when it is a path, else the
// library odbcinst.ini names for it; "" when the text names no driver (a DSN).
std::string DriverLibrary(std::string_view driver) {
  // Any "/" in the value counts as a path.
  if (driver.find('/') != std::string_view::npos) return std::string(driver);
  std::optional<std::vector<std::string>> attributes = DriverAttributes(driver);
  if (!attributes) return {};
  for (const std::string& pair : *attributes) {
    const size_t equals = pair.find('=');
    // The "Driver" key is compared without regard to case; when it is missing, the result is "".
    if (equals != std::string::npos && EqualsIgnoringCase(pair.substr(0, equals), "Driver")) {
      return pair.substr(equals + 1);
    }
  }
  return {};
}

}  // namespace

bool OdbcDriverInstalled(std::string_view driver_name) {
  return DriverAttributes(driver_name).has_value();
}

std::unique_ptr<Session> OpenOdbcSession(std::string_view connection_text) {
  return OpenOdbcSession(connection_text, ProgramOdbcTimeouts());
}

std::unique_ptr<Session> OpenOdbcSession(std::string_view connection_text,
                                         const OdbcTimeouts& timeouts) {
  SQLHENV env = Environment();
  // A driver given by name must be registered; a path names the library itself.
  std::string driver = ConnectionValue(ParseConnectionString(connection_text), "DRIVER");
  // An empty DRIVER, meaning a DSN, and a driver given as a path skip this check; IM002 is the
  // SQLSTATE ODBC uses for a driver or data source that cannot be found.
  if (!driver.empty() && driver.find('/') == std::string::npos && !OdbcDriverInstalled(driver)) {
    ThrowEngineError(Failure::kConnection,
                     "Der ODBC-Treiber \"" + driver +
                         "\" ist nicht installiert (odbcinst.ini hat keinen Eintrag dieses "
                         "Namens).",
                     "IM002");
  }

  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    ThrowEngineError(Failure::kConnection, "Die ODBC-Verbindung kann nicht angelegt werden.");
  }
  // The MariaDB driver heeds only its own time-out options; other drivers get the ODBC
  // attribute (and each statement its query time-out).
  SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                     reinterpret_cast<SQLPOINTER>(SQLULEN{timeouts.connect_seconds}), 0);
  // Only connections whose driver library is recognised as MariaDB get the time-out options
  // written into the connection text; all others are passed on unchanged.
  std::u16string text = ToUtf16(IsMariaDbDriverLibrary(DriverLibrary(driver))
                                    ? WithMariaDbTimeouts(connection_text, timeouts)
                                    : std::string(connection_text));
  SQLSMALLINT out_length = 0;
  // SQL_DRIVER_NOPROMPT with no window handle means missing connection details make the call fail
  // instead of opening a dialog.
  SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, Wide(text), SQL_NTS, nullptr, 0, &out_length,
                                   SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    // The server kind is not known before connecting, so the error is built as kOtherOdbc and
    // forced to a connection failure.
    EngineError error = DiagnosticError(EngineKind::kOtherOdbc, SQL_HANDLE_DBC, dbc,
                                        "SQLDriverConnect", Failure::kConnection);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    throw error;
  }
  // The DBMS name is read only after a successful connect; if it cannot be read it is "", which
  // gives kOtherOdbc.
  EngineKind kind = KindFromDbmsName(InfoText(dbc, SQL_DBMS_NAME));
  if (kind == EngineKind::kMySql) {
    try {
      TakeBackslashesLiterally(dbc);
    } catch (...) {
      // No session owns the connection yet, so it is disconnected and freed here before the
      // exception is passed on.
      SQLDisconnect(dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
      throw;
    }
  }
  // From here the session owns the connection handle. If the quote character cannot be read it is
  // "", and QuoteName then leaves names unquoted.
  return std::make_unique<OdbcSession>(dbc, kind, InfoText(dbc, SQL_IDENTIFIER_QUOTE_CHAR),
                                       timeouts.command_seconds);
}

}  // namespace platform::db
