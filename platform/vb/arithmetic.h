#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

namespace platform::vb {

// VB's integer division `\` and `Mod`: both operands are first rounded half to even to
// whole numbers (error 6 outside a Long), then divided with the quotient truncated toward
// zero; the remainder takes the dividend's sign. 9 \ 4 = 2, -9 Mod 4 = -1, 10.5 Mod 4 = 2
// (10.5 rounds to 10). A divisor that rounds to 0 raises error 11.
int32_t IntDiv(double a, double b);
int32_t Mod(double a, double b);
// The same on Variants: Null propagates, strings are read as numbers, the result is an
// Integer when both operands are Byte, Integer or Boolean, else a Long.
Variant IntDiv(const Variant& a, const Variant& b);
Variant Mod(const Variant& a, const Variant& b);

// Rounds to `digits` decimals, halves to the even digit: Round(2.5) = 2, Round(0.125, 2) =
// 0.12. Negative digits raise error 5.
double Round(double value, int digits = 0);

// The greatest whole number not above the value (Int(-1.5) = -2) and the whole part toward
// zero (Fix(-1.5) = -1).
double Int(double value);
double Fix(double value);
double Abs(double value);
// -1, 0 or 1.
int Sgn(double value);

// Upper-case hexadecimal digits of a value rounded half to even to a whole number. A
// negative Integer gives four digits, a negative Long eight (Hex(-1) = "FFFFFFFF"), as VB's
// two's complement. Null raises error 94.
std::string Hex(const Variant& value);

}  // namespace platform::vb
