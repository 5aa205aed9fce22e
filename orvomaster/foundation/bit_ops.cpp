/*
 * Sets, clears and tests single bits of bytes and 32-bit values, and writes their binary texts
 * from LongBitTest. Every operation checks the bit number first through CheckBit, whose overflow
 * error comes before the value is touched. Bit 31 is reached through the sign and the INT32_MIN
 * and INT32_MAX masks, never by shifting into it.
 */
#include "orvomaster/foundation/bit_ops.h"

#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

constexpr int32_t kSignBit = INT32_MIN;  // 0x80000000 as a signed value

void CheckBit(uint8_t bit, uint8_t highest) {
  if (bit > highest) vb::Raise(vb::kErrOverflow);
}

// 2^bit for bits 0 to 30.
int32_t LowMask(uint8_t bit) { return int32_t{1} << bit; }

}  // namespace

void ByteSetBit(uint8_t& value, uint8_t bit) {
  CheckBit(bit, 7);
  value = static_cast<uint8_t>(value | (1u << bit));
}

void ByteClearBit(uint8_t& value, uint8_t bit) {
  CheckBit(bit, 7);
  value = static_cast<uint8_t>(value & ~(1u << bit));
}

bool LongBitTest(int32_t value, uint8_t bit) {
  CheckBit(bit, 31);
  if (bit == 31) return value < 0;
  return (value & LowMask(bit)) != 0;
}

void LongSetBit(int32_t& value, uint8_t bit) {
  CheckBit(bit, 31);
  value |= bit == 31 ? kSignBit : LowMask(bit);
}

void LongClearBit(int32_t& value, uint8_t bit) {
  CheckBit(bit, 31);
  // INT32_MAX has every bit but the sign set, so -1 becomes 2147483647.
  value &= bit == 31 ? INT32_MAX : ~LowMask(bit);
}

std::string IntegerAlsBinaerText(int32_t value, bool allDigits, bool grouped) {
  std::string digits(16, '0');
  for (uint8_t i = 0; i < 16; ++i) {
    // Only bits 0 to 15 are read, bit 0 into the last place: 5 gives digits ending in 0101.
    if (LongBitTest(value, i)) digits[15 - i] = '1';
  }
  if (!allDigits) {
    const size_t first_one = digits.find('1');
    digits = first_one == std::string::npos ? "0" : digits.substr(first_one);
  }
  if (!grouped) return digits;
  std::string result;
  // Steps over the 16 places, not the text's length: "101" gives "101 " and then three lone
  // blanks.
  for (size_t start = 0; start < 16; start += 4) {
    if (start < digits.size()) result += digits.substr(start, 4);
    result += ' ';
  }
  return result;
}

std::string LongAlsBinaerText(int32_t value, std::string_view separator, bool msbFirst) {
  std::string result;
  if (separator.empty()) {
    for (int bit = 31; bit >= 0; --bit) {
      result += LongBitTest(value, static_cast<uint8_t>(bit)) ? '1' : '0';
    }
    return result;
  }
  for (int i = 0; i < 32; ++i) {
    const int bit = msbFirst ? 31 - i : i;
    result += LongBitTest(value, static_cast<uint8_t>(bit)) ? '1' : '0';
    result.append(separator);
  }
  return result;
}

}  // namespace orvo
