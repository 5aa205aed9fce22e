#include "orvomaster/database/key_literal.h"

#include <charconv>
#include <cmath>

#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

std::string Quoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// The shortest decimal text that reads back as `number`, with "." whatever the culture says.
std::string NumberLiteral(double number) {
  if (number == std::trunc(number) && std::fabs(number) < 1e15) {
    return std::to_string(static_cast<long long>(number));
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, end);
}

// The literal of a value; a date in `date_marks` ("#" for a condition, "'" for SQL).
std::string Literal(const vb::Variant& value, bool asText, const char* date_marks) {
  if (value.IsNull() || value.IsEmpty()) return "Null";
  if (asText) return Quoted(vb::CStr(value));
  if (value.Type() == vb::vbDate) {
    return date_marks + vb::Format(value, "yyyy-mm-dd hh:nn:ss") + date_marks;
  }
  if (value.Type() == vb::vbBoolean) return value.BooleanValue() ? "-1" : "0";
  if (!vb::IsNumeric(value)) return Quoted(vb::CStr(value));
  return NumberLiteral(vb::CDbl(value));
}

}  // namespace

std::string KeyLiteral(const vb::Variant& value, bool asText) {
  return Literal(value, asText, "'");
}

std::string KeyCriteria(std::string_view field, const vb::Variant& value, bool asText) {
  return "[" + std::string(field) + "] = " + Literal(value, asText, "#");
}

}  // namespace orvo
