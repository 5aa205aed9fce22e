#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/variant.h"

// Conversions of Modbus register contents: 32-bit values that hold the bit pattern of an IEEE 754
// single (for some inputs with their two 16-bit words exchanged), and hexadecimal digit texts.
// Pure functions: no state, no log. Hex digit texts are upper case without prefix, without
// leading zeros, and a negative Long gives the eight digits of its two's complement.
namespace orvo {

// Fills `bytes` (lower bound 0, old contents dropped) from the digit pairs of `text`: n = half
// the text's length rounded half to even, raised by one when odd; the array gets elements 0 to n
// and pair k (from 0) goes into element k, the rest stay 0. "40A00000" gives 64, 160, 0, 0, 0.
// A pair that is not hexadecimal raises error 13 (type mismatch), and so does a pair position
// past the end of the text, which texts of 4k + 2 digits reach ("AB").
void HexTextInBytes(std::vector<uint8_t>& bytes, const std::string& text);

// The hex digits of the leading number of the value's text (0 when there is none), rounded half
// to even to a Long, left-filled with "0" to exactly `length` characters (cut on the left when
// longer); "" when length is not above 0. A leading number outside the Long range raises
// error 6 (overflow).
std::string HexMitNullen(const platform::vb::Variant& value, int32_t length);

// The eight hex digits of the value with leading zeros: 10 gives "0000000A", -1 "FFFFFFFF".
std::string LongAlsHexText(int32_t value);

// The single whose bytes, most significant first, are bytes[start] to bytes[start + 3]. A NaN or
// an infinity (exponent bits all set) gives 0; every finite value is returned as it is. `hexOut`
// receives the hex digits of bytes[start + 3], [start + 2], [start + 1] and [start], each
// without leading zero, joined in that order. When the array has no four bytes from `start`
// the result is 0 and hexOut is left as it was; nothing here raises.
float Float32AusBytes(const std::vector<uint8_t>& bytes, int32_t start, std::string& hexOut);

// The value's 32 bits read as a single through Float32AusBytes (so NaN and infinities give 0);
// with `swapWords` the low 16 bits are taken as the high word and the high 16 bits as the low
// word first (00003F80 swapped reads 3F800000, that is 1).
float Float32AusLong(int32_t value, bool swapWords);

}  // namespace orvo
