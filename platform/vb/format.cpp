/*
 * Implements VB's Format by the value's type and the pattern. Numbers go through FormatReal, which
 * tries the culture's named formats first; failing those, Classify decides whether the pattern
 * writes a date, text or number and hands over to FormatDate, FormatText or FormatNumber. Dates
 * either fill a text pattern with their general date text or pass on as their serial; texts are
 * parsed as a date or number first; Variants dispatch by subtype to these overloads. Every path
 * reads CurrentCulture.
 */
#include "platform/vb/format.h"

#include <cctype>

#include "platform/vb/convert.h"
#include "platform/vb/culture.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format_named.h"
#include "platform/vb/format_number.h"
#include "platform/vb/format_sections.h"
#include "platform/vb/format_text.h"
#include "platform/vb/number_text.h"

namespace platform::vb {
namespace {

enum class PatternKind { kNumber, kDate, kText };

// What a pattern writes: a date pattern wins over "0" and "#" (which are literal in
// "hh:00:00"), digits over text placeholders and the text flags "!", "<" and ">".
PatternKind Classify(std::string_view pattern) {
  // t_run counts consecutive t's, so only the fifth of "ttttt" marks a date. Escaped and quoted
  // characters are skipped, so letters in literals do not count. "hh:00:00" returns kDate at its
  // first h, before the zeros are seen; "@@" is text, while "0@" is a number because digits win.
  bool digits = false;
  bool text = false;
  int t_run = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
    t_run = ch == 't' ? t_run + 1 : 0;
    if (ch == '\\') {
      ++i;
    } else if (ch == '"') {
      const size_t end = pattern.find('"', i + 1);
      // An unclosed quote makes the rest of the pattern literal.
      i = end == std::string_view::npos ? pattern.size() : end;
    } else if (ch == 'd' || ch == 'm' || ch == 'y' || ch == 'h' || ch == 'n' || ch == 's' ||
               ch == 'w' || ch == 'q' || ch == 'c' || t_run == 5 ||
               (ch == 'a' && pattern.substr(i + 1, 2) == "/p") ||
               (ch == 'a' && pattern.substr(i + 1, 2) == "/P")) {
      return PatternKind::kDate;
    } else if (ch == '0' || ch == '#') {
      digits = true;
    } else if (ch == '&' || ch == '@' || ch == '!' || ch == '<' || ch == '>') {
      text = true;
    }
  }
  return text && !digits ? PatternKind::kText : PatternKind::kNumber;
}

// A date pattern writes one section: a ";" in it is not understood.
std::string FormatDateSection(VbDate date, std::string_view pattern, const Culture& culture) {
  // A ";" in a date pattern raises error 5.
  if (SplitSections(pattern).size() > 1) Raise(kErrInvalidCall);
  return FormatDate(date, pattern, culture);
}

// A number with the count of significant digits its type carries.
std::string FormatReal(double value, int significant_digits, std::string_view pattern) {
  const Culture& culture = CurrentCulture();
  // An empty pattern writes the number with the type's significant digits.
  if (pattern.empty()) return NumberText(value, significant_digits, culture);
  const NamedFormat named = FindNamedFormat(pattern, culture);
  switch (named.kind) {
    case NamedFormat::kGeneralNumber:
      return NumberText(value, significant_digits, culture);
    case NamedFormat::kCurrency:
      return CurrencyText(value);
    case NamedFormat::kNumberPattern:
      return FormatNumber(value, significant_digits, named.pattern, culture);
    case NamedFormat::kDatePattern:
      return FormatDate(VbDate{value}, named.pattern, culture);
    case NamedFormat::kWords:
      // Any nonzero value, negative or fractional, takes the nonzero word.
      return value != 0 ? named.nonzero_text : named.zero_text;
    case NamedFormat::kNone:
      break;
  }
  switch (Classify(pattern)) {
    case PatternKind::kDate:
      return FormatDateSection(VbDate{value}, pattern, culture);
    case PatternKind::kText:
      return FormatText(NumberText(value, significant_digits, culture), pattern);
    case PatternKind::kNumber:
      break;
  }
  return FormatNumber(value, significant_digits, pattern, culture);
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
  // A Double carries 15 significant digits.
  return FormatReal(value, 15, pattern);
}

std::string Format(VbDate value, std::string_view pattern) {
  // With a text pattern the date fills it as its general date text; any other pattern sees the
  // date as its serial, so number patterns write that serial.
  if (pattern.empty()) return GeneralDateText(value);
  if (FindNamedFormat(pattern, CurrentCulture()).kind == NamedFormat::kNone &&
      Classify(pattern) == PatternKind::kText) {
    return FormatText(GeneralDateText(value), pattern);
  }
  return FormatReal(value.serial, 15, pattern);
}

std::string Format(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return std::string(text);
  const NamedFormat::Kind named = FindNamedFormat(pattern, CurrentCulture()).kind;
  const bool date_pattern =
      named == NamedFormat::kDatePattern ||
      (named == NamedFormat::kNone && Classify(pattern) == PatternKind::kDate);
  // A text pattern takes the text as it stands, without parsing.
  if (named == NamedFormat::kNone && Classify(pattern) == PatternKind::kText) {
    return FormatText(text, pattern);
  }
  // A date pattern reads the text as a date first: "15.08.2021" would also pass as a
  // number with group separators.
  VbDate date;
  if (date_pattern && ParseDateText(text, date)) return Format(date, pattern);
  double number = 0;
  // Otherwise a number reading comes before a date reading; text that is neither comes back
  // unchanged.
  if (ParseNumberText(text, CurrentCulture(), number)) return Format(number, pattern);
  if (ParseDateText(text, date)) return Format(date, pattern);
  return std::string(text);
}

std::string Format(const std::string& text, std::string_view pattern) {
  return Format(std::string_view(text), pattern);
}

std::string Format(const Variant& value, std::string_view pattern) {
  switch (value.Type()) {
    case vbEmpty:
      return "";
    case vbNull: {
      // Only a section of its own writes something for Null.
      if (FindNamedFormat(pattern, CurrentCulture()).kind != NamedFormat::kNone) return "";
      // A number Null section is written for the value 0, so its literals and zero placeholders
      // appear; a text section is filled from an empty text.
      const bool text_pattern = Classify(pattern) == PatternKind::kText;
      const std::string_view section = NullSection(pattern, text_pattern);
      if (section.empty()) return "";
      return text_pattern ? FormatText("", section)
                          : FormatNumber(0, 15, section, CurrentCulture());
    }
    case vbBoolean:
      if (pattern.empty()) return CStr(value);
      // True formats as -1, as VB stores it.
      return Format(value.BooleanValue() ? -1.0 : 0.0, pattern);
    case vbByte:
      return Format(static_cast<double>(value.ByteValue()), pattern);
    case vbInteger:
      return Format(static_cast<double>(value.IntegerValue()), pattern);
    case vbLong:
      return Format(static_cast<double>(value.LongValue()), pattern);
    case vbSingle:
      // A Single keeps 7 significant digits, so float digits beyond them are not written.
      return FormatReal(value.SingleValue(), 7, pattern);
    case vbDouble:
      return Format(value.DoubleValue(), pattern);
    case vbCurrency:
      if (pattern.empty()) return CStr(value);
      // The Currency is a fixed-point count of ten-thousandths: a scaled 12345 formats as 1.2345.
      return Format(static_cast<double>(value.CurrencyValue().scaled) / 10000.0, pattern);
    case vbDate:
      return Format(value.DateValue(), pattern);
    case vbString:
      return Format(std::string_view(value.StringValue()), pattern);
  }
  // A subtype without a case falls back to CStr.
  return CStr(value);
}

std::string CurrencyText(double value) {
  const Culture& culture = CurrentCulture();
  // The culture's separators replace "," and "." in the pattern; a trailing symbol gets a blank
  // before it, a leading one none.
  const std::string number = FormatNumber(value, 15, "#,##0.00", culture);
  if (culture.currency_symbol_after) return number + " " + culture.currency_symbol;
  return culture.currency_symbol + number;
}

}  // namespace platform::vb
