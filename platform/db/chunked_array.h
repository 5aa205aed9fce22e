#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform::db {

// Memory for a chunk of a ChunkedArray, released with std::free. Chunks of 2 MiB and more
// are aligned to 2 MiB and marked for huge pages: a million values then cost a handful of
// page faults instead of thousands (the first touch of fresh memory faults once a page).
void* AllocateChunk(size_t bytes);
struct ChunkFree {
  void operator()(void* chunk) const;
};

// An array of plain numbers that grows in chunks: appending never moves what is stored, so
// that a million values are written once and not copied again and again as a doubling
// vector does. The chunks double in size from 512 bytes up to 1 MiB (a small result stays
// small), then stay at 2 MiB. For the column stores of a cursor (value_column.h).
template <typename T>
class ChunkedArray {
  static_assert(std::is_trivially_copyable_v<T>, "ChunkedArray holds plain numbers");

 public:
  size_t size() const { return size_; }

  T& operator[](size_t index) { return *Address(index); }
  const T& operator[](size_t index) const { return *Address(index); }

  void push_back(T value) {
    if (size_ == capacity_) AddChunk();
    *Address(size_++) = value;
  }

  // Grows or shrinks to `count` values; new ones are `value`.
  void resize(size_t count, T value) {
    while (size_ < count) push_back(value);
    size_ = count;
    while (!chunks_.empty() && capacity_ - ChunkLength(chunks_.size() - 1) >= size_ &&
           capacity_ > ChunkLength(0)) {
      capacity_ -= ChunkLength(chunks_.size() - 1);
      chunks_.pop_back();
    }
    if (size_ == 0) clear();
  }

  // Removes the value at `index`; the ones after it move up.
  void erase(size_t index) {
    for (size_t i = index; i + 1 < size_; ++i) (*this)[i] = (*this)[i + 1];
    resize(size_ - 1, T{});
  }

  void clear() {
    chunks_.clear();
    size_ = 0;
    capacity_ = 0;
  }

 private:
  // Chunk k < kDoublingChunks holds kFirstLength << k values; the ones after hold
  // kLargeLength each.
  static constexpr size_t kFirstLength = 512 / sizeof(T);
  static constexpr unsigned kDoublingChunks = 12;
  static constexpr size_t kDoublingTotal = kFirstLength * ((size_t{1} << kDoublingChunks) - 1);
  static constexpr size_t kLargeLength = (size_t{2} << 20) / sizeof(T);

  static size_t ChunkLength(size_t chunk) {
    return chunk < kDoublingChunks ? kFirstLength << chunk : kLargeLength;
  }

  T* Address(size_t index) const {
    if (index < kDoublingTotal) {
      // Chunks 0 .. k-1 hold kFirstLength * (2^k - 1) values.
      unsigned chunk = std::bit_width(index / kFirstLength + 1) - 1;
      return chunks_[chunk].get() + (index - kFirstLength * ((size_t{1} << chunk) - 1));
    }
    index -= kDoublingTotal;
    return chunks_[kDoublingChunks + index / kLargeLength].get() + index % kLargeLength;
  }

  void AddChunk() {
    size_t length = ChunkLength(chunks_.size());
    chunks_.emplace_back(static_cast<T*>(AllocateChunk(length * sizeof(T))));
    capacity_ += length;
  }

  std::vector<std::unique_ptr<T[], ChunkFree>> chunks_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace platform::db
