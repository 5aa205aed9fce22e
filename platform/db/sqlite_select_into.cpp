#include "platform/db/sqlite_select_into.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/db/sqlite_statement.h"

namespace platform::db::sqlite {
namespace {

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
      Exec(db_,
           ("CREATE TABLE " + QuoteName(copy_.table) + " (" + ColumnDefinitions() + ")").c_str());
      auto fill = PrepareNative(db_, "INSERT INTO " + QuoteName(copy_.table) + " " + copy_.select);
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
      definitions += QuoteName(name);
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

}  // namespace

std::unique_ptr<Statement> PrepareSelectInto(sqlite3* db, JetSelectInto copy) {
  return std::make_unique<SqliteSelectIntoStatement>(db, std::move(copy));
}

}  // namespace platform::db::sqlite
