#include "platform/db/row_store.h"

#include <stdexcept>

namespace platform::db {

size_t RowStore::Locate(int64_t position, int64_t& block_start) const {
  if (position < 0 || position >= size_) throw std::out_of_range("RowStore position");
  size_t block = cached_block_ < blocks_.size() ? cached_block_ : 0;
  int64_t start = cached_block_ < blocks_.size() ? cached_start_ : 0;
  if (position < start) {
    block = 0;
    start = 0;
  }
  while (position >= start + blocks_[block].size()) {
    start += blocks_[block].size();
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
  if (block.is_run()) return {nullptr, block.first_id + (position - start)};
  return {&block.rows[position - start], 0};
}

void RowStore::AppendValues(Values values) {
  if (blocks_.empty() || blocks_.back().is_run()) blocks_.emplace_back();
  blocks_.back().rows.push_back(std::move(values));
  ++size_;
}

void RowStore::AppendId(int64_t id) {
  if (!blocks_.empty() && blocks_.back().is_run() &&
      blocks_.back().first_id + blocks_.back().id_count == id) {
    ++blocks_.back().id_count;
  } else {
    Block run;
    run.first_id = id;
    run.id_count = 1;
    blocks_.push_back(std::move(run));
  }
  ++size_;
}

void RowStore::Replace(int64_t position, Values values) {
  int64_t start = 0;
  Block& block = blocks_[Locate(position, start)];
  if (!block.is_run()) block.rows[position - start] = std::move(values);
}

void RowStore::Erase(int64_t position) {
  int64_t start = 0;
  size_t index = Locate(position, start);
  Block& block = blocks_[index];
  int64_t offset = position - start;
  if (!block.is_run()) {
    block.rows.erase(block.rows.begin() + offset);
    if (block.rows.empty()) blocks_.erase(blocks_.begin() + index);
  } else if (offset == 0 || offset == block.id_count - 1) {
    if (offset == 0) ++block.first_id;
    if (--block.id_count == 0) blocks_.erase(blocks_.begin() + index);
  } else {
    // Split the run around the erased id.
    Block tail;
    tail.first_id = block.first_id + offset + 1;
    tail.id_count = block.id_count - offset - 1;
    block.id_count = offset;
    blocks_.insert(blocks_.begin() + index + 1, std::move(tail));
  }
  --size_;
  cached_block_ = 0;
  cached_start_ = 0;
}

void RowStore::Clear() {
  blocks_.clear();
  size_ = 0;
  cached_block_ = 0;
  cached_start_ = 0;
}

}  // namespace platform::db
