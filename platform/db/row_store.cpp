/*
 * Maps each position to one block of blocks_: a held block covers consecutive rows of the value
 * columns, and a run covers consecutive ids. Locate finds a position's block by summing block
 * counts from the block it found last. The append methods extend or add the last block. Erase
 * shifts the later held blocks and resets the cached block.
 */
#include "platform/db/row_store.h"

#include <stdexcept>

namespace platform::db {

void RowStore::Reset(int column_count) {
  Clear();
  columns_.clear();
  columns_.resize(static_cast<size_t>(column_count));
}

// With blocks held 0..1, run 100..102, run 200 and held 2, position 4 passes the first block
// (start 2) and lands in the run, so At gives id 100 + 2 = 102.
size_t RowStore::Locate(int64_t position, int64_t& block_start) const {
  if (position < 0 || position >= size_) throw std::out_of_range("RowStore position");
  size_t block = cached_block_ < blocks_.size() ? cached_block_ : 0;
  int64_t start = cached_block_ < blocks_.size() ? cached_start_ : 0;
  if (position < start) {
    block = 0;
    start = 0;
  }
  while (position >= start + blocks_[block].count) {
    start += blocks_[block].count;
    ++block;
  }
  cached_block_ = block;
  cached_start_ = start;
  block_start = start;
  return block;
}

RowStore::Slot RowStore::At(int64_t position) const {
  int64_t start = 0;
  const Block& block = blocks_[Locate(position, start)];
  if (block.is_run) return {false, 0, block.first + (position - start)};
  return {true, block.first + (position - start), 0};
}

void RowStore::RowValues(int64_t row, Values& out) const {
  out.resize(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) out[c] = columns_[c].Get(row);
}

void RowStore::AppendValues(const Values& values) {
  if (values.size() != columns_.size()) throw std::invalid_argument("RowStore row width");
  for (size_t c = 0; c < columns_.size(); ++c) columns_[c].Append(values[c]);
  // A new held block starts at held_, the index the row just took in the columns.
  if (blocks_.empty() || blocks_.back().is_run) blocks_.push_back({false, held_, 0});
  ++blocks_.back().count;
  ++held_;
  ++size_;
}

// Extends the last run only with the next id after it: 100, 101 and 102 make one run, and 200
// starts another.
void RowStore::AppendId(int64_t id) {
  if (!blocks_.empty() && blocks_.back().is_run &&
      blocks_.back().first + blocks_.back().count == id) {
    ++blocks_.back().count;
  } else {
    blocks_.push_back({true, id, 1});
  }
  ++size_;
}

void RowStore::Replace(int64_t position, const Values& values) {
  Slot slot = At(position);
  if (!slot.held) return;
  for (size_t c = 0; c < columns_.size(); ++c) columns_[c].Set(slot.row, values.at(c));
}

void RowStore::Erase(int64_t position) {
  int64_t start = 0;
  size_t index = Locate(position, start);
  Block& block = blocks_[index];
  int64_t offset = position - start;
  if (!block.is_run) {
    for (ValueColumn& column : columns_) column.Erase(block.first + offset);
    --held_;
    // The held rows after it moved up by one.
    for (size_t b = index + 1; b < blocks_.size(); ++b) {
      if (!blocks_[b].is_run) --blocks_[b].first;
    }
    if (--block.count == 0) blocks_.erase(blocks_.begin() + index);
  } else if (offset == 0 || offset == block.count - 1) {
    if (offset == 0) ++block.first;
    if (--block.count == 0) blocks_.erase(blocks_.begin() + index);
  } else {
    // Split the run around the erased id.
    Block tail{true, block.first + offset + 1, block.count - offset - 1};
    // With run 1..5 and offset 2, the block keeps ids 1 and 2 and the tail holds 4 and 5.
    block.count = offset;
    blocks_.insert(blocks_.begin() + index + 1, tail);
  }
  --size_;
  // Block indexes and starts after the erased row have shifted, so the cache goes back to the
  // first block.
  cached_block_ = 0;
  cached_start_ = 0;
}

void RowStore::Clear() {
  for (ValueColumn& column : columns_) column.Clear();
  held_ = 0;
  blocks_.clear();
  size_ = 0;
  cached_block_ = 0;
  cached_start_ = 0;
}

}  // namespace platform::db
