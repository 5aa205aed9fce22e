#include "orvomaster/foundation/field_text.h"

#include <cstdint>

#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The text of a field-text argument that may be Null or Empty.
std::string FieldTextOf(const vb::Variant& text) {
  if (text.IsNull() || text.IsEmpty()) return {};
  return vb::CStr(text);
}

// Calls `visit(start, length)` for every field of a non-empty text (byte offsets), in order,
// until it returns false. A separator is one character; a UTF-8 character is found as its
// byte sequence, which never starts inside another character.
template <typename Visit>
void ForEachField(std::string_view text, std::string_view sep, Visit visit) {
  size_t start = 0;
  while (start < text.size()) {
    size_t pos = text.find(sep, start);
    if (pos == std::string_view::npos) pos = text.size();  // the missing last separator
    if (!visit(start, pos - start)) return;
    start = pos + sep.size();
  }
}

}  // namespace

std::string TextFieldGet(std::string_view text, int16_t n, std::string_view sep) {
  if (text.empty() || n < 0) return {};
  // An empty separator is found at every character and ends an empty field each time.
  if (sep.empty()) return {};
  std::string field;
  int32_t counter = 0;
  ForEachField(text, sep, [&](size_t start, size_t length) {
    if (counter == n) {
      field = std::string(text.substr(start, length));
      return false;
    }
    ++counter;
    return true;
  });
  return field;
}

std::string TextFieldGet(const vb::Variant& text, int16_t n, std::string_view sep) {
  return TextFieldGet(std::string_view(FieldTextOf(text)), n, sep);
}

std::vector<std::string> TextFields(std::string_view text, std::string_view sep) {
  std::vector<std::string> fields;
  if (sep.empty()) return fields;
  ForEachField(text, sep, [&](size_t start, size_t length) {
    fields.emplace_back(text.substr(start, length));
    return true;
  });
  return fields;
}

int16_t TextFieldGetAnz(std::string_view text, std::string_view sep) {
  if (text.empty()) return 0;
  int32_t count = 0;
  if (sep.empty()) {
    count = vb::Len(text);  // one empty field per character
  } else {
    ForEachField(text, sep, [&](size_t, size_t) {
      ++count;
      return true;
    });
  }
  if (count > INT16_MAX) {
    LetzterFehler = vb::ErrorText(vb::kErrOverflow);
    return 0;
  }
  return static_cast<int16_t>(count);
}

int16_t TextFieldGetAnz(const vb::Variant& text, std::string_view sep) {
  return TextFieldGetAnz(std::string_view(FieldTextOf(text)), sep);
}

std::string TextFieldInsert(std::string_view text, int16_t n, std::string_view value,
                            std::string_view sep) {
  const int16_t count = TextFieldGetAnz(text, ";");
  std::string result;
  bool placed = false;
  for (int16_t i = 0; i < count; ++i) {
    if (i == n) {
      result.append(value).append(sep);
      placed = true;
    }
    result.append(TextFieldGet(text, i, ";")).append(sep);
  }
  if (!placed) result.append(value).append(sep);
  return result;
}

}  // namespace orvo
