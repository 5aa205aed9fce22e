#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/connection_core.h"
#include "platform/vb/variant.h"

namespace platform::db {

// How a cursor's row is found in its table: by the id the engine gave it when the cursor
// added it, or else by its original values (the key columns where the cursor has them all,
// otherwise every column of the table the cursor holds).
struct RowLocator {
  std::optional<int64_t> id;
  const std::vector<vb::Variant>* original = nullptr;
};

// Writes a cursor's rows back to the one table its columns come from, with statements that
// are built once per shape (which columns are set, which originals are Null) and prepared
// once per connection. Values are always bound, never written into the SQL text.
class WriteBack {
 public:
  // `columns` names each cursor column's column in `table`, or "" for a column that does
  // not belong to it (an expression, another table of a join).
  WriteBack(ConnectionCore& core, std::string table, std::vector<std::string> columns);

  const std::string& table() const { return table_; }
  const TableInfo& info() const { return info_; }
  // The cursor column the engine fills on insert, or -1.
  int autoincrement_column() const { return autoincrement_column_; }

  // Inserts the values whose `set` flag is on; returns the new row's id where the table
  // has an id column.
  std::optional<int64_t> Insert(const std::vector<vb::Variant>& values,
                                const std::vector<bool>& set);
  // Updates the changed values of a row; returns the number of rows changed.
  int64_t Update(const RowLocator& row, const std::vector<vb::Variant>& values,
                 const std::vector<bool>& changed);
  // Deletes a row; returns the number of rows deleted.
  int64_t Delete(const RowLocator& row);
  // Reads the row with an id into `raw` (one value per cursor column, Null for columns
  // not in the table); false when it is gone.
  bool Fetch(int64_t id, std::vector<vb::Variant>& raw);

 private:
  // Appends " WHERE ..." for a row and collects the values to bind after `binds`.
  void AppendWhere(const RowLocator& row, std::string& sql, std::string& shape,
                   std::vector<const vb::Variant*>& binds, vb::Variant& id_value) const;
  Statement& StatementFor(const std::string& shape, const std::string& sql);
  // Binds the values in order to the cached statement of `shape`, runs it and returns the
  // number of rows it changed.
  int64_t ExecuteCached(const std::string& shape, const std::string& sql,
                        const std::vector<const vb::Variant*>& binds);

  ConnectionCore& core_;
  std::string table_;
  std::vector<std::string> columns_;
  TableInfo info_;                // a copy: the connection forgets its tables after DDL
  std::vector<int> key_columns_;  // cursor columns of the primary key; empty when not all held
  std::vector<bool> single_;      // per cursor column: a Single column of the table
  int autoincrement_column_ = -1;
  std::string quoted_table_;
  std::vector<std::string> quoted_columns_;
  std::unordered_map<std::string, std::string> sql_by_shape_;
};

}  // namespace platform::db
