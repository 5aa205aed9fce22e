#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/vb/format_date.h"
#include "platform/vb/variant.h"
#include "platform/vb/vb_date.h"

namespace platform::vb {

// VB's Format function under the current culture. The pattern decides how the value is
// read: a pattern with date letters (d, m, y, h, n, s, w, q, c, ttttt) writes a date (a
// number is taken as a date serial, Format(1, "ddd") = "So"); one with "0" or "#" writes a
// number (a date as its serial); one with "&" or "@" fills in text. See FormatNumber,
// FormatDate and FormatText for the pattern rules. The named formats "General Number",
// "Currency", "General Date", "Long Date", "Short Date" and "Long Time" are understood; an
// empty pattern writes the value as CStr does.
std::string Format(double value, std::string_view pattern);
std::string Format(VbDate value, std::string_view pattern);
// A text that reads as a number (under the culture) formats as that number, one that reads
// as a date as that date; any other text comes back unchanged unless the pattern is a text
// pattern.
std::string Format(std::string_view text, std::string_view pattern);
std::string Format(const std::string& text, std::string_view pattern);
template <std::size_t N>
std::string Format(const char (&text)[N], std::string_view pattern) {
  return Format(std::string_view(text), pattern);
}
// By the Variant's subtype as above; Empty and Null give "", a Single counts 7 significant
// digits, a Boolean is -1 or 0.
std::string Format(const Variant& value, std::string_view pattern);

// The currency text of the culture: two decimals, grouped, with the symbol ("1,00 €").
std::string CurrencyText(double value);

}  // namespace platform::vb
