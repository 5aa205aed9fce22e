/*
 * Implements the header's one name rule. SameName trims trailing blanks from both names and
 * compares them with vb::CompareText. FindEqualName and MatchName scan the rows in the order given
 * and take the first equal row. A containment test upper-cases both sides with vb::UCase.
 */
#include "orvomaster/portal/name_match.h"

#include <string_view>

#include "platform/vb/strings.h"
#include "platform/vb/text_compare.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

bool Contains(const std::string& text, const std::string& upper_part) {
  return vb::UCase(text).find(upper_part) != std::string::npos;
}

}  // namespace

std::string_view WithoutTrailingBlanks(std::string_view name) {
  // An empty or all-blank name has no non-blank character, so npos yields an empty view and "" and
  // "   " count as one name.
  const size_t end = name.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  return vb::CompareText(WithoutTrailingBlanks(a), WithoutTrailingBlanks(b)) == 0;
}

const NamedRow* FindEqualName(const std::vector<NamedRow>& rows, const std::string& name) {
  for (const NamedRow& row : rows) {
    if (SameName(row.name, name)) return &row;
  }
  return nullptr;
}

std::string NamesContaining(const std::vector<NamedRow>& rows, const std::string& name) {
  const std::string wanted = vb::UCase(name);
  std::string names;
  for (const NamedRow& row : rows) {
    // Rows equal to the name are skipped. For rows "S01", "S01 A" and "XS01" and the name "s01",
    // the result is "S01 A, XS01".
    if (SameName(row.name, name) || !Contains(row.name, wanted)) continue;
    names += (names.empty() ? "" : ", ") + row.name;
  }
  return names;
}

NameMatch MatchName(const std::vector<NamedRow>& rows, const std::string& name) {
  if (const NamedRow* equal = FindEqualName(rows, name)) return {equal->id, 0};
  const std::string wanted = vb::UCase(name);
  NameMatch match;
  for (const NamedRow& row : rows) {
    if (!Contains(row.name, wanted)) continue;
    // Only the first containing row's id is kept, but the count goes on over every row.
    if (match.partial_matches++ == 0) match.id = row.id;
  }
  return match;
}

}  // namespace orvo
