/*
 * Checks each conversion against VB's results under the default German culture: number and Boolean
 * text, rounding and range errors, culture-bound reading of numeric strings, the culture-free Val,
 * the type predicates and dates. Raised errors are compared as VB error numbers through ErrorOf.
 * One test swaps the global culture and must restore the German one that every other test assumes.
 */
#include "platform/vb/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/vb/culture.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::vb {
namespace {

struct TextCase {
  Variant value;
  const char* expected;
};

TEST(ConvertTest, CStrWritesNumbersAsVbDoes) {
  // Whole numbers stay fixed up to 15 digits and switch to exponent form at 16. 0,0001 stays fixed
  // while 0.00001 becomes 1E-05. Currency counts ten-thousandths, so Currency{12345} writes 1,2345
  // and trailing zeros are dropped.
  const TextCase cases[] = {
      {Variant(0.1) + Variant(0.2), "0,3"},  // 15 significant digits hide the binary error
      {Variant(2.5), "2,5"},
      {Variant(-1234.5), "-1234,5"},  // no grouping
      {Variant(1e15), "1E+15"},
      {Variant(1e16), "1E+16"},
      {Variant(123456789012345.0), "123456789012345"},
      {Variant(1234567890123456.0), "1,23456789012346E+15"},
      {Variant(0.0001), "0,0001"},
      {Variant(0.00001), "1E-05"},
      {Variant(-2.5e-7), "-2,5E-07"},
      {Variant(1.0 / 3.0), "0,333333333333333"},
      {Variant(-0.0), "0"},
      {Variant(0.1f), "0,1"},  // a Single shows 7 digits
      {Variant(Currency{12345}), "1,2345"},
      {Variant(Currency{-5000}), "-0,5"},
      {Variant(Currency{20000}), "2"},
      {Variant::Integer(-32768), "-32768"},
      {Variant::Byte(255), "255"},
      {Variant(true), "Wahr"},
      {Variant(false), "Falsch"},
      {Variant(), ""},
      {Variant("Zähler"), "Zähler"},
  };
  for (const auto& c : cases) EXPECT_EQ(CStr(c.value), c.expected);
}

TEST(ConvertTest, NullCannotBeConverted) {
  const Variant null = Variant::Null();
  // Each lambda discards its result; only the error raised for Null is compared.
  for (const auto& convert : std::initializer_list<std::function<void()>>{
           [&] { CStr(null); }, [&] { CLng(null); }, [&] { CInt(null); }, [&] { CDbl(null); },
           [&] { CBool(null); }, [&] { CByte(null); }, [&] { CSng(null); }}) {
    EXPECT_EQ(ErrorOf(convert), kErrInvalidUseOfNull);
  }
  EXPECT_EQ(ErrorText(kErrInvalidUseOfNull), "Unzulässige Verwendung von Null");
}

struct WholeCase {
  Variant value;
  int64_t expected;
};

TEST(ConvertTest, WholeNumbersRoundHalfToEven) {
  // Ties go to the even neighbour: 2.5 gives 2 and -1.5 gives -2, but 2.5000001 gives 3. True is
  // -1, Currency{-35000} is -3,5 and gives -4, and "1.000" is 1000 because the German group
  // separator is dropped. Every value fits an Integer, so CInt must agree with CLng.
  const WholeCase cases[] = {
      {Variant(0.5), 0},
      {Variant(1.5), 2},
      {Variant(2.5), 2},
      {Variant(-0.5), 0},
      {Variant(-1.5), -2},
      {Variant(2.5000001), 3},
      {Variant("2,5"), 2},
      {Variant(" 3,5 "), 4},
      {Variant(true), -1},
      {Variant(), 0},
      {Variant(Currency{25000}), 2},
      {Variant(Currency{-35000}), -4},
      {Variant("&HFF"), 255},
      {Variant("1.000"), 1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CLng(c.value), c.expected) << CStr(c.value);
    EXPECT_EQ(CInt(c.value), c.expected) << CStr(c.value);
  }
  // 254.5 rounds to the even 254 and -0.4 rounds to 0 before the range check, so neither
  // overflows.
  EXPECT_EQ(CByte(Variant(254.5)), 254);
  EXPECT_EQ(CByte(Variant(-0.4)), 0);
}

TEST(ConvertTest, WholeNumbersOutsideTheirRangeOverflow) {
  // Rounding comes before the range check: 2147483647.5 rounds to the even 2147483648 and
  // overflows, while -2147483648.5 rounds to -2147483648 and fits.
  EXPECT_EQ(CLng(Variant(2147483647.4)), 2147483647);
  EXPECT_EQ(CLng(Variant(-2147483648.5)), -2147483647 - 1);
  EXPECT_EQ(ErrorOf([] { CLng(Variant(2147483647.5)); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { CLng(Variant(1e20)); }), kErrOverflow);
  EXPECT_EQ(CInt(Variant(32767.49)), 32767);
  EXPECT_EQ(ErrorOf([] { CInt(Variant(32767.5)); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { CInt(Variant(40000)); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { CByte(Variant(256)); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { CByte(Variant(-1)); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { CSng(Variant(1e39)); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { CLng(Variant("zwölf")); }), kErrTypeMismatch);
}

struct DoubleCase {
  const char* text;
  double expected;
};

TEST(ConvertTest, CDblReadsTextUnderGermanSettings) {
  // "2.5" reads as 25 and "1.2.3" as 123 because the group separator is dropped wherever it
  // stands. Four hex digits read as a 16-bit Integer, so &HFFFF is -1 while &H10000 is 65536.
  const DoubleCase cases[] = {
      {"2,75", 2.75}, {"  -2,75  ", -2.75}, {"+3", 3},    {"1.234,5", 1234.5},
      {"1.2.3", 123}, {"2.5", 25},          {",5", 0.5},  {"5,", 5},
      {"1E3", 1000},  {"1,5e-2", 0.015},    {"2D2", 200}, {"&H10", 16},
      {"&HFFFF", -1}, {"&H10000", 65536},   {"&O17", 15}, {"0", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CDbl(Variant(c.text)), c.expected) << c.text;
  // Blank text, trailing units and an unfinished exponent or prefix fail as a whole, and IsNumeric
  // must reject the same texts.
  for (const char* text : {"", " ", "abc", "2,5 kWh", "1,2,3", "1E", "-", "&H", "&HG"}) {
    EXPECT_EQ(ErrorOf([&] { CDbl(Variant(text)); }), kErrTypeMismatch) << text;
    EXPECT_FALSE(IsNumeric(Variant(text))) << text;
  }
}

TEST(ConvertTest, AnotherCultureReadsAndWritesItsOwnSeparators) {
  Culture english;
  english.decimal_separator = ".";
  english.group_separator = ",";
  english.true_text = "True";
  SetCurrentCulture(english);
  EXPECT_DOUBLE_EQ(CDbl(Variant("1,234.5")), 1234.5);
  EXPECT_EQ(CStr(Variant(2.5)), "2.5");
  EXPECT_EQ(CStr(Variant(true)), "True");
  // Restores the global culture; a failed EXPECT does not end the test, so later tests still see
  // German settings.
  SetCurrentCulture(GermanCulture());
  EXPECT_EQ(CStr(Variant(2.5)), "2,5");
}

TEST(ConvertTest, CBoolReadsNumbersAndWords) {
  EXPECT_TRUE(CBool(Variant(2)));
  EXPECT_TRUE(CBool(Variant(-0.5)));
  EXPECT_FALSE(CBool(Variant(0.0)));
  EXPECT_FALSE(CBool(Variant()));
  EXPECT_TRUE(CBool(Variant("1")));
  EXPECT_FALSE(CBool(Variant("0,0")));
  EXPECT_TRUE(CBool(Variant("TRUE")));
  EXPECT_TRUE(CBool(Variant(" Wahr ")));
  EXPECT_FALSE(CBool(Variant("falsch")));
  EXPECT_EQ(ErrorOf([] { CBool(Variant("ja")); }), kErrTypeMismatch);
}

TEST(ConvertTest, CSngKeepsSinglePrecision) {
  EXPECT_EQ(CSng(Variant("0,1")), 0.1f);
  // The double 0.1 becomes its nearest Single, and the resulting Variant must equal one built from
  // 0.1f.
  EXPECT_EQ(Variant(CSng(Variant(0.1))), Variant(0.1f));
}

TEST(ConvertTest, ValReadsTheLeadingNumber) {
  // Val ignores the culture: "1,5" stops at the comma and "1.2.3" at the second point. Blanks
  // inside the number are skipped, and an unfinished exponent such as "1e+" is dropped. Eight hex
  // digits read as a 32-bit Long, so &HFFFFFFFF is -1.
  const DoubleCase cases[] = {
      {"3.25 kWh", 3.25}, {"1,5", 1},     {" 1 2 3 ", 123},   {"\t-4.5", -4.5},   {"1 . 5", 1.5},
      {"1.2.3", 1.2},     {"", 0},        {"abc", 0},         {"-", 0},           {".5", 0.5},
      {"2e3x", 2000},     {"1E", 1},      {"1e+", 1},         {"1.5D-1", 0.15},   {"&H1F", 31},
      {"&hff", 255},      {"&HFFFF", -1}, {"&HFFFFFFFF", -1}, {"&H10000", 65536}, {"&O17", 15},
      {"&H", 0},          {"+-5", 0},     {"12\n34", 1234},   {"1e-400", 0},      {"-0", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << c.text;
  EXPECT_FALSE(std::signbit(Val("-0")));
  // 1e400 is beyond a double and raises error 6, while 1e-400 reads as 0; hex past 32 bits also
  // overflows.
  EXPECT_EQ(ErrorOf([] { Val("1e400"); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { Val("&H100000000"); }), kErrOverflow);
  // Val reads a number's text, so 2,5 written under German settings reads as 2.
  EXPECT_DOUBLE_EQ(Val(CStr(Variant(2.5))), 2);
}

TEST(ConvertTest, TypePredicates) {
  EXPECT_TRUE(IsNumeric(Variant()));
  EXPECT_TRUE(IsNumeric(Variant(true)));
  EXPECT_TRUE(IsNumeric(Variant(" 1.234,5 ")));
  EXPECT_TRUE(IsNumeric(Variant("1E5")));
  EXPECT_FALSE(IsNumeric(Variant::Null()));
  // A Date is not numeric, even though CDbl converts it.
  EXPECT_FALSE(IsNumeric(Variant(VbDate{1})));
  EXPECT_TRUE(IsEmpty(Variant()));
  EXPECT_FALSE(IsEmpty(Variant("")));
  EXPECT_TRUE(IsNull(Variant::Null()));
  EXPECT_FALSE(IsNull(Variant()));
}

TEST(ConvertTest, DatesGoThroughTheCultureDateText) {
  const VbDate date = SerialFromCivil(2021, 8, 15, 12, 30, 0);
  EXPECT_TRUE(IsDate(Variant("15.08.2021")));
  EXPECT_TRUE(IsDate(Variant(date)));
  EXPECT_FALSE(IsDate(Variant("31.02.2021")));
  // A number is no date for IsDate, though CDate accepts it as a serial.
  EXPECT_FALSE(IsDate(Variant(45000)));
  EXPECT_FALSE(IsDate(Variant("abc")));
  EXPECT_EQ(CDate(Variant("15.08.2021 12:30")), date);
  EXPECT_EQ(CDate(Variant(date.serial)), date);
  EXPECT_EQ(ErrorOf([] { CDate(Variant("abc")); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] { CDate(Variant(3e6)); }), kErrOverflow);
  EXPECT_EQ(CStr(Variant(date)), "15.08.2021 12:30:00");
  // A date at midnight is written without its time.
  EXPECT_EQ(CStr(Variant(SerialFromCivil(2021, 8, 15))), "15.08.2021");
  EXPECT_EQ(CDbl(Variant(date)), date.serial);
}

}  // namespace
}  // namespace platform::vb
