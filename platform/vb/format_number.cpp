#include "platform/vb/format_number.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/vb/format_digits.h"
#include "platform/vb/format_sections.h"

namespace platform::vb {
namespace {

// One element of a number pattern.
struct Item {
  enum Kind { kZero, kHash, kLiteral } kind;
  std::string text;  // for kLiteral
};

// One section of a number pattern, split at its decimal point and its exponent.
struct NumberPattern {
  std::vector<Item> integer_part;   // before the decimal point
  std::vector<Item> fraction_part;  // after it, up to the exponent
  std::vector<Item> exponent_part;  // after "E+", "E-", "e+" or "e-"
  bool has_point = false;
  bool grouping = false;
  bool percent = false;        // a "%" outside quotes: the value is written times 100
  bool has_exponent = false;   // scientific notation
  std::string exponent_mark;   // "E" or "e", as written
  bool exponent_plus = false;  // "E+" writes "+" before a positive exponent, "E-" nothing
};

void AddLiteral(std::vector<Item>& items, std::string_view text) {
  if (!items.empty() && items.back().kind == Item::kLiteral) {
    items.back().text += text;
  } else {
    items.push_back({Item::kLiteral, std::string(text)});
  }
}

NumberPattern ParsePattern(std::string_view pattern) {
  NumberPattern out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    std::vector<Item>& items = out.has_exponent ? out.exponent_part
                               : out.has_point  ? out.fraction_part
                                                : out.integer_part;
    const char ch = pattern[i];
    if (ch == '0') {
      items.push_back({Item::kZero, {}});
    } else if (ch == '#') {
      items.push_back({Item::kHash, {}});
    } else if (ch == '.' && !out.has_point && !out.has_exponent) {
      out.has_point = true;
    } else if (ch == ',' && !out.has_exponent) {
      // Grouping applies to the integer part; a comma among the decimals has no effect.
      if (!out.has_point) out.grouping = true;
    } else if ((ch == 'E' || ch == 'e') && !out.has_exponent && i + 1 < pattern.size() &&
               (pattern[i + 1] == '+' || pattern[i + 1] == '-')) {
      out.has_exponent = true;
      out.exponent_mark = std::string(1, ch);
      out.exponent_plus = pattern[++i] == '+';
    } else if (ch == '%') {
      out.percent = true;
      AddLiteral(items, "%");
    } else if (ch == '\\' && i + 1 < pattern.size()) {
      AddLiteral(items, pattern.substr(++i, 1));
    } else if (ch == '"') {
      const size_t end = pattern.find('"', i + 1);
      const size_t stop = end == std::string_view::npos ? pattern.size() : end;
      AddLiteral(items, pattern.substr(i + 1, stop - i - 1));
      i = stop;
    } else {
      AddLiteral(items, pattern.substr(i, 1));
    }
  }
  return out;
}

int CountPlaceholders(const std::vector<Item>& items) {
  int n = 0;
  for (const Item& item : items) n += item.kind != Item::kLiteral;
  return n;
}

int CountZeros(const std::vector<Item>& items) {
  int n = 0;
  for (const Item& item : items) n += item.kind == Item::kZero;
  return n;
}

// The integer digits (no leading zeros, "" for zero) and exactly `decimals` fraction digits
// of a rounded number.
void SplitDigits(const DecimalDigits& number, int decimals, std::string& integer,
                 std::string& fraction) {
  integer.clear();
  for (int pos = 0; pos < number.point; ++pos) {
    const char d = number.At(pos);
    if (!integer.empty() || d != '0') integer += d;
  }
  fraction.clear();
  for (int j = 0; j < decimals; ++j) fraction += number.At(number.point + j);
}

std::string Grouped(const std::string& digits, const std::string& separator) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// The exponent as the pattern asks for it: the sign ("-" always, "+" only after "E+"), at
// least as many digits as the exponent has "0"s, and its literals in place.
std::string ExponentText(const NumberPattern& pat, int exponent) {
  std::string digits = std::to_string(std::abs(exponent));
  const int min_digits = CountZeros(pat.exponent_part);
  if (static_cast<int>(digits.size()) < min_digits)
    digits.insert(0, min_digits - digits.size(), '0');
  if (exponent == 0 && min_digits == 0) digits.clear();
  std::string out = pat.exponent_mark;
  if (exponent < 0) {
    out += '-';
  } else if (pat.exponent_plus) {
    out += '+';
  }
  bool placed = false;
  for (const Item& item : pat.exponent_part) {
    if (item.kind == Item::kLiteral) {
      out += item.text;
    } else if (!placed) {
      out += digits;
      placed = true;
    }
  }
  return out;
}

// The parsed form of `pattern`. A list or grid formats thousands of values with one pattern,
// so the last pattern parsed on this thread is kept.
const NumberPattern& ParsedPattern(std::string_view pattern) {
  thread_local std::string last_text;
  thread_local NumberPattern last_pattern;
  thread_local bool parsed = false;
  if (!parsed || pattern != last_text) {
    last_pattern = ParsePattern(pattern);
    last_text = std::string(pattern);
    parsed = true;
  }
  return last_pattern;
}

// Writes one section of a number pattern.
std::string FormatSection(double value, int significant_digits, std::string_view pattern,
                          const Culture& culture) {
  const NumberPattern& pat = ParsedPattern(pattern);
  const int integer_slots = CountPlaceholders(pat.integer_part);
  const int decimals = CountPlaceholders(pat.fraction_part);
  if (pat.percent) value *= 100;

  DecimalDigits number = SignificantDigits(value, significant_digits);
  int exponent = 0;
  if (pat.has_exponent) {
    // The mantissa keeps one digit per integer placeholder before its decimal point.
    if (!number.digits.empty()) {
      RoundDigits(number, integer_slots + decimals);
      exponent = number.point - integer_slots;
      number.point = integer_slots;
    }
  } else {
    RoundDigits(number, number.point + decimals);
  }
  std::string integer;
  std::string fraction;
  SplitDigits(number, decimals, integer, fraction);
  const bool negative =
      value < 0 && (!integer.empty() || fraction.find_first_not_of('0') != std::string::npos);

  // From the first "0" on, every integer placeholder shows a digit.
  int min_integer_digits = 0;
  for (const Item& item : pat.integer_part) {
    if (item.kind == Item::kZero && min_integer_digits == 0)
      min_integer_digits = 1;
    else if (item.kind != Item::kLiteral && min_integer_digits > 0)
      ++min_integer_digits;
  }
  if (static_cast<int>(integer.size()) < min_integer_digits) {
    integer.insert(0, min_integer_digits - integer.size(), '0');
  }

  // Likewise, from the last "0" back, every decimal placeholder shows a digit; trailing
  // "#" decimals drop their zeros.
  int min_decimals = 0;
  for (int i = 0, slot = 0; i < static_cast<int>(pat.fraction_part.size()); ++i) {
    const Item& item = pat.fraction_part[i];
    if (item.kind == Item::kLiteral) continue;
    ++slot;
    if (item.kind == Item::kZero) min_decimals = slot;
  }
  while (static_cast<int>(fraction.size()) > min_decimals && fraction.back() == '0') {
    fraction.pop_back();
  }

  std::string out = negative ? "-" : "";
  if (integer_slots == 0) {
    // No place for the integer digits: they go just before the decimals.
    for (const Item& item : pat.integer_part) out += item.text;
    out += integer;
  } else if (pat.grouping) {
    // Grouped digits form one block where the placeholders begin.
    bool placed = false;
    for (const Item& item : pat.integer_part) {
      if (item.kind == Item::kLiteral) {
        out += item.text;
      } else if (!placed) {
        out += Grouped(integer, culture.group_separator);
        placed = true;
      }
    }
  } else {
    // Digits fill the placeholders from the right; the first one takes any surplus.
    std::vector<std::string> pieces(pat.integer_part.size());
    int remaining = static_cast<int>(integer.size());
    int slots_left = integer_slots;
    for (int i = static_cast<int>(pat.integer_part.size()) - 1; i >= 0; --i) {
      const Item& item = pat.integer_part[i];
      if (item.kind == Item::kLiteral) {
        pieces[i] = item.text;
        continue;
      }
      --slots_left;
      const int take = slots_left == 0 ? remaining : std::min(remaining, 1);
      pieces[i] = integer.substr(remaining - take, take);
      remaining -= take;
    }
    for (const std::string& piece : pieces) out += piece;
  }

  if (pat.has_point) out += culture.decimal_separator;
  size_t next = 0;
  for (const Item& item : pat.fraction_part) {
    if (item.kind == Item::kLiteral) {
      out += item.text;
    } else if (next < fraction.size()) {
      out += fraction[next++];
    }
  }
  if (pat.has_exponent) out += ExponentText(pat, exponent);
  return out;
}

}  // namespace

std::string FormatNumber(double value, int significant_digits, std::string_view pattern,
                         const Culture& culture) {
  bool negative_in_own_section = false;
  const std::string_view section = NumberSection(pattern, value, negative_in_own_section);
  // A section of its own for negatives writes the magnitude; its own text shows the sign.
  if (negative_in_own_section) value = -value;
  return FormatSection(value, significant_digits, section, culture);
}

}  // namespace platform::vb
