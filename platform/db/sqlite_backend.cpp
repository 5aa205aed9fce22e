#include "platform/db/sqlite_backend.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/db/db_errors.h"
#include "platform/db/declared_type.h"
#include "platform/db/jet_functions.h"
#include "platform/db/jet_sql.h"

namespace platform::db {
namespace {

// The LIKE wildcards of the program's Jet SQL in a dialect.
JetWildcards WildcardsOf(SqlDialect dialect) {
  return dialect == SqlDialect::kProgramDao ? JetWildcards::kDao : JetWildcards::kAdo;
}

// The failure class of a SQLite result code and message.
Failure Classify(int code, std::string_view message) {
  switch (code & 0xff) {
    case SQLITE_CONSTRAINT:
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
      if (message.starts_with("no such column")) return Failure::kUnknownColumn;
      if (message.starts_with("no such table")) return Failure::kUnknownTable;
      return Failure::kStatement;
    default:
      return Failure::kGeneral;
  }
}

[[noreturn]] void ThrowSqlite(sqlite3* db, int code) {
  std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  ThrowEngineError(Classify(code, message), message);
}

// Runs a statement text without results on a handle.
void Exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) ThrowSqlite(db, sqlite3_extended_errcode(db));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), a.size()) == 0;
}

// A name quoted for SQLite ("a b" -> "\"a b\"").
std::string QuoteSqliteName(std::string_view name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A prepared SQLite statement.
class SqliteStatement final : public Statement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~SqliteStatement() override { sqlite3_finalize(stmt_); }

  int ParameterCount() const override { return stmt_ ? sqlite3_bind_parameter_count(stmt_) : 0; }

  void Bind(int index, const vb::Variant& value) override {
    if (!stmt_) return;
    int rc = SQLITE_OK;
    switch (value.Type()) {
      case vb::vbEmpty:
      case vb::vbNull:
        rc = sqlite3_bind_null(stmt_, index);
        break;
      case vb::vbBoolean:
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
        rc = sqlite3_bind_double(stmt_, index, value.CurrencyValue().scaled / 10000.0);
        break;
      case vb::vbDate: {
        std::string text = StoredDateText(value.DateValue());
        rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
        break;
      }
      default: {
        const std::string& text = value.StringValue();
        rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
  }

  void Execute() override {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    on_row_ = pending_row_ = false;
    columns_.clear();  // SQLite prepares again after a schema change: read the columns anew
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
      pending_row_ = true;
    } else if (rc == SQLITE_DONE) {
      changes_ = sqlite3_changes64(db_);
      sqlite3_reset(stmt_);
    } else {
      Fail(rc);
    }
  }

  bool Fetch() override {
    if (pending_row_) {
      pending_row_ = false;
      on_row_ = true;
      return true;
    }
    if (!on_row_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    on_row_ = false;
    if (rc != SQLITE_DONE) Fail(rc);
    sqlite3_reset(stmt_);  // ends the read, so that the file is not held
    return false;
  }

  int ColumnCount() const override { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

  const ColumnInfo& Column(int index) const override {
    if (columns_.empty()) LoadColumns();
    return columns_.at(index);
  }

  vb::Variant Value(int index) const override {
    switch (sqlite3_column_type(stmt_, index)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(stmt_, index);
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
        const char* text = static_cast<const char*>(sqlite3_column_blob(stmt_, index));
        int size = sqlite3_column_bytes(stmt_, index);
        return vb::Variant(std::string(text ? text : "", static_cast<size_t>(size)));
      }
    }
  }

  int64_t RowsAffected() const override { return changes_; }

  // How SQLite holds a column of the current row (SQLITE_FLOAT, ...).
  int Storage(int index) const { return sqlite3_column_type(stmt_, index); }

  // Ends a read that was not fetched to its end.
  void Finish() {
    if (stmt_) sqlite3_reset(stmt_);
    on_row_ = pending_row_ = false;
  }

 private:
  [[noreturn]] void Fail(int rc) {
    int code = sqlite3_extended_errcode(db_);
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    on_row_ = pending_row_ = false;
    ThrowEngineError(Classify(code ? code : rc, message), message);
  }

  void LoadColumns() const {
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

  sqlite3* db_;
  sqlite3_stmt* stmt_;        // null for a text without a statement
  bool pending_row_ = false;  // Execute stepped onto the first row; Fetch hands it out
  bool on_row_ = false;
  int64_t changes_ = 0;
  mutable std::vector<ColumnInfo> columns_;
};

// Prepares SQL that reaches SQLite as it is.
std::unique_ptr<SqliteStatement> PrepareNative(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) ThrowSqlite(db, sqlite3_extended_errcode(db));
  return std::make_unique<SqliteStatement>(db, stmt);
}

// The program's SELECT ... INTO. SQLite's CREATE TABLE AS would declare the copy's columns
// by their affinity: a Double as REAL, which reads back as a Single, a Bit or a Currency as
// NUM, a text without its collation. So the table is made first, each column with the
// declared type and collation of the source column, then filled by INSERT ... SELECT, both
// or neither. A column of an expression has no source: it is a Double when it holds a
// floating value, else untyped as CREATE TABLE AS leaves it.
class SqliteSelectIntoStatement final : public Statement {
 public:
  SqliteSelectIntoStatement(sqlite3* db, JetSelectInto copy)
      : db_(db), copy_(std::move(copy)), select_(PrepareNative(db, copy_.select)) {}

  int ParameterCount() const override { return select_->ParameterCount(); }

  void Bind(int index, const vb::Variant& value) override {
    select_->Bind(index, value);
    if (bound_.size() < static_cast<size_t>(index)) bound_.resize(index);
    bound_[index - 1] = value;
  }

  void Execute() override {
    changes_ = 0;
    Exec(db_, "SAVEPOINT jet_select_into");
    try {
      Exec(db_, ("CREATE TABLE " + QuoteSqliteName(copy_.table) + " (" + ColumnDefinitions() + ")")
                    .c_str());
      auto fill =
          PrepareNative(db_, "INSERT INTO " + QuoteSqliteName(copy_.table) + " " + copy_.select);
      for (size_t i = 0; i < bound_.size(); ++i) fill->Bind(static_cast<int>(i) + 1, bound_[i]);
      fill->Execute();
      changes_ = fill->RowsAffected();
      Exec(db_, "RELEASE jet_select_into");
    } catch (...) {
      // After a fault that ended the whole transaction there is nothing left to undo.
      sqlite3_exec(db_, "ROLLBACK TO jet_select_into; RELEASE jet_select_into", nullptr, nullptr,
                   nullptr);
      throw;
    }
  }

  bool Fetch() override { return false; }
  int ColumnCount() const override { return 0; }
  const ColumnInfo& Column(int index) const override { return no_columns_.at(index); }
  vb::Variant Value(int) const override { return vb::Variant::Null(); }
  int64_t RowsAffected() const override { return changes_; }

 private:
  // "name type [COLLATE c], ..." for the new table, names made unique as CREATE TABLE AS
  // does ("Nr", "Nr:1").
  std::string ColumnDefinitions() {
    int count = select_->ColumnCount();
    std::vector<bool> floating = FloatingExpressionColumns();
    std::vector<std::string> names;
    std::string definitions;
    for (int i = 0; i < count; ++i) {
      const ColumnInfo& column = select_->Column(i);
      std::string name = column.name;
      for (int n = 1;
           std::any_of(names.begin(), names.end(),
                       [&](const std::string& used) { return EqualsIgnoringCase(used, name); });
           ++n) {
        name = column.name + ":" + std::to_string(n);
      }
      names.push_back(name);
      if (i > 0) definitions += ", ";
      definitions += QuoteSqliteName(name);
      if (column.base_table.empty()) {
        if (floating[i]) definitions += " DOUBLE";
        continue;
      }
      if (!column.declared_type.empty()) definitions += " " + column.declared_type;
      const char* collation = nullptr;
      if (sqlite3_table_column_metadata(db_, nullptr, column.base_table.c_str(),
                                        column.base_column.c_str(), nullptr, &collation, nullptr,
                                        nullptr, nullptr) == SQLITE_OK &&
          collation && !EqualsIgnoringCase(collation, "BINARY")) {
        definitions += std::string(" COLLATE ") + collation;
      }
    }
    return definitions;
  }

  // Per column: an expression column that holds a floating value in some row. Reads the
  // rows only when there are expression columns, and only until each has shown one.
  std::vector<bool> FloatingExpressionColumns() {
    int count = select_->ColumnCount();
    std::vector<bool> floating(count, false);
    int open = 0;
    for (int i = 0; i < count; ++i) open += select_->Column(i).base_table.empty();
    if (open == 0) return floating;
    select_->Execute();
    while (open > 0 && select_->Fetch()) {
      for (int i = 0; i < count; ++i) {
        if (!floating[i] && select_->Column(i).base_table.empty() &&
            select_->Storage(i) == SQLITE_FLOAT) {
          floating[i] = true;
          --open;
        }
      }
    }
    select_->Finish();
    return floating;
  }

  sqlite3* db_;
  JetSelectInto copy_;
  std::unique_ptr<SqliteStatement> select_;
  std::vector<vb::Variant> bound_;
  int64_t changes_ = 0;
  std::vector<ColumnInfo> no_columns_;
};

// An open SQLite database.
class SqliteSession final : public Session {
 public:
  explicit SqliteSession(sqlite3* db) : db_(db) {}
  ~SqliteSession() override { sqlite3_close_v2(db_); }

  EngineKind Kind() const override { return EngineKind::kJet; }

  std::unique_ptr<Statement> Prepare(std::string_view sql, SqlDialect dialect) override {
    if (dialect == SqlDialect::kNative) return PrepareNative(db_, std::string(sql));
    if (std::optional<JetSelectInto> copy = SplitSelectInto(sql, WildcardsOf(dialect))) {
      return std::make_unique<SqliteSelectIntoStatement>(db_, std::move(*copy));
    }
    return PrepareNative(db_, TranslateJetSql(sql, WildcardsOf(dialect)));
  }

  int64_t LastInsertId() override { return sqlite3_last_insert_rowid(db_); }

  void BeginTransaction() override {
    Exec(db_, "BEGIN");
    began_ = true;
  }
  void Commit() override {
    Exec(db_, "COMMIT");
    began_ = false;
  }
  // After a fault such as a full disk SQLite has already rolled the transaction back: the
  // rollback then has nothing left to do.
  void Rollback() override {
    if (began_ && sqlite3_get_autocommit(db_)) {
      began_ = false;
      return;
    }
    Exec(db_, "ROLLBACK");
    began_ = false;
  }
  bool InTransaction() const override { return !sqlite3_get_autocommit(db_); }

  std::vector<TableEntry> Tables() override {
    std::vector<TableEntry> tables;
    auto stmt = Prepare(
        "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
        "ORDER BY name COLLATE NOCASE",
        SqlDialect::kNative);
    stmt->Execute();
    while (stmt->Fetch()) {
      std::string name = stmt->Value(0).StringValue();
      std::string type = stmt->Value(1).StringValue() == "view" ? "VIEW" : "TABLE";
      if (name.starts_with("sqlite_")) type = "SYSTEM TABLE";
      tables.push_back({std::move(name), std::move(type)});
    }
    return tables;
  }

  std::vector<ColumnInfo> Columns(std::string_view table) override {
    std::vector<ColumnInfo> columns;
    auto stmt = Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)",
                        SqlDialect::kNative);
    stmt->Bind(1, vb::Variant(table));
    stmt->Execute();
    int key_columns = 0;
    while (stmt->Fetch()) {
      ColumnInfo c;
      c.name = stmt->Value(0).StringValue();
      c.declared_type = stmt->Value(1).StringValue();
      DeclaredType t = TypeFromDeclaration(c.declared_type);
      c.type = t.type;
      c.size = t.size;
      c.precision = t.precision;
      c.scale = t.scale;
      c.nullable = stmt->Value(2).LongValue() == 0;
      c.primary_key = stmt->Value(3).LongValue() > 0;
      key_columns += c.primary_key;
      c.base_table = std::string(table);
      c.base_column = c.name;
      columns.push_back(std::move(c));
    }
    if (columns.empty()) {
      ThrowEngineError(Failure::kUnknownTable, "no such table: " + std::string(table));
    }
    for (ColumnInfo& c : columns) {
      int autoincrement = 0;
      std::string table_name(table);
      sqlite3_table_column_metadata(db_, nullptr, table_name.c_str(), c.name.c_str(), nullptr,
                                    nullptr, nullptr, nullptr, &autoincrement);
      c.autoincrement = autoincrement || (c.primary_key && key_columns == 1 &&
                                          EqualsIgnoringCase(c.declared_type, "INTEGER"));
    }
    return columns;
  }

  std::vector<std::string> PrimaryKey(std::string_view table) override {
    std::vector<std::string> key;
    auto stmt = Prepare("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk",
                        SqlDialect::kNative);
    stmt->Bind(1, vb::Variant(table));
    stmt->Execute();
    while (stmt->Fetch()) key.push_back(stmt->Value(0).StringValue());
    return key;
  }

  std::string QuoteName(std::string_view name) const override { return QuoteSqliteName(name); }

  std::string DatabaseName() override { return {}; }
  std::string RowIdColumn() const override { return "rowid"; }

  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_;
  bool began_ = false;  // BeginTransaction ran and no Commit or Rollback since
};

