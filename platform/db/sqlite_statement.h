#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/backend.h"

// The statement side of the SQLite backend, shared by its files (sqlite_backend.cpp,
// sqlite_select_into.cpp); nothing outside the backend includes it.
namespace platform::db::sqlite {

// Throws the EngineError of a SQLite result code with the handle's message.
[[noreturn]] void ThrowSqlite(sqlite3* db, int code);
// Runs a statement text without results on a handle.
void Exec(sqlite3* db, const char* sql);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// A name quoted for SQLite ("a b" -> "\"a b\"").
std::string QuoteName(std::string_view name);

// A prepared SQLite statement. Values come as Statement (backend.h) describes; dates bind
// as their stored text (jet_functions.h).
class SqliteStatement final : public Statement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~SqliteStatement() override;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  int ParameterCount() const override;
  void Bind(int index, const vb::Variant& value) override;
  void Execute() override;
  bool Fetch() override;
  int ColumnCount() const override;
  const ColumnInfo& Column(int index) const override;
  vb::Variant Value(int index) const override;
  int64_t RowsAffected() const override { return changes_; }

  // How SQLite holds a column of the current row (SQLITE_FLOAT, ...).
  int Storage(int index) const { return sqlite3_column_type(stmt_, index); }
  // Ends a read that was not fetched to its end, so that the file is not held.
  void Finish();

 private:
  [[noreturn]] void Fail(int rc);
  void LoadColumns() const;

  sqlite3* db_;
  sqlite3_stmt* stmt_;        // null for a text without a statement
  bool pending_row_ = false;  // Execute stepped onto the first row; Fetch hands it out
  bool on_row_ = false;
  int64_t changes_ = 0;
  mutable std::vector<ColumnInfo> columns_;
};

// Prepares SQL that reaches SQLite as it is.
std::unique_ptr<SqliteStatement> PrepareNative(sqlite3* db, const std::string& sql);

}  // namespace platform::db::sqlite
