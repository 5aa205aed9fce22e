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
// FormatDate and FormatText for the pattern rules. The named formats are understood as VB
// writes them under the culture: "General Number", "Currency", "Fixed" (1234,50), "Standard"
// (1.234,50), "Percent" (50,00%), "Scientific" (1,23E+03), "Yes/No", "True/False" and
// "On/Off" (Ja/Nein, Wahr/Falsch, Ein/Aus: 0 or not), "General Date", "Long Date",
// "Medium Date" (15-Aug-21), "Short Date", "Long Time", "Medium Time" (12-hour clock with
// the culture's half-day designator) and "Short Time" (17:22). An empty pattern writes the
// value as CStr does. A pattern that cannot be written (a date pattern with sections, more
// than four number or two text sections) raises error 5.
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
// By the Variant's subtype as above; Empty gives "", Null "" unless the pattern has a
// section for it (the fourth of a number pattern, the second of a text pattern), a Single
// counts 7 significant digits, a Boolean is -1 or 0.
std::string Format(const Variant& value, std::string_view pattern);

// The currency text of the culture: two decimals, grouped, with the symbol ("1,00 €").
std::string CurrencyText(double value);

}  // namespace platform::vb
