/*
 * Tests the VBScript-style Variant: its VarType codes, that accessors do not convert, the
 * arithmetic, concatenation, comparison and truth rules, and the raised errors. The default
 * culture here uses a comma as the decimal separator and German words for booleans, as "2,5" and
 * "Wahr" show. One test switches the culture and leaves German set again for the tests after it.
 */
#include "platform/vb/variant.h"

#include <gtest/gtest.h>

#include "platform/vb/culture.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::vb {
namespace {

// A default-constructed Variant is Empty (type 0); Null has to be asked for by name.
const Variant kNull = Variant::Null();
const Variant kEmpty;

// The plain int constructor gives a Long (3); the 16-bit Integer (2) and the Byte (17) come only
// from their named factories.
TEST(VariantTest, TypeCodesAreVbs) {
  EXPECT_EQ(kEmpty.Type(), 0);
  EXPECT_EQ(kNull.Type(), 1);
  EXPECT_EQ(Variant::Integer(1).Type(), 2);
  EXPECT_EQ(Variant(1).Type(), 3);
  EXPECT_EQ(Variant(1.0f).Type(), 4);
  EXPECT_EQ(Variant(1.0).Type(), 5);
  EXPECT_EQ(Variant(Currency{10000}).Type(), 6);
  EXPECT_EQ(Variant(VbDate{1}).Type(), 7);
  EXPECT_EQ(Variant("x").Type(), 8);
  EXPECT_EQ(Variant(true).Type(), 11);
  EXPECT_EQ(Variant::Byte(1).Type(), 17);
}

// Accessors check the subtype and never convert, so LongValue on the numeric string "5" still
// raises a type mismatch.
TEST(VariantTest, AccessorOfAnotherSubtypeIsATypeMismatch) {
  EXPECT_EQ(ErrorOf([] { Variant("5").LongValue(); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { kNull.StringValue(); }), kErrTypeMismatch);
  EXPECT_EQ(Variant(7).LongValue(), 7);
}

// One arithmetic check; `what` names the case in the failure message.
struct ArithmeticCase {
  const char* what;
  Variant result;
  Variant expected;
};

// Null wins over every operand, even a zero divisor, and Empty takes the part of 0 or "" against
// the other operand. Results widen instead of failing: Byte 200+56 gives Integer 256, Integer
// 32767+1 gives Long, and Long overflow gives Double. Currency is scaled by 10000, so 1.5*1.5 is
// Currency{22500}, meaning 2.25. The numeric string "1.000" reads as 1000 because "." groups
// digits here.
TEST(VariantTest, ArithmeticFollowsVbsRules) {
  const ArithmeticCase cases[] = {
      {"Null + 1", kNull + Variant(1), kNull},
      {"1 - Null", Variant(1) - kNull, kNull},
      {"Null * Empty", kNull * kEmpty, kNull},
      {"Null / 0", kNull / Variant(0), kNull},
      {"Empty + 1", kEmpty + Variant(1), Variant(1)},
      {"Empty + Empty", kEmpty + kEmpty, Variant::Integer(0)},
      {"Empty + \"ab\"", kEmpty + Variant("ab"), Variant("ab")},
      {"\"2,5\" + 1", Variant("2,5") + Variant(1), Variant(3.5)},
      {"\"ab\" + \"cd\"", Variant("ab") + Variant("cd"), Variant("abcd")},
      {"\"1\" + \"2\"", Variant("1") + Variant("2"), Variant("12")},
      {"\"5\" - \"2\"", Variant("5") - Variant("2"), Variant(3.0)},
      {"\"1.000\" * 2", Variant("1.000") * Variant(2), Variant(2000.0)},
      {"True + True", Variant(true) + Variant(true), Variant::Integer(-2)},
      {"Byte + Byte", Variant::Byte(200) + Variant::Byte(55), Variant::Byte(255)},
      {"Byte overflow", Variant::Byte(200) + Variant::Byte(56), Variant::Integer(256)},
      {"Byte - Byte below 0", Variant::Byte(1) - Variant::Byte(2), Variant::Integer(-1)},
      {"Integer overflow", Variant::Integer(32767) + Variant::Integer(1), Variant(32768)},
      {"Long overflow", Variant(2147483647) + Variant(1), Variant(2147483648.0)},
      {"Long * Long", Variant(65536) * Variant(65536), Variant(4294967296.0)},
      {"Single + Integer", Variant(1.5f) + Variant::Integer(1), Variant(2.5f)},
      {"Single + Long", Variant(1.5f) + Variant(1), Variant(2.5)},
      {"Currency + Long", Variant(Currency{15000}) + Variant(1), Variant(Currency{25000})},
      {"Currency * Currency", Variant(Currency{15000}) * Variant(Currency{15000}),
       Variant(Currency{22500})},
      {"Currency + Double", Variant(Currency{15000}) + Variant(0.25), Variant(1.75)},
      {"Date + 1", Variant(VbDate{100.5}) + Variant(1), Variant(VbDate{101.5})},
      {"Date - Date", Variant(VbDate{100.5}) - Variant(VbDate{90}), Variant(10.5)},
      {"7 / 2", Variant(7) / Variant(2), Variant(3.5)},
      {"Single / Single", Variant(1.0f) / Variant(4.0f), Variant(0.25f)},
      {"-Integer min", -Variant::Integer(-32768), Variant(32768)},
      {"-\"2,5\"", -Variant("2,5"), Variant(-2.5)},
      {"-Null", -kNull, kNull},
  };
  // The label is streamed into the failure message so a failing row can be found.
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// The empty string is a type mismatch rather than 0. 1/0 raises division by zero, but 0/0 raises
// overflow.
TEST(VariantTest, ArithmeticErrors) {
  EXPECT_EQ(ErrorOf([] { Variant("abc") + Variant(1); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant("") * Variant(1); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { Variant(1) / Variant(0); }), kErrDivisionByZero);
  EXPECT_EQ(ErrorOf([] { kEmpty / kEmpty; }), kErrOverflow);  // 0 / 0
  EXPECT_EQ(ErrorOf([] { Variant(1e308) * Variant(10.0); }), kErrOverflow);
}

// Text-to-number conversion reads the current culture at the moment of the operation, not when the
// Variant is built.
TEST(VariantTest, StringArithmeticFollowsTheCulture) {
  Culture english;
  english.decimal_separator = ".";
  english.group_separator = ",";
  SetCurrentCulture(english);
  EXPECT_EQ(Variant("2.5") + Variant(1), Variant(3.5));
  SetCurrentCulture(GermanCulture());
  // German settings make "." a group separator, so "2.5" is read as 25, and 25 + 1 gives 26.
  EXPECT_EQ(Variant("2.5") + Variant(1), Variant(26.0));  // "." groups under German settings
}

// Null reads as empty text unless both sides are Null. Numbers and booleans are formatted with the
// culture, so 2.5 & 1 gives "2,51" and True gives "Wahr".
TEST(VariantTest, ConcatTreatsNullAsEmptyText) {
  EXPECT_EQ(Concat(kNull, Variant("x")), Variant("x"));
  EXPECT_EQ(Concat(Variant("x"), kEmpty), Variant("x"));
  EXPECT_EQ(Concat(kNull, kNull), kNull);
  EXPECT_EQ(Concat(Variant(2.5), Variant(1)), Variant("2,51"));
  EXPECT_EQ(Concat(Variant(true), Variant("")), Variant("Wahr"));
}

// `expected` is the sign of a compared with b.
struct CompareCase {
  const char* what;
  Variant a;
  Variant b;
  int expected;  // -1, 0, 1
};

// Against a number, a string is converted to a number; two strings compare as text by code. That
// puts "10" before "9", "a" after "B" and "ä" after "z". A date against a date string converts the
// text with the culture's day.month.year form.
TEST(VariantTest, ComparisonsFollowVbsRules) {
  const CompareCase cases[] = {
      {"numbers of different subtypes", Variant::Integer(2), Variant(2.0), 0},
      {"number vs numeric string", Variant(10), Variant("9"), 1},
      {"numeric string vs number", Variant("2,5"), Variant(2.5), 0},
      {"strings compare as text", Variant("10"), Variant("9"), -1},
      {"strings are case-sensitive", Variant("a"), Variant("B"), 1},
      {"umlaut after z", Variant("ä"), Variant("z"), 1},
      {"Empty as 0", kEmpty, Variant(0), 0},
      {"Empty as \"\"", kEmpty, Variant(""), 0},
      {"Empty below a text", kEmpty, Variant("a"), -1},
      {"True is -1", Variant(true), Variant(-1), 0},
      {"Currency vs Double", Variant(Currency{5000}), Variant(0.5), 0},
      {"Date vs number", Variant(VbDate{45000}), Variant(45000.5), -1},
      {"Date vs date text", Variant(SerialFromCivil(2021, 8, 15)), Variant("15.08.2021"), 0},
      {"Date vs later date text", Variant(SerialFromCivil(2021, 8, 15)), Variant("16.08.2021"), -1},
  };
  // Each case checks all six operators from one sign, so they must agree with each other.
  for (const auto& c : cases) {
    EXPECT_EQ(Equal(c.a, c.b), Variant(c.expected == 0)) << c.what;
    EXPECT_EQ(NotEqual(c.a, c.b), Variant(c.expected != 0)) << c.what;
    EXPECT_EQ(Less(c.a, c.b), Variant(c.expected < 0)) << c.what;
    EXPECT_EQ(LessOrEqual(c.a, c.b), Variant(c.expected <= 0)) << c.what;
    EXPECT_EQ(Greater(c.a, c.b), Variant(c.expected > 0)) << c.what;
    EXPECT_EQ(GreaterOrEqual(c.a, c.b), Variant(c.expected >= 0)) << c.what;
  }
}

// Any comparison with Null gives Null, and IsTrue(Null) is false, so neither = nor <> passes as a
// condition. A non-numeric string compared with a number is still a type mismatch.
TEST(VariantTest, ComparingWithNullGivesNullAndAnIfOnNullIsFalse) {
  EXPECT_EQ(Equal(kNull, kNull), kNull);
  EXPECT_EQ(NotEqual(Variant(1), kNull), kNull);
  EXPECT_FALSE(IsTrue(Equal(kNull, Variant(1))));
  EXPECT_FALSE(IsTrue(NotEqual(kNull, Variant(1))));
  EXPECT_EQ(ErrorOf([] { Equal(Variant(1), Variant("abc")); }), kErrTypeMismatch);
}

// Numeric strings such as "-1" and both the German and the English boolean words, lower-case
// "wahr" included, are read as conditions. Any other text is a type mismatch.
TEST(VariantTest, IsTrueReadsConditions) {
  EXPECT_FALSE(IsTrue(kEmpty));
  EXPECT_FALSE(IsTrue(Variant(0.0)));
  EXPECT_TRUE(IsTrue(Variant(0.5)));
  EXPECT_TRUE(IsTrue(Variant("-1")));
  EXPECT_TRUE(IsTrue(Variant("wahr")));
  EXPECT_FALSE(IsTrue(Variant("False")));
  EXPECT_EQ(ErrorOf([] { IsTrue(Variant("ja")); }), kErrTypeMismatch);
}

}  // namespace
}  // namespace platform::vb
