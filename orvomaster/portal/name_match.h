#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Finding a name among the rows of a portal table the way the lookups do: a row whose name
// equals the search name wins; only without one does a row whose name contains the search name
// count, the lowest key first. Names compare without regard to case, as the portal server
// compares them.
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

// Searches `rows` (in key order) for `name`.
NameMatch MatchName(const std::vector<NamedRow>& rows, const std::string& name);

// Whether two names are equal without regard to case.
bool SameName(const std::string& a, const std::string& b);

}  // namespace orvo
