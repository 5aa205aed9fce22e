#pragma once

#include <string>
#include <string_view>

#include "platform/vb/culture.h"

namespace platform::vb {

// Reads a whole text as a number the way CDbl and IsNumeric do: blanks around it, a
// leading sign, digits with the culture's group separator anywhere after the first digit
// ("1.2.3" is 123 under German settings), the culture's decimal separator, an exponent
// ("E" or "D", optionally signed), or "&H"/"&O" with hex or octal digits. False when the
// text is empty, is not such a number or lies outside the range of a Double.
bool ParseNumberText(std::string_view text, const Culture& culture, double& out);

// The value of "&H"/"&O" digits as VB reads them: up to 16 bits as a signed Integer
// ("&HFFFF" is -1), up to 32 bits as a signed Long; more raises error 6. `base` is 16 or 8.
double RadixDigitsValue(std::string_view digits, int base);

// VB's text of a number: at most `significant_digits` digits (15 for a Double, 7 for a
// Single), no trailing zeros, the culture's decimal separator, and the exponent form from
// 1E+15 up and below 0.0001 ("1E-05"), as CStr and Print write numbers.
std::string NumberText(double value, int significant_digits, const Culture& culture);

}  // namespace platform::vb
