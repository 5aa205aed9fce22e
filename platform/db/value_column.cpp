/*
 * Keeps one column of values in a typed store chosen by the first non-null value, and falls back
 * to a vector of Variants once a value of another kind arrives. Append, Set and Erase keep the
 * null bits, the active store and size_ in step, and Get rebuilds the Variant from whichever store
 * is active. Texts live in one arena that CompactTexts rewrites once enough of it is dead.
 */
#include "platform/db/value_column.h"

#include <limits>
#include <stdexcept>
#include <variant>

namespace platform::db {

// Only Long, Double, Date and String get typed stores; every other subtype, Boolean, Integer,
// Currency and Empty among them, goes to kVariant. Callers test for Null before calling this.
ValueColumn::Kind ValueColumn::KindOf(const vb::Variant& value) {
  switch (value.Type()) {
    case vb::vbLong:
      return Kind::kLong;
    case vb::vbDouble:
      return Kind::kDouble;
    case vb::vbDate:
      return Kind::kDate;
    case vb::vbString:
      return Kind::kText;
    default:
      return Kind::kVariant;
  }
}

void ValueColumn::SetNullAt(size_t row, bool is_null) {
  // Row 70, for example, is bit 6 of word 1.
  uint64_t bit = uint64_t{1} << (row % 64);
  uint64_t& word = null_bits_[row / 64];
  word = is_null ? (word | bit) : (word & ~bit);
}

void ValueColumn::EraseNullAt(size_t row) {
  // The bits above the row move down by one, across the words.
  size_t word = row / 64;
  unsigned bit = row % 64;
  uint64_t w = null_bits_[word];
  uint64_t below = w & ((uint64_t{1} << bit) - 1);
  // For bit 63 nothing lies above it in the word, and shifting a 64-bit value by 64 is undefined.
  // Trace: w = 10110 (rows 1, 2 and 4 null); erasing row 2 keeps below = 10 and moves the 10 above
  // it down to 1000, giving 1010, so the old row 4 is now row 3.
  uint64_t above = bit == 63 ? 0 : (w >> (bit + 1)) << bit;
  null_bits_[word] = below | above;
  for (size_t k = word; k + 1 < null_bits_.size(); ++k) {
    // The lowest bit of each later word becomes the top bit of the word before it.
    null_bits_[k] |= (null_bits_[k + 1] & 1) << 63;
    null_bits_[k + 1] >>= 1;
  }
}

void ValueColumn::Accept(Kind kind) {
  if (kind == kind_ || kind_ == Kind::kVariant) return;
  if (kind_ != Kind::kNone) {
    // BecomeVariants reads the old rows through Get, so it must run while kind_ still names the
    // old store.
    BecomeVariants();
    return;
  }
  // Until now every row was Null: the typed store gets a place for each of them.
  kind_ = kind;
  switch (kind) {
    case Kind::kLong:
      longs_.resize(size_, 0);
      break;
    case Kind::kDouble:
    case Kind::kDate:
      numbers_.resize(size_, 0);
      break;
    case Kind::kText:
      text_start_.resize(size_, 0);
      text_length_.resize(size_, 0);
      break;
    case Kind::kVariant:
      variants_.assign(size_, vb::Variant::Null());
      break;
    case Kind::kNone:
      break;
  }
}

void ValueColumn::BecomeVariants() {
  std::vector<vb::Variant> variants;
  variants.reserve(size_);
  for (size_t row = 0; row < size_; ++row) variants.push_back(Get(static_cast<int64_t>(row)));
  longs_.clear();
  numbers_.clear();
  arena_ = {};
  text_start_.clear();
  text_length_.clear();
  unused_text_ = 0;
  variants_ = std::move(variants);
  kind_ = Kind::kVariant;
}

void ValueColumn::Append(const vb::Variant& value) {
  bool is_null = value.IsNull();
  // Accept runs before the new row is counted, so a switch to Variants converts only the rows
  // already there.
  if (!is_null && KindOf(value) != kind_) Accept(KindOf(value));
  if (size_ % 64 == 0) null_bits_.push_back(0);
  SetNullAt(size_, is_null);
  size_t row = size_++;
  switch (kind_) {
    case Kind::kLong:
      longs_.push_back(is_null ? 0 : std::get<int32_t>(value.Value()));
      return;
    case Kind::kDouble:
      numbers_.push_back(is_null ? 0 : std::get<double>(value.Value()));
      return;
    case Kind::kDate:
      numbers_.push_back(is_null ? 0 : std::get<vb::VbDate>(value.Value()).serial);
      return;
    case Kind::kText:
      text_start_.push_back(0);
      text_length_.push_back(0);
      break;
    case Kind::kVariant:
      variants_.push_back(vb::Variant::Null());
      break;
    case Kind::kNone:
      // A Null in a column without a kind only sets its null bit; Accept gives the row a place
      // later.
      return;
  }
  // Text and Variant rows get an empty place first, which Store then fills by row.
  if (!is_null) Store(row, value);
}

void ValueColumn::Store(size_t row, const vb::Variant& value) {
  const vb::Variant::Storage& storage = value.Value();
  switch (kind_) {
    case Kind::kLong:
      longs_[row] = std::get<int32_t>(storage);
      break;
    case Kind::kDouble:
      numbers_[row] = std::get<double>(storage);
      break;
    case Kind::kDate:
      numbers_[row] = std::get<vb::VbDate>(storage).serial;
      break;
    case Kind::kText:
      StoreText(row, std::get<std::string>(storage));
      break;
    case Kind::kVariant:
      variants_[row] = value;
      break;
    case Kind::kNone:
      break;
  }
}

void ValueColumn::StoreText(size_t row, const std::string& text) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("ValueColumn text");
  }
  // The old text's bytes stay in the arena as dead bytes; the new text goes to the end.
  unused_text_ += text_length_[row];
  text_start_[row] = arena_.size();
  text_length_[row] = static_cast<uint32_t>(text.size());
  arena_.append(text);
  CompactTexts();
}

