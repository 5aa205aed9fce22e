/*
 * Converts Variants to VB's scalar types and to text by VB's rules. Whole-number targets round
 * half to even and check their range, and strings are read through the culture's number and date
 * parsers. Null raises the invalid-use-of-Null error wherever a value is needed, and True counts
 * as -1. CDbl is where most conversions end for the types they do not handle themselves. Val
 * stands apart: it reads a leading number without the culture, ignoring blanks, in decimal or in
 * &H and &O notation, and gives 0 when nothing can be read.
 */
#include "platform/vb/convert.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/vb/culture.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format_date.h"
#include "platform/vb/number_text.h"
#include "platform/vb/strings.h"

namespace platform::vb {
namespace {

// The earliest and the last moment VB's Date holds: 01.01.100 and 31.12.9999 23:59:59.
constexpr double kMinDateSerial = -657434.0;
constexpr double kMaxDateSerial = 2958465.99999;

[[noreturn]] void RaiseNull() { Raise(kErrInvalidUseOfNull); }

// Rounds half to even (the default rounding mode of the floating-point unit) and checks
// the range of the target.
int64_t RoundedWhole(const Variant& v, int64_t min, int64_t max) {
  int64_t whole = 0;
  switch (v.Type()) {
    case vbByte:
      whole = v.ByteValue();
      break;
    case vbInteger:
      whole = v.IntegerValue();
      break;
    case vbLong:
      whole = v.LongValue();
      break;
    // Currency holds ten-thousandths. Division truncates toward zero, and the doubled remainder
    // decides the tie. 25000 (2.5) stays 2, 35000 becomes 4, and -35000 becomes -4.
    case vbCurrency: {
      const int64_t scaled = v.CurrencyValue().scaled;
      whole = scaled / 10000;
      const int64_t twice_rest = 2 * std::llabs(scaled % 10000);
      if (twice_rest > 10000 || (twice_rest == 10000 && whole % 2 != 0)) {
        whole += scaled < 0 ? -1 : 1;
      }
      break;
    }
    default: {
      // Strings that cannot be read raise a type mismatch inside CDbl. The negated range test also
      // sends NaN to the overflow.
      const double rounded = std::nearbyint(CDbl(v));
      if (!(rounded >= static_cast<double>(min) && rounded <= static_cast<double>(max))) {
        Raise(kErrOverflow);
      }
      return static_cast<int64_t>(rounded);
    }
  }
  // The exact paths still need the target's range, for example CByte of Integer -1 raises
  // overflow.
  if (whole < min || whole > max) Raise(kErrOverflow);
  return whole;
}

std::string CurrencyValueText(Currency money) {
  const int64_t whole = money.scaled / 10000;
  int64_t fraction = std::llabs(money.scaled % 10000);
  // Truncation drops the sign of a whole part of 0, so -5000 (-0.5) gets its "-" here.
  std::string text = (money.scaled < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
  if (fraction != 0) {
    // Adding 10000 pads the fraction to four digits: 50 becomes "0050", then "005" once trailing
    // zeros are dropped.
    std::string digits = std::to_string(10000 + fraction).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += CurrentCulture().decimal_separator + digits;
  }
  return text;
}

bool IsValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
// The cast keeps a negative char from reaching isxdigit.
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// The characters from `pos` on for which `accepts` holds; advances pos past them.
std::string_view TakeWhile(std::string_view chars, size_t& pos, bool (*accepts)(char)) {
  const size_t start = pos;
  while (pos < chars.size() && accepts(chars[pos])) ++pos;
  return chars.substr(start, pos - start);
}

// Val of "&H..." or "&O..."; any other "&" text is 0.
double ValRadix(std::string_view chars) {
  // Digits start after "&H" or "&O"; Val calls this only with at least two characters. A text such
  // as "&Z1" leaves base 0 and no digits, which gives 0.
  size_t pos = 2;
  std::string_view digits;
  int base = 0;
  if (chars[1] == 'H' || chars[1] == 'h') {
    digits = TakeWhile(chars, pos, IsHexDigit);
    base = 16;
  } else if (chars[1] == 'O' || chars[1] == 'o') {
    digits = TakeWhile(chars, pos, IsOctalDigit);
    base = 8;
  }
  return digits.empty() ? 0.0 : RadixDigitsValue(digits, base);
}

// Val of a sign, digits, "." and digits, and an exponent; what follows is ignored.
double ValDecimal(std::string_view chars) {
  size_t pos = 0;
  std::string plain;  // "-12.50e3" for from_chars
  if (pos < chars.size() && (chars[pos] == '+' || chars[pos] == '-')) {
    if (chars[pos] == '-') plain += '-';
    ++pos;
  }
  const std::string_view whole = TakeWhile(chars, pos, IsDecimalDigit);
  std::string_view fraction;
  if (pos < chars.size() && chars[pos] == '.') {
    ++pos;
    fraction = TakeWhile(chars, pos, IsDecimalDigit);
  }
  if (whole.empty() && fraction.empty()) return 0;
  // A missing whole part becomes "0", so ".5" is built as "0.50", and "12." as "12.0".
  plain += std::string(whole.empty() ? "0" : whole) + "." + std::string(fraction) + "0";

  bool negative_exponent = false;
  // D is accepted as well as E, so "1D3" reads as 1000. A marker without digits is ignored: "1e"
  // and "1e+" read as 1.
  if (pos < chars.size() && std::string_view("EeDd").find(chars[pos]) != std::string_view::npos) {
    ++pos;
    std::string sign;
    if (pos < chars.size() && (chars[pos] == '+' || chars[pos] == '-')) sign = chars[pos++];
    const std::string_view exponent = TakeWhile(chars, pos, IsDecimalDigit);
    if (!exponent.empty()) {
      plain += "e" + sign + std::string(exponent);
      negative_exponent = sign == "-";
    }
  }
  double value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Treated as too large only when the whole part has a nonzero digit and the exponent is not
  // negative, so "1e400" overflows and "1e-400" reads as 0.
  if (result.ec == std::errc::result_out_of_range) {
    // Too small reads as 0; too large overflows.
    const bool large = whole.find_first_not_of('0') != std::string_view::npos && !negative_exponent;
    if (large) Raise(kErrOverflow);
    return 0;
  }
  // "-0" would otherwise give a negative zero.
  return value == 0 ? 0.0 : value;  // no negative zero
}

}  // namespace

std::string CStr(const Variant& v) {
  const Culture& culture = CurrentCulture();
  switch (v.Type()) {
    case vbNull:
      // RaiseNull does not return, so the switch never falls through into the next case.
      RaiseNull();
    case vbEmpty:
      return std::string();
    case vbBoolean:
      return v.BooleanValue() ? culture.true_text : culture.false_text;
    case vbByte:
      return std::to_string(v.ByteValue());
    case vbInteger:
      return std::to_string(v.IntegerValue());
    case vbLong:
      return std::to_string(v.LongValue());
    case vbSingle:
      // Single and Double are written with 7 and 15 significant digits in the culture's notation.
      return NumberText(v.SingleValue(), 7, culture);
    case vbDouble:
      return NumberText(v.DoubleValue(), 15, culture);
    case vbCurrency:
      return CurrencyValueText(v.CurrencyValue());
    case vbDate:
      return GeneralDateText(v.DateValue());
    default:
      return v.StringValue();
  }
}

// RoundedWhole has already checked the range, so each narrowing keeps the value.
int16_t CInt(const Variant& v) { return static_cast<int16_t>(RoundedWhole(v, -32768, 32767)); }

int32_t CLng(const Variant& v) {
  return static_cast<int32_t>(
      RoundedWhole(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint8_t CByte(const Variant& v) { return static_cast<uint8_t>(RoundedWhole(v, 0, 255)); }

float CSng(const Variant& v) {
  if (v.Type() == vbSingle) return v.SingleValue();
  const double value = CDbl(v);
  // Any magnitude above the largest float raises, for example 1e39.
  if (std::fabs(value) > std::numeric_limits<float>::max()) Raise(kErrOverflow);
  return static_cast<float>(value);
}

double CDbl(const Variant& v) {
  switch (v.Type()) {
    case vbNull:
      RaiseNull();
    case vbEmpty:
      return 0;
    case vbBoolean:
      // VB's True is -1.
      return v.BooleanValue() ? -1 : 0;
    case vbByte:
      return v.ByteValue();
    case vbInteger:
      return v.IntegerValue();
    case vbLong:
      return v.LongValue();
    case vbSingle:
      return v.SingleValue();
    case vbDouble:
      return v.DoubleValue();
    case vbCurrency:
      return static_cast<double>(v.CurrencyValue().scaled) / 10000.0;
    case vbDate:
      return v.DateValue().serial;
    default: {
      double value = 0;
      // Strings and every other type not listed are read as numbers in the culture's notation;
      // text that is not a number raises a type mismatch.
      if (!ParseNumberText(v.StringValue(), CurrentCulture(), value)) Raise(kErrTypeMismatch);
      return value;
    }
  }
}

bool CBool(const Variant& v) {
  switch (v.Type()) {
    case vbNull:
      RaiseNull();
    case vbBoolean:
      return v.BooleanValue();
    case vbString: {
      const std::string& text = v.StringValue();
      double value = 0;
      // Numeric text comes first: "0" is False and "2" is True. Only then is the trimmed word
      // matched, ignoring case, against True and False and the culture's own words.
      if (ParseNumberText(text, CurrentCulture(), value)) return value != 0;
      const std::string word = Trim(text);
      const Culture& culture = CurrentCulture();
      for (const std::string& yes : {std::string("True"), culture.true_text}) {
        if (StrComp(word, yes, vbTextCompare) == 0) return true;
      }
      for (const std::string& no : {std::string("False"), culture.false_text}) {
        if (StrComp(word, no, vbTextCompare) == 0) return false;
      }
      Raise(kErrTypeMismatch);
    }
    default:
      // Empty gives False; a Date is True unless its serial is 0.
      return CDbl(v) != 0;
  }
}

VbDate CDate(const Variant& v) {
  switch (v.Type()) {
    case vbNull:
      RaiseNull();
    case vbDate:
      return v.DateValue();
    case vbString: {
      VbDate date;
      if (!ParseDateText(v.StringValue(), date)) Raise(kErrTypeMismatch);
      return date;
    }
    default: {
      const double serial = CDbl(v);
      // The negated test also rejects NaN; a serial outside the Date range raises overflow.
      if (!(serial >= kMinDateSerial && serial <= kMaxDateSerial)) Raise(kErrOverflow);
      return VbDate{serial};
    }
  }
}

double Val(std::string_view text) {
  // The characters that count, without the blanks VB skips anywhere.
  std::string chars;
  // Only space, tab and LF are skipped, even between digits, so "1 2" reads as 12 and "&H 1F" as
  // "&H1F".
  for (char c : text) {
    if (!IsValBlank(c)) chars += c;
  }
  // At least two characters guarantee that ValRadix can read chars[1].
  return chars.size() >= 2 && chars[0] == '&' ? ValRadix(chars) : ValDecimal(chars);
}

bool IsNumeric(const Variant& v) {
  switch (v.Type()) {
    case vbNull:
    case vbDate:
      // Null and Date are not numeric; every other non-string type is, Empty and Boolean included.
      return false;
    case vbString: {
      double value = 0;
      return ParseNumberText(v.StringValue(), CurrentCulture(), value);
    }
    default:
      return true;
  }
}

bool IsDate(const Variant& v) {
  if (v.Type() == vbDate) return true;
  // Only strings that ParseDateText accepts count; numbers are never dates here.
  if (!v.IsString()) return false;
  VbDate date;
  return ParseDateText(v.StringValue(), date);
}

bool IsEmpty(const Variant& v) { return v.IsEmpty(); }
bool IsNull(const Variant& v) { return v.IsNull(); }

}  // namespace platform::vb
