#pragma once

#include <cstdint>
#include <vector>

#include "platform/vb/variant.h"

namespace platform::db {

// The rows of a client-side cursor, in order. Rows read at open are held with their
// values. Rows the cursor added are held only by their id (the rowid or autoincrement key
// the engine gave them) where the table has one, as runs of consecutive ids, so that adding
// a million rows keeps a few numbers and not a million rows; the cursor reads such a row
// back by its id when it is visited again.
class RowStore {
 public:
  using Values = std::vector<vb::Variant>;

  // What is at a position: the values, or (values null) the id to read the row by.
  struct Slot {
    const Values* values = nullptr;
    int64_t id = 0;
  };

  int64_t size() const { return size_; }
  Slot At(int64_t position) const;

  void AppendValues(Values values);
  void AppendId(int64_t id);
  // Replaces the values of a held row; a row known by id stays so (its table holds it).
  void Replace(int64_t position, Values values);
  void Erase(int64_t position);
  void Clear();

 private:
  // Either held rows or one run of ids first_id, first_id + 1, ...
  struct Block {
    std::vector<Values> rows;
    int64_t first_id = 0;
    int64_t id_count = 0;
    bool is_run() const { return id_count > 0; }
    int64_t size() const { return is_run() ? id_count : static_cast<int64_t>(rows.size()); }
  };

  // The block holding a position and the position of its first row.
  size_t Locate(int64_t position, int64_t& block_start) const;

  std::vector<Block> blocks_;
  int64_t size_ = 0;
  // The last block found, so that walking the rows in order costs no search.
  mutable size_t cached_block_ = 0;
  mutable int64_t cached_start_ = 0;
};

}  // namespace platform::db
