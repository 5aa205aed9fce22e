// The text forms every text-producing member of the control uses: bytes as hexadecimal or
// decimal digits, left padding, and the readers of byte texts that containers pass in.
//
// Texts arrive as UTF-8. Where a member needs 8-bit text it takes, for every character, the low
// byte of its UTF-16 code unit(s) (LowBytes): Latin-1 up to U+00FF stays as it is, "€" U+20AC
// gives ACh. Result texts are built from ASCII and the engine's UTF-8 texts.
#ifndef MBUSCONTROL_INTERFACE_TEXT_HELPERS_H_
#define MBUSCONTROL_INTERFACE_TEXT_HELPERS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mbus {

// Two upper-case hexadecimal digits.
std::string ByteToHexAsc(unsigned char byte);
// Three decimal digits with leading zeros, "000" to "255".
std::string ByteToDecAsc(unsigned char byte);
// `text` right-aligned in a field of `width` characters filled with `fill` on the left; a
// longer text is cut to its first `width` characters.
std::string PadTextLeft(std::string_view text, std::size_t width, char fill);
// 1 and *byte = 16 x high + low when both characters lie between "0" and "f" (48 to 102);
// else 0 and *byte = 0. "A"/"a" to "E"/"e" are 10 to 14, every other character of the range
// (":" to "@", "F" to "`", "f") is 15.
int HexAscToByte(char high, char low, unsigned char* byte);

// The UTF-16 code units of the UTF-8 text, at most `max_units` of them.
std::u16string Utf16Units(std::string_view utf8, std::size_t max_units = 65536);
// The low byte of each UTF-16 code unit of the UTF-8 text, at most `max_units` of them.
std::string LowBytes(std::string_view utf8, std::size_t max_units = 65536);

// LowBytes(utf8, max_units) without a copy where it can: a text whose first max_units bytes are
// plain ASCII is its own LowBytes (those bytes); any other text is converted into *storage,
// which the result then views.
std::string_view LowBytesView(std::string_view utf8, std::size_t max_units, std::string* storage);

// Bytes of a hexadecimal text (8-bit): pairs of characters; a pair outside "0" to "f" gives no
// byte and is skipped; a zero character ends the text after its pair. With `accepted` given,
// the pair of each byte is added to it as written.
std::vector<unsigned char> ReadHexBytes(std::string_view text,
                                        std::vector<std::string>* accepted = nullptr);
// *bytes = ReadHexBytes(text), in the room *bytes already has (a caller may keep it from call
// to call).
void ReadHexBytesInto(std::string_view text, std::vector<unsigned char>* bytes);
// Bytes of a decimal text (8-bit): groups of three characters give (100 d1 + 10 d2 + d3) mod
// 256 with d = character - "0", unchecked ("300" gives 44); a trailing short group gives none.
// With `accepted` given, the group of each byte is added to it as written.
std::vector<unsigned char> ReadDecBytes(std::string_view text,
                                        std::vector<std::string>* accepted = nullptr);

// The decimal number at the start of `text` as C's strtod reads it, whatever the process
// locale: leading white space, a sign, digits with "." as decimal point, an exponent; reading
// stops at the first character that does not fit; 0 when there is no number.
double ReadDecimalNumber(std::string_view text);

// Every byte as three decimal digits or two hexadecimal digits, without separators.
std::string ByteDigits(const unsigned char* bytes, std::size_t count, bool decimal);
// All bytes as hexadecimal digits without separators.
std::string BytesToHexAsc(const unsigned char* bytes, std::size_t count);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_TEXT_HELPERS_H_
