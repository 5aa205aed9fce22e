/*
 * Converts between text and Double by VB's rules under a given Culture. ParseNumberText trims
 * blanks, then tries the "&H"/"&O" form through ParseRadixText and RadixDigitsValue. Otherwise it
 * rebuilds the text as a plain "-123.45e6" and hands it to std::from_chars. NumberText works the
 * other way: it uses std::to_chars and puts in the culture's decimal separator.
 */
#include "platform/vb/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "platform/vb/error.h"

namespace platform::vb {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above any base, so a non-digit fails the check in ParseRadixText.
  return 99;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, size_t pos, std::string_view part) {
  // An empty separator never matches; otherwise the group loop would add zero bytes and never move
  // on.
  return !part.empty() && text.substr(pos, part.size()) == part;
}

// "&H1F" or "&O17" as a whole text.
bool ParseRadixText(std::string_view text, double& out) {
  // At least one digit must follow "&H" or "&O".
  if (text.size() < 3 || text[0] != '&') return false;
  const char kind = text[1];
  const int base = (kind == 'H' || kind == 'h') ? 16 : (kind == 'O' || kind == 'o') ? 8 : 0;
  if (base == 0) return false;
  const std::string_view digits = text.substr(2);
  for (char c : digits) {
    if (DigitValue(c) >= base) return false;
  }
  out = RadixDigitsValue(digits, base);
  return true;
}

}  // namespace

double RadixDigitsValue(std::string_view digits, int base) {
  uint64_t value = 0;
  for (char c : digits) {
    value = value * base + DigitValue(c);
    // The check runs after each digit, so the uint64_t value never exceeds 0xFFFFFFFF * 16 + 15
    // and cannot wrap.
    if (value > 0xFFFFFFFFull) Raise(kErrOverflow);
  }
  // "&HFFFF" is 65535, which reads as -1 through int16_t; "&H10000" is a Long 65536; and
  // "&HFFFFFFFF" reads as -1 through int32_t.
  if (value <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(value));
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

bool ParseNumberText(std::string_view text, const Culture& culture, double& out) {
  text = TrimBlanks(text);
  if (ParseRadixText(text, out)) return true;

  // Collect a plain "-123.45e6" for from_chars, dropping group separators.
  std::string plain;
  size_t pos = 0;
  // A "+" is dropped because std::from_chars does not accept a leading plus.
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    if (text[pos] == '-') plain += '-';
    ++pos;
  }
  bool any_digit = false;
  while (pos < text.size()) {
    if (IsDigit(text[pos])) {
      plain += text[pos++];
      any_digit = true;
    } else if (any_digit && StartsWith(text, pos, culture.group_separator)) {
      pos += culture.group_separator.size();
    } else {
      break;
    }
  }
  // "1.234,5" becomes "1234.5" here, the form from_chars reads.
  if (StartsWith(text, pos, culture.decimal_separator)) {
    pos += culture.decimal_separator.size();
    plain += '.';
    while (pos < text.size() && IsDigit(text[pos])) {
      plain += text[pos++];
      any_digit = true;
    }
  }
  // A sign or a separator alone fails, while ",5" passes because of its digits after the
  // separator.
  if (!any_digit) return false;
  if (pos < text.size() &&
      (text[pos] == 'E' || text[pos] == 'e' || text[pos] == 'D' || text[pos] == 'd')) {
    plain += 'e';
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) plain += text[pos++];
    // "1E" and "1E+" fail because an exponent needs a digit.
    if (pos >= text.size() || !IsDigit(text[pos])) return false;
    while (pos < text.size() && IsDigit(text[pos])) plain += text[pos++];
  }
  // Trailing text such as "12abc" fails the whole parse.
  if (pos != text.size()) return false;

  double value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // A value outside the Double range gives result_out_of_range and a false result.
  if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return false;
  // "-0" yields 0.0.
  out = value == 0 ? 0.0 : value;  // no negative zero
  return true;
}

std::string NumberText(double value, int significant_digits, const Culture& culture) {
  // Zero, including -0.0, writes "0" without a sign.
  if (value == 0) return "0";
  char buffer[64];
  // The general format with this precision drops trailing zeros and picks the exponent form by the
  // exponent: 1e15 with 15 digits gives "1e+15", and 0.00001 gives "1e-05".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::general, significant_digits);
  std::string text;
  for (const char* p = buffer; p != result.ptr; ++p) {
    if (*p == '.') {
      // A separator of several bytes is inserted whole.
      text += culture.decimal_separator;
    } else if (*p == 'e') {
      text += 'E';
    } else {
      text += *p;
    }
  }
  return text;
}

}  // namespace platform::vb
