/*
 * Converts between bytes and their hexadecimal or three-digit decimal text, between UTF-8 and
 * UTF-16 code units, and reads decimal numbers out of text. Every hexadecimal reader looks
 * characters up in one table built from MBChannel::HexAscToByte, so these readers accept the same
 * digit characters the channel does. The UTF-16 helpers share one decoder and one unit walk, which
 * stop after `max_units` units.
 */
#include "mbuscontrol/interface/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {
namespace {

constexpr char kHTATab[] = "0123456789ABCDEF";

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// 0xA5 gives "A5": high nibble first, then low, in uppercase.
std::string ByteToHexAsc(unsigned char byte) { return {kHTATab[byte >> 4], kHTATab[byte & 0x0F]}; }

// Always three digits with leading zeros: 7 gives "007", 255 gives "255".
std::string ByteToDecAsc(unsigned char byte) {
  return {static_cast<char>('0' + byte / 100), static_cast<char>('0' + byte / 10 % 10),
          static_cast<char>('0' + byte % 10)};
}

std::string PadTextLeft(std::string_view text, std::size_t width, char fill) {
  // Text at least `width` long is cut to its first `width` characters rather than padded: "12345"
  // at width 3 gives "123", while "7" gives "007" with fill '0'.
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), fill) + std::string(text);
}

namespace {

// The value of each character as a digit of a hexadecimal pair (as MBChannel::HexAscToByte
// reads it), or kNoDigit for a character outside "0" to "f".
constexpr unsigned char kNoDigit = 0xFF;

struct HexDigits {
  unsigned char value[256];
};

const HexDigits& TheHexDigits() {
  // Built on the first call only; the initialisation of a function-local static runs once even
  // when threads call at the same time.
  static const HexDigits digits = [] {
    HexDigits built;
    for (int c = 0; c < 256; ++c) {
      const char pair[2] = {static_cast<char>(c), '0'};
      unsigned char byte = 0;
      // The character is tried as the high digit of a pair with '0', so the shifted-down byte is
      // its digit value.
      built.value[c] = MBChannel::HexAscToByte(pair, &byte) ? byte >> 4 : kNoDigit;
    }
    return built;
  }();
  return digits;
}

}  // namespace

int HexAscToByte(char high, char low, unsigned char* byte) {
  const HexDigits& digits = TheHexDigits();
  const unsigned char h = digits.value[static_cast<unsigned char>(high)];
  const unsigned char l = digits.value[static_cast<unsigned char>(low)];
  // Either digit invalid rejects the whole pair, returning 0 and setting the byte to 0; '1','2'
  // gives 0x12 and 1.
  if (h == kNoDigit || l == kNoDigit) {
    *byte = 0;
    return 0;
  }
  *byte = static_cast<unsigned char>(h << 4 | l);
  return 1;
}

namespace {

// The code point of the UTF-8 sequence at utf8[*pos], moving *pos past it. A byte that starts
// no valid sequence counts as the Latin-1 character of that number.
char32_t NextCodePoint(std::string_view utf8, std::size_t* pos) {
  const unsigned char lead = static_cast<unsigned char>(utf8[*pos]);
  // The lead byte gives the count of continuation bytes.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the text, or one with a byte that is not 10xxxxxx, falls back
  // to the lead byte alone, so the next call starts at the following byte.
  if (*pos + extra >= utf8.size()) extra = 0;
  for (int i = 1; i <= extra; ++i) {
    if ((static_cast<unsigned char>(utf8[*pos + i]) & 0xC0) != 0x80) extra = 0;
  }
  // For C3 A9 the mask 1Fh keeps 3 from C3, and 3 << 6 | 29h gives E9h.
  char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) code = (code << 6) | (utf8[*pos + i] & 0x3F);
  *pos += 1 + extra;
  return code;
}

// Hands each UTF-16 code unit of the UTF-8 text to `put`, at most `max_units` of them.
template <typename Put>
void ForEachUtf16Unit(std::string_view utf8, std::size_t max_units, Put put) {
  std::size_t pos = 0;
  std::size_t units = 0;
  while (pos < utf8.size() && units < max_units) {
    const char32_t code = NextCodePoint(utf8, &pos);
    // U+1F600 gives v = F600h, so D800h + 3Dh = D83Dh and DC00h + 200h = DE00h.
    if (code > 0xFFFF) {  // a surrogate pair: two code units
      const char32_t v = code - 0x10000;
      put(static_cast<char16_t>(0xD800 + (v >> 10)));
      ++units;
      // With one unit of room left, only the high surrogate is written.
      if (units < max_units) {
        put(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        ++units;
      }
    } else {
      put(static_cast<char16_t>(code));
      ++units;
    }
  }
}

}  // namespace

std::u16string Utf16Units(std::string_view utf8, std::size_t max_units) {
  std::u16string out;
  ForEachUtf16Unit(utf8, max_units, [&out](char16_t unit) { out.push_back(unit); });
  return out;
}

std::string LowBytes(std::string_view utf8, std::size_t max_units) {
  std::string out;
  out.reserve(std::min(utf8.size(), max_units));
  // Each unit keeps only its low byte: U+00E9 becomes the byte E9h, and each surrogate gives its
  // own low byte.
  ForEachUtf16Unit(utf8, max_units,
                   [&out](char16_t unit) { out.push_back(static_cast<char>(unit & 0xFF)); });
  return out;
}

