/*
 * Checks the VB arithmetic helpers against tables of cases. It covers IntDiv and Mod with rounded
 * operands and mixed signs, their error codes, the Variant forms' Null handling and result
 * subtype, half-to-even Round, Int, Fix, Abs and Sgn, and Hex's two's-complement width. Errors are
 * read by handing a lambda to ErrorOf.
 */
#include "platform/vb/arithmetic.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::vb {
namespace {

struct DivisionCase {
  double a;
  double b;
  int32_t quotient;
  int32_t remainder;
};

TEST(ArithmeticTest, IntDivAndModRoundTheirOperandsFirst) {
  // The four sign cases show the quotient truncated toward zero and the remainder taking the
  // dividend's sign. For 86399 and 900, 95 * 900 = 85500 leaves 899. The last case divides the
  // largest Long.
  const DivisionCase cases[] = {
      {9, 4, 2, 1},    {-9, 4, -2, -1},       {9, -4, -2, 1},
      {-9, -4, 2, -1}, {10.5, 4, 2, 2},  // 10.5 rounds to 10
      {11.5, 4, 3, 0},                   // 11.5 rounds to 12
      {9, 2.5, 4, 1},                    // 2.5 rounds to 2
      {9, 3.5, 2, 1},                    // 3.5 rounds to 4
      {0.4, 3, 0, 0},  {86399, 900, 95, 899}, {2147483647, 1, 2147483647, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntDiv(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
    EXPECT_EQ(Mod(c.a, c.b), c.remainder) << c.a << " Mod " << c.b;
  }
}

TEST(ArithmeticTest, IntDivAndModErrors) {
  EXPECT_EQ(ErrorOf([] { IntDiv(1, 0); }), kErrDivisionByZero);
  EXPECT_EQ(ErrorOf([] { Mod(1, 0.4); }), kErrDivisionByZero);  // 0.4 rounds to 0
  // 2147483648.0 is one past the largest Long, so the operand itself overflows.
  EXPECT_EQ(ErrorOf([] { IntDiv(2147483648.0, 1); }), kErrOverflow);
  // -2147483648 is a valid operand; only the quotient 2147483648 overflows.
  EXPECT_EQ(ErrorOf([] { IntDiv(-2147483648.0, -1); }), kErrOverflow);
  // "x" cannot be read as a number, so CDbl raises the type mismatch.
  EXPECT_EQ(ErrorOf([] { Mod(Variant("x"), Variant(2)); }), kErrTypeMismatch);
}

TEST(ArithmeticTest, VariantIntDivAndModKeepNullAndPickTheSubtype) {
  EXPECT_EQ(IntDiv(Variant::Null(), Variant(2)), Variant::Null());
  EXPECT_EQ(Mod(Variant(2), Variant::Null()), Variant::Null());
  EXPECT_EQ(IntDiv(Variant::Integer(9), Variant::Integer(4)), Variant::Integer(2));
  // A plain Variant(9) is not Integer-sized, so the result is a Long.
  EXPECT_EQ(IntDiv(Variant(9), Variant::Integer(4)), Variant::Long(2));
  // The text "-9" is read as a number; with a Double divisor the result is a Long.
  EXPECT_EQ(Mod(Variant("-9"), Variant(4.0)), Variant::Long(-1));
  // True is -1, so 7 Mod -1 = 0. Byte and Boolean keep the result an Integer.
  EXPECT_EQ(Mod(Variant::Byte(7), Variant(true)), Variant::Integer(0));
}

struct RoundCase {
  double value;
  int digits;
  double expected;
};

TEST(ArithmeticTest, RoundTakesHalvesToEven) {
  const RoundCase cases[] = {
      {0.5, 0, 0},      {1.5, 0, 2},      {2.5, 0, 2},         {-2.5, 0, -2}, {2.51, 0, 3},
      {0.125, 2, 0.12}, {0.375, 2, 0.38}, {1.23456, 3, 1.235}, {-1.5, 0, -2}, {1e300, 5, 1e300},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Round(c.value, c.digits), c.expected) << c.value << ", " << c.digits;
  }
  EXPECT_EQ(ErrorOf([] { Round(1, -1); }), kErrInvalidCall);
}

TEST(ArithmeticTest, IntFixAbsSgn) {
  EXPECT_EQ(Int(-1.5), -2);
  EXPECT_EQ(Fix(-1.5), -1);
  EXPECT_EQ(Int(1.5), 1);
  EXPECT_EQ(Fix(1.5), 1);
  EXPECT_EQ(Abs(-2.5), 2.5);
  EXPECT_EQ(Sgn(-0.1), -1);
  EXPECT_EQ(Sgn(0), 0);
  EXPECT_EQ(Sgn(7), 1);
}

TEST(ArithmeticTest, HexWritesTwosComplementOfTheSubtype) {
  EXPECT_EQ(Hex(Variant(255)), "FF");
  EXPECT_EQ(Hex(Variant(0)), "0");
  EXPECT_EQ(Hex(Variant(-1)), "FFFFFFFF");
  EXPECT_EQ(Hex(Variant::Integer(-1)), "FFFF");
  // 16.5 rounds to the even 16, which is hex 10.
  EXPECT_EQ(Hex(Variant(16.5)), "10");  // rounds half to even first
  EXPECT_EQ(Hex(Variant(-1.0)), "FFFFFFFF");
  EXPECT_EQ(Hex(Variant("4096")), "1000");
  EXPECT_EQ(ErrorOf([] { Hex(Variant::Null()); }), kErrInvalidUseOfNull);
  // 4294967296 is 2^32, far beyond a Long, so CLng raises overflow.
  EXPECT_EQ(ErrorOf([] { Hex(Variant(4294967296.0)); }), kErrOverflow);
}

}  // namespace
}  // namespace platform::vb
