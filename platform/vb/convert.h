#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/variant.h"
#include "platform/vb/vb_date.h"

namespace platform::vb {

// VB's conversion functions under the current culture (German by default). Each takes a
// Variant, so a number, a string literal or a Variant read from a database may be passed.
// Null raises error 94, a value that does not convert error 13, one outside the target's
// range error 6. Empty converts as 0, "" or False.

// Text of a value: numbers with at most 15 significant digits (7 for a Single) and the
// culture's decimal separator ("0,3" for 0.1 + 0.2, "1E+16"), Currency with up to four
// decimals, Boolean as the culture's true/false text, a Date as its general date text.
std::string CStr(const Variant& v);

// Whole numbers round half to even (CLng(0.5) = 0, CLng(1.5) = 2) and check their range.
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
uint8_t CByte(const Variant& v);

float CSng(const Variant& v);
// Strings read with the culture's separators: CDbl("2,75") = 2.75, CDbl("1.234,5") = 1234.5.
double CDbl(const Variant& v);

// Numbers are True when not 0; strings may be numeric or "True"/"False" (in English or
// the culture's words, any letter case).
bool CBool(const Variant& v);

// Numbers are date serials; strings are read as dates under the culture.
VbDate CDate(const Variant& v);

// The number at the start of a text, read without regard to the culture: blanks, tabs and
// line feeds anywhere are skipped, "." is the decimal point, "E"/"D" start an exponent,
// "&H"/"&O" hexadecimal and octal; reading stops at the first other character.
// Val("3.25 kWh") = 3.25, Val("1,5") = 1, Val("") = 0.
double Val(std::string_view text);

// True for numbers, Booleans, Empty and numeric strings; False for Null, dates and other
// strings.
bool IsNumeric(const Variant& v);
// True for a Date and for a string that reads as a date.
bool IsDate(const Variant& v);
bool IsEmpty(const Variant& v);
bool IsNull(const Variant& v);

}  // namespace platform::vb