std::string_view LowBytesView(std::string_view utf8, std::size_t max_units, std::string* storage) {
  // All-ASCII text has one unit per byte, so its first `max_units` bytes already equal LowBytes
  // and are returned as a view into `utf8` without copying.
  const std::string_view head = utf8.substr(0, max_units);
  // Eight bytes at a time: any byte of 80h or above makes the text more than ASCII.
  std::size_t i = 0;
  uint64_t high_bits = 0;
  for (; i + 8 <= head.size(); i += 8) {
    uint64_t word = 0;
    // memcpy reads the eight bytes without needing an aligned address.
    std::memcpy(&word, head.data() + i, sizeof word);
    high_bits |= word & 0x8080808080808080ull;
  }
  for (; i < head.size(); ++i) high_bits |= static_cast<unsigned char>(head[i]) & 0x80;
  // Otherwise the result lives in `*storage`, and the returned view depends on it staying
  // unchanged.
  if (high_bits == 0) return head;
  *storage = LowBytes(utf8, max_units);
  return *storage;
}

void ReadHexBytesInto(std::string_view text, std::vector<unsigned char>* bytes) {
  // The reading of ReadHexBytes without the pairs kept: a zero character has no digit value,
  // so it is only looked at when a pair is refused.
  const HexDigits& digits = TheHexDigits();
  // Sized for every pair up front and shrunk to the pairs kept, so the loop writes without
  // reallocating.
  bytes->resize(text.size() / 2);
  unsigned char* out = bytes->data();
  std::size_t count = 0;
  // A refused pair is skipped as a whole, so "12 4" keeps only 12h and later pairs keep their
  // alignment; an odd last character is never read.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const unsigned char h = digits.value[static_cast<unsigned char>(text[i])];
    const unsigned char l = digits.value[static_cast<unsigned char>(text[i + 1])];
    if (h != kNoDigit && l != kNoDigit) {
      out[count++] = static_cast<unsigned char>(h << 4 | l);
    } else if (text[i] == '\0' || text[i + 1] == '\0') {
      break;
    }
  }
  bytes->resize(count);
}

std::vector<unsigned char> ReadHexBytes(std::string_view text, std::vector<std::string>* accepted) {
  std::vector<unsigned char> bytes;
  if (accepted == nullptr) {
    ReadHexBytesInto(text, &bytes);
    return bytes;
  }
  const HexDigits& digits = TheHexDigits();
  bytes.reserve(text.size() / 2 + 1);
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; i += 2) {
    // An odd last character is paired with '\0', which fails the lookup and ends the loop.
    const char low = i + 1 < text.size() ? text[i + 1] : '\0';
    const unsigned char h = digits.value[static_cast<unsigned char>(text[i])];
    const unsigned char l = digits.value[static_cast<unsigned char>(low)];
    if (h != kNoDigit && l != kNoDigit) {
      bytes.push_back(static_cast<unsigned char>(h << 4 | l));
      if (accepted != nullptr) accepted->emplace_back(text.substr(i, 2));
    }
    if (low == '\0') break;
  }
  return bytes;
}

std::vector<unsigned char> ReadDecBytes(std::string_view text, std::vector<std::string>* accepted) {
  std::vector<unsigned char> bytes;
  // Characters are not checked as digits, values wrap modulo 256 ("300" gives 44), and one or two
  // trailing characters are ignored.
  for (std::size_t i = 0; i + 2 < text.size(); i += 3) {
    const int value = 100 * (text[i] - '0') + 10 * (text[i + 1] - '0') + (text[i + 2] - '0');
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    if (accepted != nullptr) accepted->emplace_back(text.substr(i, 3));
  }
  return bytes;
}

double ReadDecimalNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  // The sign is handled here and left out of the from_chars range.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Text with no digits, such as "-." or "abc", reads as 0.
  if (digits == 0) return 0.0;
  std::size_t end = i;
  // An exponent counts only when digits follow it: "12e" and "1e+" read as 12 and 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      end = j;
    }
  }
  double value = 0.0;
  const auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, value);
  (void)ptr;
  // from_chars leaves `value` unchanged when the result is out of range, so "1e-400" is set to 0
  // and "1e400" to HUGE_VAL (negated for "-1e400").
  if (error == std::errc::result_out_of_range) {
    const std::size_t e = text.find_first_of("eE", start);
    const bool tiny = e < end && text.substr(e + 1, 1) == "-";
    value = tiny ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

// Bytes {0Ah, FFh} give "0AFF" in hexadecimal and "010255" in decimal.
std::string ByteDigits(const unsigned char* bytes, std::size_t count, bool decimal) {
  // The digits of ByteToDecAsc and ByteToHexAsc, written in place.
  std::string text((decimal ? 3 : 2) * count, '0');
  char* out = text.data();
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char byte = bytes[i];
    if (decimal) {
      *out++ = static_cast<char>('0' + byte / 100);
      *out++ = static_cast<char>('0' + byte / 10 % 10);
      *out++ = static_cast<char>('0' + byte % 10);
    } else {
      *out++ = kHTATab[byte >> 4];
      *out++ = kHTATab[byte & 0x0F];
    }
  }
  return text;
}

std::string BytesToHexAsc(const unsigned char* bytes, std::size_t count) {
  return ByteDigits(bytes, count, false);
}

}  // namespace mbus
