#include "platform/vb/format_digits.h"

#include <charconv>
#include <cmath>

namespace platform::vb {

char DecimalDigits::At(int pos) const {
  return pos >= 0 && pos < static_cast<int>(digits.size()) ? digits[pos] : '0';
}

DecimalDigits SignificantDigits(double value, int significant_digits) {
  DecimalDigits out;
  if (value == 0 || !std::isfinite(value)) return out;
  // std::to_chars never looks at the locale, unlike printf's "%e" (which writes "1,5e+00"
  // under a German LC_NUMERIC).
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, significant_digits - 1);
  // buffer is "d.ddde+XX": the digits, then the exponent of the first one.
  const char* p = buffer;
  for (; p != result.ptr && *p != 'e'; ++p) {
    if (*p != '.') out.digits += *p;
  }
  int exponent = 0;
  if (p != result.ptr) {
    ++p;
    if (*p == '+') ++p;
    std::from_chars(p, result.ptr, exponent);
  }
  out.point = exponent + 1;
  return out;
}

void RoundDigits(DecimalDigits& number, int keep) {
  std::string& digits = number.digits;
  if (keep < 0) {
    digits.clear();
    return;
  }
  if (keep >= static_cast<int>(digits.size())) return;
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return;
  int i = keep - 1;
  while (i >= 0 && digits[i] == '9') digits[i--] = '0';
  if (i >= 0) {
    ++digits[i];
  } else {
    digits.insert(digits.begin(), '1');
    ++number.point;
  }
}

}  // namespace platform::vb
