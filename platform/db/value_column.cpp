#include "platform/db/value_column.h"

#include <limits>
#include <stdexcept>
#include <variant>

namespace platform::db {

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

void ValueColumn::Accept(Kind kind) {
  if (kind == kind_ || kind_ == Kind::kVariant) return;
  if (kind_ != Kind::kNone) {
    BecomeVariants();
    return;
  }
  // Until now every row was Null: the typed store gets a place for each of them.
  kind_ = kind;
  size_t rows = null_.size();
  switch (kind) {
    case Kind::kLong:
      longs_.assign(rows, 0);
      break;
    case Kind::kDouble:
    case Kind::kDate:
      numbers_.assign(rows, 0);
      break;
    case Kind::kText:
      text_start_.assign(rows, 0);
      text_length_.assign(rows, 0);
      break;
    case Kind::kVariant:
      variants_.assign(rows, vb::Variant::Null());
      break;
    case Kind::kNone:
      break;
  }
}

void ValueColumn::BecomeVariants() {
  std::vector<vb::Variant> variants;
  variants.reserve(null_.size());
  for (int64_t row = 0; row < size(); ++row) variants.push_back(Get(row));
  longs_ = {};
  numbers_ = {};
  arena_ = {};
  text_start_ = {};
  text_length_ = {};
  unused_text_ = 0;
  variants_ = std::move(variants);
  kind_ = Kind::kVariant;
}

void ValueColumn::Append(const vb::Variant& value) {
  bool is_null = value.IsNull();
  if (!is_null) Accept(KindOf(value));
  null_.push_back(is_null);
  switch (kind_) {
    case Kind::kLong:
      longs_.push_back(0);
      break;
    case Kind::kDouble:
    case Kind::kDate:
      numbers_.push_back(0);
      break;
    case Kind::kText:
      text_start_.push_back(0);
      text_length_.push_back(0);
      break;
    case Kind::kVariant:
      variants_.push_back(vb::Variant::Null());
      break;
    case Kind::kNone:
      break;
  }
  if (!is_null) Store(size() - 1, value);
}

void ValueColumn::Store(int64_t row, const vb::Variant& value) {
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

void ValueColumn::StoreText(int64_t row, const std::string& text) {
  if (text.size() > std::numeric_limits<uint32_t>::max()) {
    throw std::length_error("ValueColumn text");
  }
  unused_text_ += text_length_[row];
  text_start_[row] = arena_.size();
  text_length_[row] = static_cast<uint32_t>(text.size());
  arena_.append(text);
  CompactTexts();
}

void ValueColumn::CompactTexts() {
  if (unused_text_ < 4096 || unused_text_ * 2 < arena_.size()) return;
  std::string arena;
  arena.reserve(arena_.size() - unused_text_);
  for (size_t row = 0; row < text_start_.size(); ++row) {
    uint64_t start = arena.size();
    arena.append(arena_, text_start_[row], text_length_[row]);
    text_start_[row] = start;
  }
  arena_ = std::move(arena);
  unused_text_ = 0;
}

vb::Variant ValueColumn::Get(int64_t row) const {
  if (null_[row]) return vb::Variant::Null();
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

void ValueColumn::Set(int64_t row, const vb::Variant& value) {
  if (value.IsNull()) {
    if (kind_ == Kind::kText) {
      unused_text_ += text_length_[row];
      text_length_[row] = 0;
    } else if (kind_ == Kind::kVariant) {
      variants_[row] = vb::Variant::Null();
    }
    null_[row] = true;
    return;
  }
  Accept(KindOf(value));
  Store(row, value);
  null_[row] = false;
}

void ValueColumn::Erase(int64_t row) {
  null_.erase(null_.begin() + row);
  switch (kind_) {
    case Kind::kLong:
      longs_.erase(longs_.begin() + row);
      break;
    case Kind::kDouble:
    case Kind::kDate:
      numbers_.erase(numbers_.begin() + row);
      break;
    case Kind::kText:
      unused_text_ += text_length_[row];
      text_start_.erase(text_start_.begin() + row);
      text_length_.erase(text_length_.begin() + row);
      CompactTexts();
      break;
    case Kind::kVariant:
      variants_.erase(variants_.begin() + row);
      break;
    case Kind::kNone:
      break;
  }
}

void ValueColumn::Clear() { *this = ValueColumn(); }

}  // namespace platform::db