void ValueColumn::CompactTexts() {
  // Compacts only when at least 4096 dead bytes make up at least half the arena: 5000 dead of
  // 10000 compacts, 4000 dead of 10000 does not.
  if (unused_text_ < 4096 || unused_text_ * 2 < arena_.size()) return;
  std::string arena;
  arena.reserve(arena_.size() - unused_text_);
  // Live texts are copied in row order; Null rows have length 0 and copy nothing.
  for (size_t row = 0; row < text_start_.size(); ++row) {
    uint64_t start = arena.size();
    arena.append(arena_, text_start_[row], text_length_[row]);
    text_start_[row] = start;
  }
  arena_ = std::move(arena);
  unused_text_ = 0;
}

vb::Variant ValueColumn::Get(int64_t index) const {
  size_t row = static_cast<size_t>(index);
  if (IsNullAt(row)) return vb::Variant::Null();
  switch (kind_) {
    case Kind::kLong:
      return vb::Variant::Long(longs_[row]);
    case Kind::kDouble:
      return vb::Variant(numbers_[row]);
    case Kind::kDate:
      return vb::Variant(vb::VbDate{numbers_[row]});
    case Kind::kText:
      return vb::Variant(std::string(arena_, text_start_[row], text_length_[row]));
    case Kind::kVariant:
      return variants_[row];
    case Kind::kNone:
      break;
  }
  return vb::Variant::Null();
}

void ValueColumn::Set(int64_t index, const vb::Variant& value) {
  size_t row = static_cast<size_t>(index);
  if (value.IsNull()) {
    if (kind_ == Kind::kText) {
      // The text's bytes become dead, and length 0 keeps compaction from copying them.
      unused_text_ += text_length_[row];
      text_length_[row] = 0;
    } else if (kind_ == Kind::kVariant) {
      variants_[row] = vb::Variant::Null();
    }
    SetNullAt(row, true);
    return;
  }
  // A value of another kind turns the column into Variants before it is stored.
  Accept(KindOf(value));
  Store(row, value);
  SetNullAt(row, false);
}

void ValueColumn::Erase(int64_t index) {
  size_t row = static_cast<size_t>(index);
  EraseNullAt(row);
  --size_;
  // Drops the last word of null bits once no row reaches into it, as when 65 rows become 64.
  null_bits_.resize((size_ + 63) / 64, 0);
  switch (kind_) {
    case Kind::kLong:
      longs_.erase(row);
      break;
    case Kind::kDouble:
    case Kind::kDate:
      numbers_.erase(row);
      break;
    case Kind::kText:
      unused_text_ += text_length_[row];
      text_start_.erase(row);
      text_length_.erase(row);
      CompactTexts();
      break;
    case Kind::kVariant:
      variants_.erase(variants_.begin() + static_cast<std::ptrdiff_t>(row));
      break;
    case Kind::kNone:
      break;
  }
}

void ValueColumn::Clear() { *this = ValueColumn(); }

}  // namespace platform::db
