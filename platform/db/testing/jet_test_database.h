#pragma once

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/jet_functions.h"
#include "platform/db/jet_sql.h"

// Test support for the Jet translation: a SQLite database opened directly, with the Jet
// functions registered, that runs Jet SQL through the translator and returns rows as text.
namespace platform::db {

class JetTestDatabase {
 public:
  // An in-memory database unless a file is named.
  explicit JetTestDatabase(const std::string& path = ":memory:", bool register_jet = true) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(db_));
    }
    if (register_jet) RegisterJetFunctions(db_);
  }
  ~JetTestDatabase() { sqlite3_close_v2(db_); }
  JetTestDatabase(const JetTestDatabase&) = delete;
  JetTestDatabase& operator=(const JetTestDatabase&) = delete;

  sqlite3* handle() const { return db_; }

  // Runs Jet SQL; throws with SQLite's message when it fails.
  void Exec(const std::string& jet_sql, JetWildcards wildcards = JetWildcards::kAdo) {
    Rows(jet_sql, wildcards);
  }

  // The rows of Jet SQL, each row's values joined by "|", Null as "NULL".
  std::vector<std::string> Rows(const std::string& jet_sql,
                                JetWildcards wildcards = JetWildcards::kAdo) {
    return NativeRows(TranslateJetSql(jet_sql, wildcards));
  }

  // The rows of SQL that is not translated.
  std::vector<std::string> NativeRows(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    }
    std::vector<std::string> rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        if (i > 0) row += '|';
        const unsigned char* text = sqlite3_column_text(statement, i);
        row += text == nullptr ? "NULL" : reinterpret_cast<const char*>(text);
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    return rows;
  }

  // The one value of a query ("NULL" for Null).
  std::string Value(const std::string& jet_sql) {
    std::vector<std::string> rows = Rows(jet_sql);
    return rows.empty() ? "<no row>" : rows[0];
  }

  // SQLite's message for Jet SQL that fails, or "" when it runs.
  std::string Error(const std::string& jet_sql) {
    try {
      Exec(jet_sql);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }

  int Changes() const { return sqlite3_changes(db_); }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace platform::db
