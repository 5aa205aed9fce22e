#include "platform/vb/format_number.h"

#include <gtest/gtest.h>

namespace platform::vb {
namespace {

struct NumberCase {
  double value;
  const char* pattern;
  const char* expected;
};

TEST(FormatNumberTest, PatternsUnderGermanSettings) {
  const NumberCase cases[] = {
      {42, "0000", "0042"},
      {12345, "0000", "12345"},
      {7, "000000", "000007"},
      {123456789, "000000000", "123456789"},
      {3, "00", "03"},
      {5, "  00", "  05"},
      {123, "  00", "  123"},
      {0, "#", ""},
      {42, "#", "42"},
      {0.5, "#.0", ",5"},
      {0, "#.0", ",0"},
      {0.5, "#,###.00", ",50"},
      {1234567.891, "#,###.00", "1.234.567,89"},
      {5, "0.###", "5,"},
      {1.23449, "0.###", "1,234"},
      {1.2, "0.###", "1,2"},
      {1234, "0.###", "1234,"},
      {0, "###,##0.00", "0,00"},
      {999, "###,##0.00", "999,00"},
      {1234.5, "###,##0.00", "1.234,50"},
      {1234.5678, "#,##0.000", "1.234,568"},
      {0.25, "#,###.000", ",250"},
      {5.125, "0.00", "5,13"},
      {2, "0.0", "2,0"},
      {1e15, "0", "1000000000000000"},
  };
  const Culture german = GermanCulture();
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, 15, c.pattern, german), c.expected)
        << c.value << " with " << c.pattern;
  }
}

TEST(FormatNumberTest, RoundsHalfAwayFromZeroOnTheDecimalValue) {
  const NumberCase cases[] = {
      {0.5, "0", "1"},
      {1.5, "0", "2"},
      {2.5, "0", "3"},
      {-0.5, "0", "-1"},
      {-2.5, "0", "-3"},
      {0.5, "#", "1"},
      {12.5, "00", "13"},
      {9.5, "0", "10"},
      {999.995, "0.00", "1000,00"},
      // 2.675 and 1.005 lie just below their halves in binary; VB rounds the decimal.
      {2.675, "0.00", "2,68"},
      {1.005, "0.00", "1,01"},
      {0.1 + 0.2, "0.0000000000", "0,3000000000"},
  };
  const Culture german = GermanCulture();
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, 15, c.pattern, german), c.expected)
        << c.value << " with " << c.pattern;
  }
}

TEST(FormatNumberTest, NegativeNumbersSignBeforeThePattern) {
  const NumberCase cases[] = {
      {-5, "  00", "-  05"}, {-1234.5, "###,##0.00", "-1.234,50"},
      {-0.5, "#.0", "-,5"},  {-0.001, "0.00", "0,00"},  // rounds to zero: no sign
      {-0.4, "#", ""},
  };
  const Culture german = GermanCulture();
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, 15, c.pattern, german), c.expected)
        << c.value << " with " << c.pattern;
  }
}

TEST(FormatNumberTest, SingleValuesRoundOnTheirSevenDigits) {
  // 2.0005f is 2.000499963... as a double; as a Single it reads 2.0005 and rounds up.
  const double single_value = 2.0005f;
  EXPECT_EQ(FormatNumber(single_value, 7, "0.###", GermanCulture()), "2,001");
  EXPECT_EQ(FormatNumber(single_value, 15, "0.###", GermanCulture()), "2,");
}

TEST(FormatNumberTest, LiteralsAndOtherSeparators) {
  Culture english = GermanCulture();
  english.decimal_separator = ".";
  english.group_separator = ",";
  EXPECT_EQ(FormatNumber(1234.5, 15, "#,##0.00", english), "1,234.50");
  EXPECT_EQ(FormatNumber(7, 15, "\"Nr. \"000", GermanCulture()), "Nr. 007");
  EXPECT_EQ(FormatNumber(7, 15, "\\#00", GermanCulture()), "#07");
}

TEST(FormatNumberTest, GermanWrittenPatternsAgreeWithEachOther) {
  // Two patterns written with German separators compare values by their texts; a comma
  // among the decimals has no effect, so both give the same digits.
  const Culture german = GermanCulture();
  EXPECT_EQ(FormatNumber(1234.5, 15, "#.###,000", german), "1234,500000");
  EXPECT_EQ(FormatNumber(1234.5, 15, "#.##0,000", german), "1234,500000");
}

TEST(FormatTextTest, PlaceholdersFillFromTheRight) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"abc", "&&&&&", "abc"},       {"abcdef", "&&&", "abcdef"},
      {"ab", "@@@@", "  ab"},        {"Zähler", "&&&&&&&&&&", "Zähler"},
      {"12345", "&&&-&&", "123-45"}, {"", "&&", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatText(c.text, c.pattern), c.expected) << c.text << " with " << c.pattern;
  }
}

}  // namespace
}  // namespace platform::vb
