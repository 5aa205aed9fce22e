#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The program's two replacement operations on texts. Both compare exactly (letter case
// counts) and never search text that a replacement put in.
namespace orvo {

// Replaces up to `count` occurrences of `find` in `text`, left to right; occurrences do not
// overlap ("aaaa", "aa" -> "b" gives "bb"). An empty `find` or a count below 1 leaves the
// text as it was. Callers pass 1000, or the length of the text + 1 for "all".
void ReplaceText(std::string& text, std::string_view find, std::string_view with, int32_t count);

// The text with its first occurrence of `find` replaced by `with` (removed when `with` is
// empty); the text itself when `find` does not occur. An empty `find` is found at the start
// of any non-empty text, so `with` is put in front of it.
std::string ErsetzeErstes(std::string_view text, std::string_view find, std::string_view with);

}  // namespace orvo
