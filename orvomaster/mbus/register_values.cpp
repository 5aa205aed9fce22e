/*
 * Turns Modbus register contents into hex texts and singles. Float32AusLong writes the value as
 * eight hex digits with LongAlsHexText, swaps the two four-digit words when asked, and rebuilds
 * the bytes with HexTextInBytes. Float32AusBytes then reads those bytes as a single.
 */
#include "orvomaster/mbus/register_values.h"

#include <bit>

#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

void HexTextInBytes(std::vector<uint8_t>& bytes, const std::string& text) {
  // For "40A00000", 8 / 2 = 4, which is even, so n is 4 and there are five elements. For "ABC",
  // 1.5 rounds to 2. For "AB", n is 1, raised to 2, so the second pair lies past the end.
  auto n = static_cast<int32_t>(vb::Round(static_cast<double>(text.size()) / 2.0));
  if (n % 2 != 0) ++n;
  bytes.assign(static_cast<size_t>(n) + 1, 0);
  size_t element = 0;
  for (int32_t p = 1; p <= 2 * n - 1; p += 2) {
    // A position past the end gives "&h" alone, which is no number: type mismatch.
    bytes[element++] = vb::CByte(vb::Variant("&h" + vb::Mid(text, p, 2)));
  }
}

std::string HexMitNullen(const vb::Variant& value, int32_t length) {
  if (length <= 0) return "";
  const int32_t number = vb::CLng(vb::Variant(vb::Val(vb::CStr(value))));
  // Hex of a negative Long has eight digits, so −1 at length 10 gives "00FFFFFFFF".
  return vb::Right(std::string(72, '0') + vb::Hex(vb::Variant::Long(number)), length);
}

std::string LongAlsHexText(int32_t value) {
  return vb::Right("00000000" + vb::Hex(vb::Variant::Long(value)), 8);
}

float Float32AusBytes(const std::vector<uint8_t>& bytes, int32_t start, std::string& hexOut) {
  if (start < 0 || static_cast<int64_t>(bytes.size()) - 1 < static_cast<int64_t>(start) + 3) {
    return 0;
  }
  uint32_t pattern = 0;
  std::string hex;
  // Going from start + 3 down to start, each byte enters at the top while the others shift down.
  // bytes[start] ends as the most significant byte, and the hex text is built in that reverse
  // order.
  for (int32_t i = start + 3; i >= start; --i) {
    const uint8_t b = bytes[static_cast<size_t>(i)];
    pattern = (pattern >> 8) | (static_cast<uint32_t>(b) << 24);
    hex += vb::Hex(vb::Variant::Byte(b));
  }
  hexOut = hex;
  // Exponent bits all set: an infinity or a NaN, which no register reading means.
  constexpr uint32_t kExponentBits = 0x7F800000u;
  if ((pattern & kExponentBits) == kExponentBits) return 0;
  return std::bit_cast<float>(pattern);
}

float Float32AusLong(int32_t value, bool swapWords) {
  std::string digits = LongAlsHexText(value);
  if (swapWords) digits = digits.substr(4, 4) + digits.substr(0, 4);
  std::vector<uint8_t> bytes;
  HexTextInBytes(bytes, digits);
  std::string unused;
  return Float32AusBytes(bytes, 0, unused);
}

}  // namespace orvo