// Opens a handle with Jet's functions; the file must exist unless `flags` hold
// SQLITE_OPEN_CREATE.
sqlite3* OpenHandle(const std::string& path, int flags) {
  struct stat info;
  if (!(flags & SQLITE_OPEN_CREATE) && (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
    ThrowEngineError(Failure::kConnection,
                     "Die Datei '" + path + "' konnte nicht gefunden werden.");
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    ThrowEngineError(Failure::kConnection,
                     "Die Datei '" + path + "' konnte nicht geöffnet werden: " + message);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  // Reading the schema finds a file that is no database.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    std::string message = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    ThrowEngineError(Failure::kConnection,
                     "Unerkanntes Datenbankformat '" + path + "': " + message);
  }
  // Every handle gets Jet's collation and functions: compacting and REINDEX rebuild the
  // indexes of text columns with the collation they were made with.
  try {
    RegisterJetFunctions(db);
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  return db;
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// VACUUM INTO a fresh file beside `target`, then renames it to `target`.
void VacuumInto(sqlite3* db, const std::string& target) {
  std::string temporary = target + ".compact-" + std::to_string(getpid());
  std::remove(temporary.c_str());
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &stmt, nullptr) != SQLITE_OK) {
    ThrowSqlite(db, sqlite3_extended_errcode(db));
  }
  sqlite3_bind_text(stmt, 1, temporary.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(stmt);
  std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    std::remove(temporary.c_str());
    ThrowEngineError(Failure::kGeneral, message);
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    ThrowEngineError(Failure::kGeneral, "Die Datei '" + target + "' kann nicht angelegt werden.");
  }
}

