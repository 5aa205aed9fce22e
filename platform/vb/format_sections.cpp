/*
 * Picks the section of a Format pattern that applies to a value. SplitSections cuts the pattern at
 * semicolons that are neither escaped nor quoted, and NumberSection, NullSection and TextSection
 * each split it again and choose a section by index. The results are views into the caller's
 * `pattern`, so the pattern must outlive them.
 */
#include "platform/vb/format_sections.h"

#include <algorithm>

#include "platform/vb/error.h"

namespace platform::vb {

std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A backslash skips the next character, so "\;" never splits; a trailing backslash only ends
    // the loop.
    if (pattern[i] == '\\') {
      ++i;
    } else if (pattern[i] == '"') {
      const size_t end = pattern.find('"', i + 1);
      // An unclosed quote runs to the end, so no later ";" splits.
      i = end == std::string_view::npos ? pattern.size() : end;
    } else if (pattern[i] == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last section is always pushed: "" gives one empty section, and "0;" gives "0" and "".
  sections.push_back(pattern.substr(std::min(start, pattern.size())));
  return sections;
}

std::string_view NumberSection(std::string_view pattern, double value,
                               bool& negative_in_own_section) {
  const std::vector<std::string_view> sections = SplitSections(pattern);
  if (sections.size() > 4) Raise(kErrInvalidCall);
  size_t index = 0;
  // For -5 with "0;(0)", index 1 is chosen and the flag is set; a zero with only two sections
  // stays on the first.
  if (value < 0 && sections.size() >= 2) {
    index = 1;
  } else if (value == 0 && sections.size() >= 3) {
    index = 2;
  }
  negative_in_own_section = false;
  // An empty chosen section, as in "0;;x" for -3, falls back to the first and leaves the flag
  // false, so the caller writes the "-" itself.
  if (index != 0 && !sections[index].empty()) {
    negative_in_own_section = index == 1;
    return sections[index];
  }
  return sections[0];
}

std::string_view NullSection(std::string_view pattern, bool text_pattern) {
  const std::vector<std::string_view> sections = SplitSections(pattern);
  const size_t index = text_pattern ? 1 : 3;
  return index < sections.size() ? sections[index] : std::string_view();
}

std::string_view TextSection(std::string_view pattern, std::string_view text) {
  const std::vector<std::string_view> sections = SplitSections(pattern);
  if (sections.size() > 2) Raise(kErrInvalidCall);
  // For "@;x", an empty text takes "x".
  return text.empty() && sections.size() == 2 ? sections[1] : sections[0];
}

}  // namespace platform::vb
