/*
 * Two exact, case-sensitive text replacements. ReplaceText builds a new string from the untouched
 * gaps and the insertions, then swaps it in. ErsetzeErstes copies around the first match.
 */
#include "orvomaster/foundation/string_ops.h"

namespace orvo {

void ReplaceText(std::string& text, std::string_view find, std::string_view with, int32_t count) {
  if (find.empty() || count < 1) return;
  size_t pos = text.find(find);
  if (pos == std::string::npos) return;

  std::string result;
  // Room for the text plus one growth of a single replacement. More replacements may make the
  // string grow again.
  result.reserve(text.size() + (with.size() > find.size() ? with.size() - find.size() : 0));
  size_t read = 0;
  // The next search starts after the replaced occurrence in the original text, so matches never
  // overlap and inserted text is never searched.
  for (int32_t done = 0; done < count && pos != std::string::npos; ++done) {
    result.append(text, read, pos - read);
    result.append(with);
    read = pos + find.size();
    pos = text.find(find, read);
  }
  // The rest after the last replacement, or after the count ran out, is copied unchanged.
  result.append(text, read, std::string::npos);
  text = std::move(result);
}

std::string ErsetzeErstes(std::string_view text, std::string_view find, std::string_view with) {
  // An empty text stays empty even with an empty find, so ("", "", ">") gives "" and not ">".
  if (text.empty()) return {};
  const size_t pos = text.find(find);
  if (pos == std::string_view::npos) return std::string(text);
  std::string result(text.substr(0, pos));
  result.append(with);
  // For "x[1][2]" with "[" -> " ": pos 1, "x" + " " + "1][2]".
  result.append(text.substr(pos + find.size()));
  return result;
}

}  // namespace orvo
