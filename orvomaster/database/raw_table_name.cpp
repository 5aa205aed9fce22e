/*
 * Checks and quotes raw table names for SQL and builds the value column names of a raw table.
 */
#include "orvomaster/database/raw_table_name.h"

namespace orvo {

bool IsRawTableName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    // Any other character, such as a space, a dot or a non-ASCII byte, rejects the name.
    if (!letter && !digit && c != '_' && c != '-') return false;
  }
  return true;
}

std::string QuotedRawTableName(std::string_view name, int16_t engine_type) {
  if (engine_type == 5) return "`" + std::string(name) + "`";
  return "[" + std::string(name) + "]";
}

std::string RawValueColumn(int32_t input) {
  std::string digits = std::to_string(input);
  // Pads to three digits: 7 gives "E007", 1234 stays "E1234".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "E" + digits;
}

}  // namespace orvo
