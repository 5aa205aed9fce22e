#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/variant.h"

namespace platform::db {

// A search or filter condition as ADO's Find and Filter and DAO's FindFirst take it:
// comparisons of a field with a value joined by AND and OR, with parentheses:
//   Nr = 5    TM=1700000000    Name LIKE 'Mü*'    [Ort] <> 'Köln'    Datum >= #2021-08-15#
//   x IS NULL    x IS NOT NULL    (a = 1 OR b = 2) AND NOT c = 3
// Values are numbers ("." decimal point), texts in ' or ", dates in #...# (ISO, m/d/yyyy or
// dd.mm.yyyy), True, False and Null. Texts compare without regard to case, umlauts included;
// LIKE takes "*" or "%" for any run of characters and "?" or "_" for one. A field that is
// Null matches no comparison but IS NULL.
class Criteria {
 public:
  Criteria();
  ~Criteria();
  Criteria(Criteria&&) noexcept;
  Criteria& operator=(Criteria&&) noexcept;

  // Parses a condition; false (and `error` set) when it is not one.
  static bool Parse(std::string_view text, Criteria& out, std::string& error);

  // Ties the field names to column numbers through `column_of` (-1 for an unknown name).
  // Returns the first unknown name, or "" when all are known.
  std::string Resolve(const std::function<int(std::string_view)>& column_of);

  // Whether the row with these values (by column number) matches.
  bool Matches(const std::vector<vb::Variant>& row) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;
};

}  // namespace platform::db
