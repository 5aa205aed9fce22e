/*
 * Splits a delimited text into a vector of fields. An empty separator defaults to ";" and a
 * missing closing separator is appended. The returned Variant is the last index, or Empty for an
 * empty text.
 */
#include "orvomaster/devices/protocol_grid_split.h"

#include <string_view>

#include "orvomaster/foundation/field_text.h"

namespace orvo {

platform::vb::Variant TextZerlegen(std::vector<std::string>& fields, std::string& text,
                                   std::string& separator) {
  fields.assign(TextFieldGetAnz(text, separator) + 1, std::string());
  if (separator.empty()) separator = ";";
  if (text.empty()) return {};
  // Closing the text with the separator lets the loop take the last field at its final separator:
  // "a;b" becomes "a;b;" and yields "a", "b" with result 1.
  if (!text.ends_with(separator)) text.append(separator);
  const std::string_view rest(text);
  size_t count = 0;
  for (size_t pos = 0, next = rest.find(separator); next != std::string_view::npos;
       pos = next + separator.size(), next = rest.find(separator, pos)) {
    // Grows the vector when the pre-count from TextFieldGetAnz was too small, so assigning to
    // fields[count] stays in range.
    if (count >= fields.size()) fields.resize(count + 1);
    fields[count++].assign(rest.substr(pos, next - pos));
  }
  // Trims any surplus from the pre-sizing, so the vector holds exactly the fields found.
  fields.resize(count);
  return platform::vb::Variant::Long(static_cast<int32_t>(count) - 1);
}

}  // namespace orvo
