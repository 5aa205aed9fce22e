/*
 * Wraps SQLite prepared statements in the backend's Statement interface and maps SQLite result
 * codes to Failure classes. PrepareNative compiles text as given. Execute steps once: it either
 * keeps the first row for Fetch, or records the changed rows and resets. Fetch then steps until
 * the statement is done and resets it, which ends the read. Errors from preparing, binding and
 * stepping all go through Classify, and Fail resets the statement before throwing; column metadata
 * is loaded on the first Column call and dropped on each Execute.
 */
#include "platform/db/sqlite_statement.h"

#include <limits>
#include <utility>

#include "platform/db/db_errors.h"
#include "platform/db/declared_type.h"
#include "platform/db/jet_functions.h"

namespace platform::db::sqlite {
namespace {

// The failure class of a SQLite result code and message.
Failure Classify(int code, std::string_view message) {
  // Only the low byte selects the primary code; the full extended code is still compared for the
  // unique and primary key cases.
  switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
      // A duplicate in a UNIQUE index or in the primary key is kDuplicateKey; NOT NULL, CHECK and
      // the other constraint kinds stay kConstraint.
      if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
        return Failure::kDuplicateKey;
      }
      return Failure::kConstraint;
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_RANGE:
      return Failure::kValueDoesNotFit;
    case SQLITE_READONLY:
      return Failure::kReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_PERM:
      return Failure::kConnection;
    case SQLITE_ERROR:
      // SQLITE_ERROR covers many prepare failures, so the message prefix is the only sign of an
      // unknown column or table.
      if (message.starts_with("no such column")) return Failure::kUnknownColumn;
      if (message.starts_with("no such table")) return Failure::kUnknownTable;
      return Failure::kStatement;
    // Every code not listed, such as busy or I/O errors, is kGeneral.
    default:
      return Failure::kGeneral;
  }
}

}  // namespace

void ThrowSqlite(sqlite3* db, int code) {
  // Without a handle there is no connection message, so the generic text for the code is used.
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  ThrowEngineError(Classify(code, message), message);
}

void Exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  // The extended code is read from the handle instead of using rc, so constraint subcodes reach
  // Classify.
  if (rc != SQLITE_OK) ThrowSqlite(db, sqlite3_extended_errcode(db));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Lengths are compared first. sqlite3_strnicmp folds only ASCII letters, so umlauts in different
  // case do not match.
  return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), a.size()) == 0;
}

std::string QuoteName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    // A double quote inside the name is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

int SqliteStatement::ParameterCount() const {
  // A text that prepares to no statement, such as one of only whitespace or comments, has a null
  // stmt_ and behaves as empty.
  return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0;
}

void SqliteStatement::Bind(int index, const vb::Variant& value) {
  if (!stmt_) return;
  int rc = SQLITE_OK;
  switch (value.Type()) {
    case vb::vbEmpty:
    case vb::vbNull:
      rc = sqlite3_bind_null(stmt_, index);
      break;
    case vb::vbBoolean:
      // Booleans are stored as Jet stores them: True as -1, False as 0.
      rc = sqlite3_bind_int(stmt_, index, value.BooleanValue() ? -1 : 0);
      break;
    case vb::vbByte:
      rc = sqlite3_bind_int(stmt_, index, value.ByteValue());
      break;
    case vb::vbInteger:
      rc = sqlite3_bind_int(stmt_, index, value.IntegerValue());
      break;
    case vb::vbLong:
      rc = sqlite3_bind_int(stmt_, index, value.LongValue());
      break;
    case vb::vbSingle:
      rc = sqlite3_bind_double(stmt_, index, value.SingleValue());
      break;
    case vb::vbDouble:
      rc = sqlite3_bind_double(stmt_, index, value.DoubleValue());
      break;
    case vb::vbCurrency:
      // Currency is held scaled by 10000 and binds as a double: 12345 becomes 1.2345.
      rc = sqlite3_bind_double(stmt_, index, value.CurrencyValue().scaled / 10000.0);
      break;
    case vb::vbDate: {
      std::string text = StoredDateText(value.DateValue());
      // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because `text` goes out of
      // scope at the end of this block.
      rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
      break;
    }
    default: {
      // Every other type binds as its string form.
      const std::string& text = value.StringValue();
      rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
      break;
    }
  }
  // A bad index or an oversized value throws here; SQLITE_RANGE and SQLITE_TOOBIG map to
  // kValueDoesNotFit.
  if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
}

