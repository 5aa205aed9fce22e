#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vb/variant.h"

// The index behind a recordset's Find for a condition of one field equal to a whole number
// ("TM=1700000000"): a readout looks up the Tm of every record it stores in a recordset that
// may hold a whole memory file, and a scan per lookup (reading back the rows it added) made a
// readout's time grow with the square of its rows.
namespace platform::db {

// True for a text of the form <field name> = <whole number> (blanks around either, an
// optional "-", at most 15 digits), with the name and the number; false for any other
// condition, which Find then checks row by row.
bool ParseWholeNumberEquality(std::string_view text, std::string& field, int64_t& value);

// How a field value stands to a whole-number literal under Find's comparison.
enum class IndexKey {
  kNever,        // Null, or a number with a fraction: equal to no whole number
  kKey,          // a number equal exactly to the key
  kUnindexable,  // Empty, a text, a date or a huge number: Find compares those by other rules
};
IndexKey WholeNumberKey(const vb::Variant& value, int64_t& key);

// The positions of the rows of one column by their whole-number value, each list ascending.
// The caller adds rows in the order of their positions and drops the index when rows are
// removed, reordered or changed in that column.
class FindIndex {
 public:
  explicit FindIndex(int column) : column_(column) {}
  int column() const { return column_; }

  // Room for `rows` keys, so that building the index of a large rowset does not rehash.
  void Reserve(int64_t rows) { first_.reserve(static_cast<size_t>(rows)); }
  void Add(int64_t key, int64_t position);
  // The first position from `start` on, stepping by `direction` (+1 or -1), holding `key`;
  // -1 when none.
  int64_t Find(int64_t key, int64_t start, int direction) const;

 private:
  int column_;
  // Most keys are held by one row: the first position of every key, and the positions after
  // it (ascending) only for keys held by more rows.
  std::unordered_map<int64_t, int64_t> first_;
  std::unordered_map<int64_t, std::vector<int64_t>> more_;
};

}  // namespace platform::db
