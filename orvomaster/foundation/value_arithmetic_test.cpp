/*
 * Tests for ZaehlerUeberlaufBerechnen and AnalogwertUmrechnen, with worked register and scaling
 * values. AdvanceRegister fills the outputs with values that the call must overwrite, so a field
 * the call leaves alone shows up in the checks. The analog cases run as a parameterised suite,
 * with each case named after its type and raw value.
 */
#include "orvomaster/foundation/value_arithmetic.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// What one call of ZaehlerUeberlaufBerechnen writes back.
struct Advance {
  // -1 and true are not the results of any call in these tests, so any of them left in place shows
  // a missed write.
  double neu = -1;
  double diff = -1;
  bool ueberlauf = true;
};

Advance AdvanceRegister(double alt, double impulse, double impulsWertigkeit, int32_t stellen) {
  Advance a;
  ZaehlerUeberlaufBerechnen(alt, a.neu, a.diff, impulse, impulsWertigkeit, stellen, a.ueberlauf);
  return a;
}

TEST(ZaehlerUeberlaufBerechnen, AddsThePulsesInUnits) {
  const Advance a = AdvanceRegister(100, 40, 2, 6);
  EXPECT_DOUBLE_EQ(a.diff, 20);
  EXPECT_DOUBLE_EQ(a.neu, 120);
  EXPECT_FALSE(a.ueberlauf);
}

TEST(ZaehlerUeberlaufBerechnen, TakesOffOneRollOverAboveTheLimit) {
  // diff = 40 / 2 = 20 and 990 + 20 = 1010, which is above 10^3, so neu becomes 990 - 1000 + 20 =
  // 10.
  const Advance rolled = AdvanceRegister(990, 40, 2, 3);
  EXPECT_DOUBLE_EQ(rolled.diff, 20);
  EXPECT_DOUBLE_EQ(rolled.neu, 10);
  EXPECT_TRUE(rolled.ueberlauf);

  // A reading equal to the limit is kept.
  const Advance at_limit = AdvanceRegister(990, 20, 2, 3);
  EXPECT_DOUBLE_EQ(at_limit.neu, 1000);
  EXPECT_FALSE(at_limit.ueberlauf);

  // Only one roll-over comes off, however far past the limit.
  const Advance far = AdvanceRegister(990, 4020, 2, 3);
  // 990 + 4020 / 2 = 3000, and after one roll-over 2000 remains, still above the limit.
  EXPECT_DOUBLE_EQ(far.neu, 2000);
  EXPECT_TRUE(far.ueberlauf);
}

TEST(ZaehlerUeberlaufBerechnen, NoDigitCountMeansNoLimit) {
  // A stellen of 0 or below skips the limit, so 1010 stands.
  for (int32_t stellen : {0, -2}) {
    const Advance a = AdvanceRegister(990, 40, 2, stellen);
    EXPECT_DOUBLE_EQ(a.neu, 1010);
    EXPECT_FALSE(a.ueberlauf);
  }
}

TEST(ZaehlerUeberlaufBerechnen, ZeroPulseValueRaisesToTheCaller) {
  double neu = 5, diff = 5;
  bool ueberlauf = true;
  try {
    ZaehlerUeberlaufBerechnen(1, neu, diff, 10, 0, 3, ueberlauf);
    FAIL() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::kErrDivisionByZero);
  }
  // ueberlauf is cleared before the division, which then raises before diff or neu is assigned.
  EXPECT_FALSE(ueberlauf);  // cleared before the division failed
  EXPECT_EQ(diff, 5);
  EXPECT_EQ(neu, 5);
  try {
    // With impulse 0 as well, 0 / 0 raises error 6, overflow, not 11.
    ZaehlerUeberlaufBerechnen(1, neu, diff, 0, 0, 3, ueberlauf);
    FAIL() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Number(), vb::kErrOverflow);
  }
}

struct AnalogCase {
  double typ;
  double roh;
  double expected;
};

class AnalogwertUmrechnenTest : public ::testing::TestWithParam<AnalogCase> {};

TEST_P(AnalogwertUmrechnenTest, ScalesTheRawValue) {
  const AnalogCase& c = GetParam();
  double wert = -999;
  EXPECT_EQ(AnalogwertUmrechnen(c.typ, c.roh, wert), 0);
  EXPECT_NEAR(wert, c.expected, 1e-12) << "type " << c.typ << " raw " << c.roh;
}

INSTANTIATE_TEST_SUITE_P(Types, AnalogwertUmrechnenTest,
                         ::testing::Values(AnalogCase{3, -40, -50}, AnalogCase{3, 45, 0},
                                           AnalogCase{3, 130, 50}, AnalogCase{4, -30, 0},
                                           AnalogCase{4, 150, 50}, AnalogCase{9, 60, 25},
                                           AnalogCase{3.5, 77.25, 77.25}),
                         // Names such as "Type3_Raw130": what the case converts.
                         [](const ::testing::TestParamInfo<AnalogCase>& info) {
                           // CStr writes a German decimal comma and a minus sign, which may not
                           // appear in a test name. So 3.5 becomes "3_5" and -40 becomes "m40".
                           auto plain = [](double value) {
                             std::string text = platform::vb::CStr(platform::vb::Variant(value));
                             for (char& c : text) {
                               if (c == '-') c = 'm';
                               if (c == ',') c = '_';
                             }
                             return text;
                           };
                           return "Type" + plain(info.param.typ) + "_Raw" + plain(info.param.roh);
                         });

TEST(AnalogwertUmrechnen, TypesOutsideThreeToNineLeaveTheValue) {
  // 2.99 and 9.01 lie outside 3 to 9 just as 2 and 10 do, and in each case wert keeps its 7.
  for (double typ : {2.0, 10.0, 2.99, 9.01}) {
    double wert = 7;
    EXPECT_EQ(AnalogwertUmrechnen(typ, 100, wert), -1) << typ;
    EXPECT_EQ(wert, 7);
  }
}

TEST(AnalogwertUmrechnen, OverflowEndsWithMinusTwo) {
  double wert = 7;
  // (1.7e308 + 30) / (180 / 1020) goes past the largest double, so the Variant arithmetic raises,
  // the call returns -2 and wert is not written.
  EXPECT_EQ(AnalogwertUmrechnen(4, 1.7e308, wert), -2);
  EXPECT_EQ(wert, 7);
}

}  // namespace
}  // namespace orvo
