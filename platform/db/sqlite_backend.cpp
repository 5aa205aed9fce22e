#include "platform/db/sqlite_backend.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/db/db_errors.h"
#include "platform/db/declared_type.h"
#include "platform/db/jet_functions.h"
#include "platform/db/jet_sql.h"
#include "platform/db/sqlite_select_into.h"
#include "platform/db/sqlite_statement.h"

namespace platform::db {
namespace {

using sqlite::EqualsIgnoringCase;
using sqlite::Exec;
using sqlite::PrepareNative;
using sqlite::ThrowSqlite;

// The LIKE wildcards of the program's Jet SQL in a dialect.
JetWildcards WildcardsOf(SqlDialect dialect) {
  return dialect == SqlDialect::kProgramDao ? JetWildcards::kDao : JetWildcards::kAdo;
}

// An open SQLite database.
class SqliteSession final : public Session {
 public:
  explicit SqliteSession(sqlite3* db) : db_(db) {}
  ~SqliteSession() override { sqlite3_close_v2(db_); }

  EngineKind Kind() const override { return EngineKind::kJet; }

  std::unique_ptr<Statement> Prepare(std::string_view sql, SqlDialect dialect) override {
    if (dialect == SqlDialect::kNative) return PrepareNative(db_, std::string(sql));
    if (std::optional<JetSelectInto> copy = SplitSelectInto(sql, WildcardsOf(dialect))) {
      return sqlite::PrepareSelectInto(db_, std::move(*copy));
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

  std::string QuoteName(std::string_view name) const override { return sqlite::QuoteName(name); }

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
  // SQLite would take an empty file for an empty database and build into it; a database
  // file the program opens always has a header, so an empty one is a damaged file.
  if (!(flags & SQLITE_OPEN_CREATE) && info.st_size == 0) {
    ThrowEngineError(Failure::kConnection,
                     "Unerkanntes Datenbankformat '" + path + "': die Datei ist leer (0 Byte).");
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
  sqlite3* db = OpenHandle(path, flags);
  // SQLite writes nothing into a new file until its first change, and an empty file is taken
  // for a damaged database when opened again: a new database gets its header at once.
  if (create && !write_protected && (stat(path.c_str(), &info) != 0 || info.st_size == 0)) {
    sqlite3_exec(db, "CREATE TABLE orvo_header (a INTEGER); DROP TABLE orvo_header", nullptr,
                 nullptr, nullptr);
  }
  return std::make_unique<SqliteSession>(db);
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
