#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bits of the device flags, switching outputs and status words, and their binary texts. Bit 0
// is the least significant bit. A bit number outside the value's range raises error 6
// (overflow) and leaves the value as it was. Bit 31 of a 32-bit value is its sign bit and is
// handled through the sign, so no operation leaves the signed range.
namespace orvo {

// value := value or 2^bit; bits 0 to 7.
void ByteSetBit(uint8_t& value, uint8_t bit);
// value := value and not 2^bit; bits 0 to 7.
void ByteClearBit(uint8_t& value, uint8_t bit);

// True when the bit is set; bits 0 to 31 (bit 31: value < 0).
bool LongBitTest(int32_t value, uint8_t bit);
// value := value or 2^bit; bits 0 to 31.
void LongSetBit(int32_t& value, uint8_t bit);
// value := value and not 2^bit; bits 0 to 31.
void LongClearBit(int32_t& value, uint8_t bit);

// The low 16 bits of `value` as "0"/"1" digits, most significant first. Without `allDigits`
// the leading zeros go ("101"; "0" for no bit set). `grouped` writes the first four groups of
// four digits each followed by a blank ("0000 0000 0000 0101 "); groups past the end of a
// shortened text are empty, so their blanks follow each other.
std::string IntegerAlsBinaerText(int32_t value, bool allDigits, bool grouped);

// The 32 bits of `value` as "0"/"1" digits. With an empty separator: 32 digits, bit 31
// first, whatever `msbFirst` says. Otherwise each digit followed by the separator, bit 31
// first when `msbFirst`, else bit 0 first.
std::string LongAlsBinaerText(int32_t value, std::string_view separator, bool msbFirst);

}  // namespace orvo
