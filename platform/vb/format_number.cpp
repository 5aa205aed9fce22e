#include "platform/vb/format_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::vb {
namespace {

// One element of a number pattern.
struct Item {
  enum Kind { kZero, kHash, kPoint, kLiteral } kind;
  std::string text;  // for kLiteral
};

// A number pattern split at its decimal point.
struct NumberPattern {
  std::vector<Item> integer_part;   // before the decimal point
  std::vector<Item> fraction_part;  // after it
  bool has_point = false;
  bool grouping = false;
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
    std::vector<Item>& items = out.has_point ? out.fraction_part : out.integer_part;
    const char ch = pattern[i];
    if (ch == '0') {
      items.push_back({Item::kZero, {}});
    } else if (ch == '#') {
      items.push_back({Item::kHash, {}});
    } else if (ch == '.' && !out.has_point) {
      out.has_point = true;
    } else if (ch == ',') {
      // Grouping applies to the integer part; a comma among the decimals has no effect.
      if (!out.has_point) out.grouping = true;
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

// The digits of |value| rounded half away from zero to `decimals` places, after taking the
// value to `significant_digits` decimal digits. The integer digits carry no leading zeros
// ("" for zero); the fraction has exactly `decimals` digits.
void RoundedDigits(double value, int significant_digits, int decimals, std::string& integer,
                   std::string& fraction) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant_digits - 1, std::fabs(value));
  // buffer is "d.ddde+XX": the digits, then the exponent of the first one.
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p != '.') digits += *p;
  }
  int point = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;  // digits before the decimal point

  // Keep the digits up to the last decimal and round on the first one dropped.
  const int keep = point + decimals;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  }

  auto digit_at = [&](int pos) {
    return pos >= 0 && pos < static_cast<int>(digits.size()) ? digits[pos] : '0';
  };
  integer.clear();
  for (int pos = 0; pos < point; ++pos) {
    const char d = digit_at(pos);
    if (!integer.empty() || d != '0') integer += d;
  }
  fraction.clear();
  for (int j = 0; j < decimals; ++j) fraction += digit_at(point + j);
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

// Splits UTF-8 text into its characters.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) {
      len = 4;
    } else if (lead >= 0xE0) {
      len = 3;
    } else if (lead >= 0xC0) {
      len = 2;
    }
    len = std::min(len, text.size() - i);
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

std::string FormatNumber(double value, int significant_digits, std::string_view pattern,
                         const Culture& culture) {
  const NumberPattern pat = ParsePattern(pattern);
  const int integer_slots = CountPlaceholders(pat.integer_part);
  const int decimals = CountPlaceholders(pat.fraction_part);

  std::string integer;
  std::string fraction;
  RoundedDigits(value, significant_digits, decimals, integer, fraction);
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
  return out;
}

std::string FormatText(std::string_view text, std::string_view pattern) {
  const std::vector<std::string_view> chars = Characters(text);
  std::vector<std::string> pieces;
  std::vector<size_t> slots;  // indexes of placeholders in pieces
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char ch = pattern[i];
    if (ch == '&' || ch == '@') {
      slots.push_back(pieces.size());
      pieces.push_back(std::string(1, ch));
    } else if (ch == '\\' && i + 1 < pattern.size()) {
      pieces.push_back(std::string(pattern.substr(++i, 1)));
    } else if (ch == '"') {
      const size_t end = pattern.find('"', i + 1);
      const size_t stop = end == std::string_view::npos ? pattern.size() : end;
      pieces.push_back(std::string(pattern.substr(i + 1, stop - i - 1)));
      i = stop;
    } else {
      pieces.push_back(std::string(1, ch));
    }
  }
  size_t remaining = chars.size();
  for (size_t k = slots.size(); k-- > 0;) {
    std::string& piece = pieces[slots[k]];
    const bool blank_when_empty = piece == "@";
    piece.clear();
    const size_t take = k == 0 ? remaining : std::min<size_t>(remaining, 1);
    for (size_t c = remaining - take; c < remaining; ++c) piece += chars[c];
    remaining -= take;
    if (take == 0 && blank_when_empty) piece.push_back(' ');
  }
  std::string out;
  for (const std::string& piece : pieces) out += piece;
  return out;
}

}  // namespace platform::vb
