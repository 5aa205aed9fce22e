#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace platform::db {

// One column of the rows a cursor holds, stored by the kind of its values rather than as a
// Variant per cell: Longs as 32-bit integers, Doubles and Dates as doubles, texts in one
// arena with their place and length, and a null flag per row. A column whose values are of
// more than one kind (SQLite keeps whatever it is given) or of another subtype keeps
// Variants from then on. What is read back is the Variant that was put in.
class ValueColumn {
 public:
  int64_t size() const { return static_cast<int64_t>(null_.size()); }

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
  void Store(int64_t row, const vb::Variant& value);
  void StoreText(int64_t row, const std::string& text);
  // Drops the texts no row refers to any more once they make up half of the arena.
  void CompactTexts();

  Kind kind_ = Kind::kNone;
  std::vector<bool> null_;
  std::vector<int32_t> longs_;
  std::vector<double> numbers_;  // Doubles, and Dates by their serial
  std::string arena_;
  std::vector<uint64_t> text_start_;
  std::vector<uint32_t> text_length_;
  uint64_t unused_text_ = 0;  // bytes of the arena left behind by changed or erased texts
  std::vector<vb::Variant> variants_;
};

}  // namespace platform::db
