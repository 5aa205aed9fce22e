#pragma once

#include <string>

namespace platform::vb {

// The decimal digits of a number's magnitude, from which Format lays out a pattern.
// `digits` holds the significant digits, `point` how many of them stand before the decimal
// point (0.05 is "5" with point -1; 1200 may be "12" with point 4): a place beyond the digits
// reads as 0.
struct DecimalDigits {
  std::string digits;
  int point = 0;

  // The digit at place `pos` counted from the first significant digit; '0' outside.
  char At(int pos) const;
};

// |value| taken to `significant_digits` decimal digits (15 for a Double, 7 for a Single),
// written without regard to the process locale.
DecimalDigits SignificantDigits(double value, int significant_digits);

// Keeps the first `keep` digits and rounds half away from zero on the first one dropped;
// a carry out of the first digit adds a place in front ("995" kept to 2 is "100", point + 1).
// Nothing is kept when `keep` is negative.
void RoundDigits(DecimalDigits& number, int keep);

}  // namespace platform::vb
