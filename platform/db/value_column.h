#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/chunked_array.h"
#include "platform/vb/variant.h"

namespace platform::db {

// One column of the rows a cursor holds, stored by the kind of its values rather than as a
// Variant per cell: Longs as 32-bit integers, Doubles and Dates as doubles, texts in one
// arena with their place and length, and a null flag per row. A column whose values are of
// more than one kind (SQLite keeps whatever it is given) or of another subtype keeps
// Variants from then on. What is read back is the Variant that was put in.
class ValueColumn {
 public:
  int64_t size() const { return static_cast<int64_t>(size_); }

  void Append(const vb::Variant& value);
  vb::Variant Get(int64_t row) const;
  void Set(int64_t row, const vb::Variant& value);
  void Erase(int64_t row);
  void Clear();

  // The bytes of the text arena, texts left behind by changes included.
  uint64_t ArenaBytes() const { return arena_.size(); }

 private:
  // How the column stores its values; kNone while every value was Null.
  enum class Kind : uint8_t { kNone, kLong, kDouble, kDate, kText, kVariant };

  static Kind KindOf(const vb::Variant& value);
  // Makes room for a value of `kind`: takes the kind while the column has none, or turns
  // the column into Variants when the kinds differ.
  void Accept(Kind kind);
  void BecomeVariants();
  // Stores a non-null value of the column's kind at a row that exists in the typed store.
  void Store(size_t row, const vb::Variant& value);
  void StoreText(size_t row, const std::string& text);
  // Drops the texts no row refers to any more once they make up half of the arena.
  void CompactTexts();

  // The null flags, one bit a row.
  bool IsNullAt(size_t row) const { return (null_bits_[row / 64] >> (row % 64)) & 1; }
  void SetNullAt(size_t row, bool is_null);
  void EraseNullAt(size_t row);

  Kind kind_ = Kind::kNone;
  size_t size_ = 0;
  ChunkedArray<uint64_t> null_bits_;
  ChunkedArray<int32_t> longs_;
  ChunkedArray<double> numbers_;  // Doubles, and Dates by their serial
  std::string arena_;
  ChunkedArray<uint64_t> text_start_;
  ChunkedArray<uint32_t> text_length_;
  uint64_t unused_text_ = 0;  // bytes of the arena left behind by changed or erased texts
  std::vector<vb::Variant> variants_;
};

}  // namespace platform::db
