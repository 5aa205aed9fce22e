/*
 * Parses a Find condition of the form name = whole number and classifies a field value against
 * such a number. It also keeps one column's map from whole-number keys to ascending row positions.
 * FindIndex::Find answers a directional search from a start position with two hash lookups and at
 * most one binary search.
 */
#include "platform/db/find_index.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/vb/convert.h"

namespace platform::db {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseWholeNumberEquality(std::string_view text, std::string& field, int64_t& value) {
  size_t i = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && IsBlank(text[i])) ++i;
  };
  skip_blanks();
  size_t name_start = i;
  // A name must start with a letter or an underscore. Brackets, parentheses or quotes make the
  // condition fall back to the row-by-row check.
  if (i >= text.size() || !(std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_'))
    return false;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
    ++i;
  std::string_view name = text.substr(name_start, i - name_start);
  skip_blanks();
  if (i >= text.size() || text[i] != '=') return false;
  ++i;
  skip_blanks();
  bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  size_t digits_start = i;
  int64_t number = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    // The test runs before each digit is added, so 15 digits are accepted and a 16th returns
    // false. Leading zeros count: "007" is three digits.
    if (i - digits_start >= 15) return false;  // beyond, Find's doubles lose whole numbers
    number = number * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digits_start) return false;
  skip_blanks();
  // Anything left after the number, such as ".5" or " AND ...", rejects the whole condition.
  if (i != text.size()) return false;
  field = std::string(name);
  value = negative ? -number : number;
  return true;
}

IndexKey WholeNumberKey(const vb::Variant& value, int64_t& key) {
  if (value.IsNull()) return IndexKey::kNever;
  // Empty reads as 0 and a text as its number: Find's own comparison decides those.
  if (value.IsEmpty() || value.IsString() || value.Type() == vb::vbDate || !value.IsNumericType()) {
    return IndexKey::kUnindexable;
  }
  double number = vb::CDbl(value);
  // Find compares as doubles: beyond 2^53 two keys could read as one number.
  if (number != std::trunc(number) || std::fabs(number) > 9007199254740992.0) {
    return std::isfinite(number) && std::fabs(number) <= 9007199254740992.0
               ? IndexKey::kNever
               : IndexKey::kUnindexable;
  }
  key = static_cast<int64_t>(number);
  return IndexKey::kKey;
}

void FindIndex::Add(int64_t key, int64_t position) {
  auto [entry, added] = first_.emplace(key, position);
  // Repeated keys go to more_, which stays ascending only because callers add positions in
  // increasing order.
  if (!added) more_[key].push_back(position);
}

int64_t FindIndex::Find(int64_t key, int64_t start, int direction) const {
  auto first = first_.find(key);
  if (first == first_.end()) return -1;
  auto more = more_.find(key);
  if (direction > 0) {
    // The first position is the smallest one, so if it is at or after start, it is the answer.
    // Otherwise lower_bound looks among the later ones; with positions 2, 5 and 9, a start of 4
    // gives 5.
    if (first->second >= start) return first->second;
    if (more == more_.end()) return -1;
    auto next = std::lower_bound(more->second.begin(), more->second.end(), start);
    return next == more->second.end() ? -1 : *next;
  }
  // Searching backward, the later positions are tried first, then the first one. With positions 2,
  // 5 and 9, a start of 4 finds nothing in [5, 9] and returns 2.
  if (more != more_.end()) {
    auto after = std::upper_bound(more->second.begin(), more->second.end(), start);
    if (after != more->second.begin()) return *(after - 1);
  }
  return first->second <= start ? first->second : -1;
}

}  // namespace platform::db
