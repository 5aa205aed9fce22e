/*
 * Converts between UTF-8 and UTF-16 one code point at a time, using NextCodePoint and AppendUtf8
 * for the UTF-8 side and splitting or joining surrogate pairs by hand.
 */
#include "platform/db/odbc_wide_text.h"

#include "platform/text/codepage.h"

namespace platform::db {

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string wide;
  wide.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = text::NextCodePoint(utf8, pos);
    // Above U+FFFF, 0x10000 is subtracted and the 20 bits split: U+1F600 gives 0xF600, so 0xD83D
    // then 0xDE00.
    if (c > 0xFFFF) {
      c -= 0x10000;
      wide += static_cast<char16_t>(0xD800 + (c >> 10));
      wide += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      wide += static_cast<char16_t>(c);
    }
  }
  return wide;
}

std::string FromUtf16(const char16_t* text, size_t length) {
  std::string utf8;
  utf8.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char32_t c = text[i];
    // A high surrogate joins the next unit only when that unit is a low surrogate; any other
    // surrogate, a high one at the end included, becomes U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    text::AppendUtf8(utf8, c);
  }
  return utf8;
}

std::string FromUtf16(std::u16string_view text) { return FromUtf16(text.data(), text.size()); }

}  // namespace platform::db
