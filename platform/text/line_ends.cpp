/*
 * Splits 8-bit text at CR LF, LF or a lone CR, one line at a time. It works on views, so no bytes
 * are copied.
 */
#include "platform/text/line_ends.h"

namespace platform::text {

std::string_view TakeLine(std::string_view& bytes) {
  const size_t end = bytes.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    const std::string_view line = bytes;
    bytes = {};
    return line;
  }
  const std::string_view line = bytes.substr(0, end);
  // Only a CR directly followed by LF is a two-byte end. "a\r\rb" ends at each CR, which leaves an
  // empty middle line.
  const bool cr_lf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
  bytes.remove_prefix(end + (cr_lf ? 2 : 1));
  return line;
}

bool HoldsWholeLine(std::string_view bytes) {
  const size_t end = bytes.find_first_of("\r\n");
  if (end == std::string_view::npos) return false;
  // A CR that is the last byte may be the first half of a CR LF that has not been read yet.
  return bytes[end] == '\n' || end + 1 < bytes.size();
}

}  // namespace platform::text
