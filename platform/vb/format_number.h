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
std::string FormatNumber(double value, int significant_digits, std::string_view pattern,
                         const Culture& culture);

// Fills a text into a pattern of "&" (a character or nothing) and "@" (a character or a
// blank) placeholders, from the right as VB does; characters beyond the placeholders are
// written before the first one, so "&&&" leaves a longer text whole.
std::string FormatText(std::string_view text, std::string_view pattern);

}  // namespace platform::vb
