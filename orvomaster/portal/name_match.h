#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Finding a name among the rows of a portal table. Every lookup of a portal name compares it
// here by one rule, the program's own text compare (vb::CompareText) with the blanks at the end
// of either name left out: letter case does not count, accents do ("Süd" and "SÜD" are one
// name, "Süd" and "Sud" two), blanks at the end do not ("S01" and "S01 " are one name) and
// those at the start do (" S01" and "S01" are two), whatever collation the portal's server
// applies to "=".
namespace orvo {

// One row: its key and its name.
struct NamedRow {
  int32_t id = 0;
  std::string name;
};

// The outcome of a search: the key found (0 for none), and how many rows contained the name
// when no row equalled it (0 after an exact match).
struct NameMatch {
  int32_t id = 0;
  size_t partial_matches = 0;
};

// The name without the blanks at its end; those at its start stay.
std::string_view WithoutTrailingBlanks(std::string_view name);

// Whether two names are one name by the rule above.
bool SameName(const std::string& a, const std::string& b);

// The first row of `rows` (in key order) whose name is `name`; nullptr for none.
const NamedRow* FindEqualName(const std::vector<NamedRow>& rows, const std::string& name);

// The names of the rows that contain `name` without being it, joined by ", ".
std::string NamesContaining(const std::vector<NamedRow>& rows, const std::string& name);

// Searches `rows` (in key order) for `name`: a row whose name is `name` wins; only without one
// does the first row whose name contains it count. Only for lookups whose answer is shown,
// never for one whose key is written or deleted.
NameMatch MatchName(const std::vector<NamedRow>& rows, const std::string& name);

}  // namespace orvo
