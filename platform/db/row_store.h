#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/value_column.h"
#include "platform/vb/variant.h"

namespace platform::db {

// The rows of a client-side cursor, in order. Rows read at open are held column by column
// (value_column.h: typed values, no object per cell), as the engine gave them; the cursor
// converts a value when it is read. Rows the cursor added are held only by their id (the
// rowid or autoincrement key the engine gave them) where the table has one, as runs of
// consecutive ids, so that adding a million rows keeps a few numbers and not a million rows;
// the cursor reads such a row back by its id when it is visited again.
class RowStore {
 public:
  using Values = std::vector<vb::Variant>;

  // What is at a position: a held row (its number among the held rows) or the id to read
  // the row by.
  struct Slot {
    bool held = false;
    int64_t row = 0;
    int64_t id = 0;
  };

  // Drops every row and takes a new number of columns.
  void Reset(int column_count);
  int column_count() const { return static_cast<int>(columns_.size()); }

  int64_t size() const { return size_; }
  Slot At(int64_t position) const;

  // A value of a held row (Slot::row), as it was put in.
  vb::Variant Value(int64_t row, int column) const { return columns_[column].Get(row); }
  // Every value of a held row, into `out`.
  void RowValues(int64_t row, Values& out) const;

  // `values` has one value per column.
  void AppendValues(const Values& values);
  void AppendId(int64_t id);
  // Replaces the values of a held row; a row known by id stays so (its table holds it).
  void Replace(int64_t position, const Values& values);
  void Erase(int64_t position);
  // Drops every row; the columns stay.
  void Clear();

 private:
  // Either held rows first, first + 1, ... or a run of ids first, first + 1, ...
  struct Block {
    bool is_run = false;
    int64_t first = 0;
    int64_t count = 0;
  };

  // The block holding a position and the position of its first row.
  size_t Locate(int64_t position, int64_t& block_start) const;

  std::vector<ValueColumn> columns_;
  int64_t held_ = 0;  // rows in the columns
  std::vector<Block> blocks_;
  int64_t size_ = 0;
  // The last block found, so that walking the rows in order costs no search.
  mutable size_t cached_block_ = 0;
  mutable int64_t cached_start_ = 0;
};

}  // namespace platform::db