void SqliteStatement::Execute() {
  if (!stmt_) return;
  // Resetting first lets the statement run again after an earlier read stopped midway; a reset
  // keeps the bound values.
  sqlite3_reset(stmt_);
  on_row_ = pending_row_ = false;
  columns_.clear();  // SQLite prepares again after a schema change: read the columns anew
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    pending_row_ = true;
  } else if (rc == SQLITE_DONE) {
    // Only a statement that finishes in its first step updates changes_; a query that returns rows
    // keeps the previous count.
    changes_ = sqlite3_changes64(db_);
    // Resetting at once ends the write or the empty read, so the statement holds no lock.
    sqlite3_reset(stmt_);
  } else {
    Fail(rc);
  }
}

bool SqliteStatement::Fetch() {
  if (pending_row_) {
    pending_row_ = false;
    on_row_ = true;
    return true;
  }
  // Fetch before Execute, or after the end, returns false without stepping.
  if (!on_row_) return false;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  on_row_ = false;
  if (rc != SQLITE_DONE) Fail(rc);
  sqlite3_reset(stmt_);  // ends the read, so that the file is not held
  return false;
}

int SqliteStatement::ColumnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

const ColumnInfo& SqliteStatement::Column(int index) const {
  if (columns_.empty()) LoadColumns();
  return columns_.at(index);
}

vb::Variant SqliteStatement::Value(int index) const {
  switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(stmt_, index);
      // Integers in 32-bit range become Longs, and larger ones become Doubles, so 2147483648 comes
      // back as 2147483648.0.
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        return vb::Variant(static_cast<int32_t>(v));
      }
      return vb::Variant(static_cast<double>(v));
    }
    case SQLITE_FLOAT:
      return vb::Variant(sqlite3_column_double(stmt_, index));
    case SQLITE_NULL:
      return vb::Variant::Null();
    default: {
      // Text and blobs are read as bytes with their exact length, so embedded zero bytes survive;
      // a null pointer for a zero-length value becomes "".
      const char* text = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
      int size = sqlite3_column_bytes(stmt_, index);
      return vb::Variant(std::string(text ? text : "", static_cast<size_t>(size)));
    }
  }
}

void SqliteStatement::Finish() {
  if (stmt_) sqlite3_reset(stmt_);
  on_row_ = pending_row_ = false;
}

void SqliteStatement::Fail(int rc) {
  int code = sqlite3_extended_errcode(db_);
  std::string message = sqlite3_errmsg(db_);
  // The code and the message are read before the reset, which can change the handle's error state.
  sqlite3_reset(stmt_);
  on_row_ = pending_row_ = false;
  // An extended code of 0 falls back to the step's own result code.
  ThrowEngineError(Classify(code ? code : rc, message), message);
}

void SqliteStatement::LoadColumns() const {
  // columns_ is mutable, so the const Column method can fill it on first use.
  int count = ColumnCount();
  columns_.resize(count);
  for (int i = 0; i < count; ++i) {
    ColumnInfo& c = columns_[i];
    c.name = sqlite3_column_name(stmt_, i);
    const char* declared = sqlite3_column_decltype(stmt_, i);
    const char* table = sqlite3_column_table_name(stmt_, i);
    const char* origin = sqlite3_column_origin_name(stmt_, i);
    if (declared) {
      c.declared_type = declared;
      DeclaredType t = TypeFromDeclaration(declared);
      c.type = t.type;
      c.size = t.size;
      c.precision = t.precision;
      c.scale = t.scale;
    }
    // Only columns read straight from a table have an origin. Expressions keep an empty
    // base_table, which is how SELECT ... INTO tells them apart.
    if (table && origin) {
      c.base_table = table;
      c.base_column = origin;
      const char* database = sqlite3_column_database_name(stmt_, i);
      int not_null = 0, primary_key = 0, autoincrement = 0;
      if (sqlite3_table_column_metadata(db_, database, table, origin, nullptr, nullptr, &not_null,
                                        &primary_key, &autoincrement) == SQLITE_OK) {
        c.nullable = !not_null;
        c.primary_key = primary_key;
        // An INTEGER PRIMARY KEY is the rowid: SQLite fills it like Jet's counter.
        c.autoincrement =
            autoincrement || (primary_key && EqualsIgnoringCase(c.declared_type, "INTEGER"));
      }
    }
  }
}

std::unique_ptr<SqliteStatement> PrepareNative(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  // When preparing fails, this throws before anything is wrapped.
  if (rc != SQLITE_OK) ThrowSqlite(db, sqlite3_extended_errcode(db));
  return std::make_unique<SqliteStatement>(db, stmt);
}

}  // namespace platform::db::sqlite
