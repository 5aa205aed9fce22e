#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// Windows-1252 <-> UTF-8. Files and device answers the program exchanges are 8-bit text
// in the Windows code page; inside the program text is UTF-8.

// Every byte maps to one character; the five bytes 1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 controls of the same number, as Windows maps them.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters outside Windows-1252, and bytes that are not valid UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view utf8);

// The 1252 byte of one Unicode code point, or -1 when the code page has none.
int CodePointToCp1252(char32_t code_point);

// The Unicode code point of one 1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

// Decodes the UTF-8 sequence at text[pos], advancing pos; an invalid byte yields
// U+FFFD and advances by one. Shared by the 1-based VB string functions.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace platform::text
