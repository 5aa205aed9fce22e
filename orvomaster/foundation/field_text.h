#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vb {
class Variant;
}

// Field texts: small lists and records kept as one text whose fields each end with a
// one-character separator, nearly always ";" and sometimes "|". The separator after the last
// field may be missing: "a;b" and "a;b;" both hold the fields "a" and "b". Fields are counted
// from 0, empty fields count ("a;;b" holds three), and nothing follows the last separator.
// An empty text, and a Null or Empty value, hold no fields.
namespace orvo {

// Field n (from 0) without its separator; "" for an empty text and for n below 0 or at or
// past the number of fields. The Variant form takes Null and Empty as an empty text and any
// other value as its text (CStr).
std::string TextFieldGet(std::string_view text, int16_t n, std::string_view sep);
std::string TextFieldGet(const platform::vb::Variant& text, int16_t n, std::string_view sep);
inline std::string TextFieldGet(const std::string& text, int16_t n, std::string_view sep) {
  return TextFieldGet(std::string_view(text), n, sep);
}
inline std::string TextFieldGet(const char* text, int16_t n, std::string_view sep) {
  return TextFieldGet(std::string_view(text), n, sep);
}

// Every field, in order (the fields TextFieldGet gives one by one); none for an empty text.
// For a walk over many fields of one text: it is read once.
std::vector<std::string> TextFields(std::string_view text, std::string_view sep);

// The number of fields; 0 for an empty text (the original's Empty result, which every caller
// reads as 0). More than 32767 fields do not fit the 16-bit count: then LetzterFehler holds
// the overflow text and the result is 0.
int16_t TextFieldGetAnz(std::string_view text, std::string_view sep);
int16_t TextFieldGetAnz(const platform::vb::Variant& text, std::string_view sep);
inline int16_t TextFieldGetAnz(const std::string& text, std::string_view sep) {
  return TextFieldGetAnz(std::string_view(text), sep);
}
inline int16_t TextFieldGetAnz(const char* text, std::string_view sep) {
  return TextFieldGetAnz(std::string_view(text), sep);
}

// The ";" fields of `text`, each followed by `sep`, with `value` and `sep` put in front of
// field n; when there is no field n (n below 0 or past the last field, or an empty text),
// `value` and `sep` come after the last field. The input is always split at ";", whatever
// `sep` is; the result always ends with `sep`.
std::string TextFieldInsert(std::string_view text, int16_t n, std::string_view value,
                            std::string_view sep);

}  // namespace orvo
