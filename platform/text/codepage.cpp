/*
 * Converts between Windows-1252 bytes and UTF-8. Single bytes map through one table for 0x80-0x9F
 * and map to themselves everywhere else. The reverse direction searches that table linearly.
 * Utf8ToCp1252 decodes with NextCodePoint and writes '?' for anything unmapped or invalid.
 * Cp1252ToUtf8 encodes each byte's code point with AppendUtf8.
 */
#include "platform/text/codepage.h"

namespace platform::text {
namespace {

// The code points of 0x80-0x9F in Windows-1252; the rest of the page equals Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t Cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

int CodePointToCp1252(char32_t cp) {
  // Code points below 0x80 and from 0xA0 to 0xFF are their own bytes. Code points from 0x80 to
  // 0x9F, and all above 0xFF, are looked up in the table, which holds the C1 controls for the
  // undefined bytes.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == cp) return 0x80 + i;
  }
  return -1;
}

char32_t NextCodePoint(std::string_view s, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  // Lead byte classes: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx three, 11110xxx four. A stray
  // continuation byte, or a lead of 0xF8 or above, yields U+FFFD.
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // pos + extra must still be an index into s. For "a\xC3" at pos 1 with extra 1, 2 >= 2, so the
  // sequence counts as cut off. Every failure advances a single byte, so decoding resumes at the
  // next byte.
  if (pos + extra >= s.size()) {  // sequence cut off at the end
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits. Example: C3 A4 gives (0x03 << 6) | 0x24 = 0xE4.
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // The band is chosen by the size of the code point. For example, 0xE4 is below 0x800, so it
  // becomes C0|0x03 = C3 followed by 80|0x24 = A4.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Reserves an eighth extra because each byte from 0x80 up grows to two or three bytes.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char b : bytes) AppendUtf8(out, Cp1252ToCodePoint(b));
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    const int b = CodePointToCp1252(NextCodePoint(utf8, pos));
    // -1, meaning the code page has no such character, becomes '?'.
    out += static_cast<char>(b < 0 ? '?' : b);
  }
  return out;
}

}  // namespace platform::text