std::string IntegrityCheck(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    result = sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  return result;
}

// Closes a handle when the scope ends.
struct HandleCloser {
  sqlite3* db;
  ~HandleCloser() { sqlite3_close_v2(db); }
};

}  // namespace

std::unique_ptr<Session> OpenSqliteSession(const std::string& path, bool create) {
  // A file without write permission opens read-only, also for root, whom the system would
  // let write: Jet honoured the read-only attribute for every user.
  struct stat info;
  bool write_protected = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                         (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
  int flags = write_protected ? SQLITE_OPEN_READONLY
                              : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  return std::make_unique<SqliteSession>(OpenHandle(path, flags));
}

void CompactSqliteDatabase(const std::string& source, const std::string& target) {
  if (FileExists(target)) {
    ThrowEngineError(Failure::kGeneral, "Die Datenbank '" + target + "' existiert bereits.");
  }
  HandleCloser closer{OpenHandle(source, SQLITE_OPEN_READONLY)};
  VacuumInto(closer.db, target);
}

void RepairSqliteDatabase(const std::string& path) {
  HandleCloser closer{OpenHandle(path, SQLITE_OPEN_READWRITE)};
  if (IntegrityCheck(closer.db) != "ok") {
    if (sqlite3_exec(closer.db, "REINDEX", nullptr, nullptr, nullptr) != SQLITE_OK ||
        IntegrityCheck(closer.db) != "ok") {
      ThrowEngineError(Failure::kGeneral, "Die Datenbank '" + path +
                                              "' ist beschädigt und kann nicht repariert "
                                              "werden: " +
                                              IntegrityCheck(closer.db));
    }
  } else {
    Exec(closer.db, "REINDEX");
  }
  VacuumInto(closer.db, path);
}

}  // namespace platform::db
