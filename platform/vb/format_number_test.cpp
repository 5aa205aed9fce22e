#include "platform/vb/format_number.h"

#include <gtest/gtest.h>

#include <span>

#include "platform/vb/error_testing.h"

namespace platform::vb {
namespace {

struct NumberCase {
  double value;
  const char* pattern;
  const char* expected;
};

// Checks each case as a Double under German settings.
void ExpectGerman(std::span<const NumberCase> cases) {
  const Culture german = GermanCulture();
  for (const NumberCase& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, 15, c.pattern, german), c.expected)
        << c.value << " with " << c.pattern;
  }
}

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
  ExpectGerman(cases);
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
  ExpectGerman(cases);
}

TEST(FormatNumberTest, NegativeNumbersSignBeforeThePattern) {
  const NumberCase cases[] = {
      {-5, "  00", "-  05"}, {-1234.5, "###,##0.00", "-1.234,50"},
      {-0.5, "#.0", "-,5"},  {-0.001, "0.00", "0,00"},  // rounds to zero: no sign
      {-0.4, "#", ""},
  };
  ExpectGerman(cases);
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

TEST(FormatNumberTest, PercentScalesByAHundred) {
  const NumberCase cases[] = {
      {0.256, "0.0%", "25,6%"},
      {0.5, "0%", "50%"},
      {1, "0.00%", "100,00%"},
      {-0.125, "0.0%", "-12,5%"},
      {0.07, "0%", "7%"},              // 7.000000000000001 after the multiplication
      {0.5, "%0", "%50"},              // where it stands
      {5, "0\\%", "5%"},               // escaped or quoted: a literal, no scaling
      {5, "0\"%\"", "5%"},             //
      {1234.5, "#,##0%", "123.450%"},  //
  };
  ExpectGerman(cases);
}

TEST(FormatNumberTest, ScientificNotation) {
  const NumberCase cases[] = {
      {1234.5, "0.00E+00", "1,23E+03"},     {1234.5, "0.00E-00", "1,23E03"},  // "E-" writes no "+"
      {0.00012, "0.00E-00", "1,20E-04"},                                      // but a minus
      {0.00012, "0.00E+00", "1,20E-04"},                                      //
      {1234.5, "0.00e+00", "1,23e+03"},    // the mark in the case written
      {1234.5, "0.00e-00", "1,23e03"},     //
      {-1234.5, "0.00E+00", "-1,23E+03"},  //
      {0, "0.00E+00", "0,00E+00"},         //
      {9.999, "0.00E+00", "1,00E+01"},     // the carry moves the exponent
      {12345, "00.0E+00", "12,3E+03"},     // two integer digits in the mantissa
      {1234.5, "0.00E+0", "1,23E+3"},      // the exponent's digits as needed
      {1e100, "0.0E+00", "1,0E+100"},      //
      {1234.5, "0E+00", "1E+03"},          //
      {1250, "0.0E+00 \"W\"", "1,3E+03 W"},
  };
  ExpectGerman(cases);
}

TEST(FormatNumberTest, SectionsForNegativeAndZero) {
  const NumberCase cases[] = {
      {5, "0;(0)", "5"},
      {-5, "0;(0)", "(5)"},  // the negative section writes no "-" of its own
      {0, "0;(0)", "0"},     // zero with the positive section
      {-1234.5, "#,##0.00;(#,##0.00);\\-", "(1.234,50)"},
      {0, "#,##0.00;(#,##0.00);\\-", "-"},
      {0, "0.00;-0.00;\"nichts\";\"leer\"", "nichts"},
      {-5, "0;;\\z\\e\\r\\o", "-5"},      // an empty section writes with the first
      {0, "0;;", "0"},                    //
      {-0.001, "0.00;(0.00)", "(0,00)"},  // the value decides, not its rounded text
      {5, "0\";\"0", "0;5"},              // a quoted or escaped ";" is no separator
      {5, "0\\;0", "0;5"},                //
      {-2.5, "0.0;0.0 \"Soll\"", "2,5 Soll"},
  };
  ExpectGerman(cases);
  EXPECT_EQ(ErrorOf([] { FormatNumber(1, 15, "0;0;0;0;0", GermanCulture()); }), kErrInvalidCall);
}

}  // namespace
}  // namespace platform::vb
