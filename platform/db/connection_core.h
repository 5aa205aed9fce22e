#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/backend.h"

namespace platform::db {

class Cursor;

// What the write-back needs to know of a table.
struct TableInfo {
  std::vector<std::string> key;      // primary key columns in key order; empty when none
  std::string autoincrement_column;  // the column the engine fills on insert, or ""
  // The column that LastInsertId names a new row by: SQLite's rowid, else the
  // autoincrement column; "" when a new row cannot be found again by an id.
  std::string id_column;
  // The columns declared Single: a row is found by their values at Single precision.
  std::vector<std::string> single_columns;
};

// The shared state of one open database, behind an ADO Connection or a DAO Database and
// every recordset opened on it: the engine session, the statements this layer prepared for
// its own reads and writes (kept for reuse), what it learnt about tables, and the cursors
// open on it, which Close closes first.
class ConnectionCore {
 public:
  explicit ConnectionCore(std::unique_ptr<Session> session);
  ~ConnectionCore();
  ConnectionCore(const ConnectionCore&) = delete;
  ConnectionCore& operator=(const ConnectionCore&) = delete;

  bool open() const { return session_ != nullptr; }
  // The session; only while open.
  Session& session() { return *session_; }
  // Jet (SQLite) rather than a server: decides the ADO error numbers.
  bool jet() const { return jet_; }

  // A prepared statement, kept for reuse: this layer's own (native SQL) or a text of the
  // program. The 64 used last are kept. The reference is valid until the next call.
  Statement& Cached(const std::string& sql, SqlDialect dialect = SqlDialect::kNative);

  // The key and autoincrement column of a table, read once.
  const TableInfo& Table(const std::string& name);
  // Forgets what was read of tables and the statements prepared on them (after a
  // statement that may change them).
  void ForgetTables();

  void Register(Cursor* cursor);
  void Unregister(Cursor* cursor);

  // Closes the open cursors, drops the statements and closes the session.
  void Close();

 private:
  struct CachedStatement {
    std::unique_ptr<Statement> statement;
    uint64_t last_use = 0;
  };

  std::unique_ptr<Session> session_;
  bool jet_ = false;
  // By text, one map per dialect: the same text may be translated or not.
  std::unordered_map<std::string, CachedStatement> statements_[3];
  size_t statement_count_ = 0;
  uint64_t clock_ = 0;
  std::unordered_map<std::string, TableInfo> tables_;  // by upper-cased name
  std::vector<Cursor*> cursors_;
};

}  // namespace platform::db
