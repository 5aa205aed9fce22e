#pragma once

#include <string>
#include <string_view>

#include "platform/vb/culture.h"

namespace platform::vb {

// Writes a number with a VB number pattern: "0" shows a digit or 0, "#" a digit or nothing
// (0 with "#" gives ""), the first "." is the decimal separator of the culture and stays
// even without decimals ("0.###" writes 5 as "5,"), a "," in the integer part groups
// thousands with the culture's separator, "\x" and "..." are literal, and every other
// character is written as it stands ("  00"). The value is first taken to
// `significant_digits` digits (15 for a Double, 7 for a Single) and then rounded half away
// from zero to the pattern's decimals (0.5 with "0" gives "1"). A negative value starts
// with "-" unless it rounds to zero.
// A "%" multiplies the value by 100 and stands where written ("0.0%": 0.256 gives "25,6%").
// "E-" or "E+" (also "e-", "e+") writes scientific notation: the mantissa keeps one digit per
// integer placeholder, the "0"s after the mark give the exponent's least digits, and "E+"
// also writes "+" before a positive exponent ("0.00E+00": 1234.5 gives "1,23E+03").
// Sections separated by ";" write positive values (and zero); negative values, without the
// automatic "-"; zero; the fourth is for Null. An empty section writes with the first. More
// than four sections raise error 5. No digit comes from the process locale.
std::string FormatNumber(double value, int significant_digits, std::string_view pattern,
                         const Culture& culture);

}  // namespace platform::vb
