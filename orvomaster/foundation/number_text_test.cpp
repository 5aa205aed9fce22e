#include "orvomaster/foundation/number_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vb/culture.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

struct NumberTextCase {
  std::string text;
  std::string einheit;
  double expected;
  bool zahl = true;  // ZahlTextLesen says the text was a number
};

class ZahlAusTextTest : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(ZahlAusTextTest, ReadsTheText) {
  const NumberTextCase& c = GetParam();
  EXPECT_DOUBLE_EQ(ZahlAusText(vb::Variant(c.text), c.einheit), c.expected)
      << "\"" << c.text << "\" unit \"" << c.einheit << "\"";
  double zahl = -1;
  EXPECT_EQ(ZahlTextLesen(vb::Variant(c.text), zahl, c.einheit), c.zahl);
  EXPECT_DOUBLE_EQ(zahl, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writings, ZahlAusTextTest,
    ::testing::Values(
        // German writing, with and without digit groups.
        NumberTextCase{"1.234,56", "", 1234.56}, NumberTextCase{"12,5", "", 12.5},
        NumberTextCase{"-1.234.567,5", "", -1234567.5},
        // A dot without a comma groups digits: version texts like "1.70" read 170.
        NumberTextCase{"1.234", "", 1234}, NumberTextCase{"1.70", "", 170},
        // Swiss writing, whatever the unit.
        NumberTextCase{"1'234.50", "", 1234.5}, NumberTextCase{"1'000'000", "kWh", 1000000},
        // A leading dot is a decimal point only for the euro units.
        NumberTextCase{".5", "", 0.5}, NumberTextCase{".5", "EUR", 0.5},
        NumberTextCase{".5", "€", 0.5}, NumberTextCase{".5", "kWh", 0, false},
        // Swiss francs: a comma before a dot becomes a dot, and the dots then group digits;
        // a comma alone is German writing.
        NumberTextCase{"1,234.50", "SFr.", 123450}, NumberTextCase{"2,5", "SFr.", 2.5},
        // A dot after the first comma is no German writing and does not read.
        NumberTextCase{"1,234.50", "", 0, false},
        // A failed German reading gets a second chance with the commas made dots.
        NumberTextCase{"1,2,3", "", 123}, NumberTextCase{"1,5 kWh", "", 0, false},
        NumberTextCase{"", "", 0}, NumberTextCase{"abc", "", 0, false},
        NumberTextCase{"  7 ", "", 7}, NumberTextCase{"1E3", "", 1000}),
    // Names such as "5_1x234_50_SFr": the case number, then its text and unit.
    [](const ::testing::TestParamInfo<NumberTextCase>& info) {
      std::string name = std::to_string(info.index) + "_";
      for (char c :
           info.param.text + (info.param.einheit.empty() ? "" : "_" + info.param.einheit)) {
        const bool plain =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        name += plain ? c : (c == '_' ? '_' : 'x');
      }
      return name;
    });

TEST(ZahlAusText, NullAndEmptyReadAsZero) {
  EXPECT_EQ(ZahlAusText(vb::Variant::Null()), 0);
  EXPECT_EQ(ZahlAusText(vb::Variant()), 0);
}

TEST(ZahlAusText, NumbersReadBackFromTheirOwnText) {
  EXPECT_DOUBLE_EQ(ZahlAusText(vb::Variant(1234.5)), 1234.5);
  EXPECT_DOUBLE_EQ(ZahlAusText(vb::Variant(-0.000015)), -0.000015);
  EXPECT_DOUBLE_EQ(ZahlAusText(vb::Variant(1e16)), 1e16);
  EXPECT_DOUBLE_EQ(ZahlAusText(vb::Variant::Long(42)), 42);
}

// Under settings with a decimal point the same rules rewrite into that reading's form.
TEST(ZahlAusText, FollowsTheCurrentRegionalReading) {
  vb::Culture english = vb::GermanCulture();
  english.decimal_separator = ".";
  english.group_separator = ",";
  vb::SetCurrentCulture(english);
  const double plain = ZahlAusText(vb::Variant("2.5"));
  const double german = ZahlAusText(vb::Variant("12,5"));
  vb::SetCurrentCulture(vb::GermanCulture());
  EXPECT_DOUBLE_EQ(plain, 2.5);
  EXPECT_DOUBLE_EQ(german, 125);
}

TEST(ZahlInSQLText, WritesADecimalPointWithoutGroups) {
  EXPECT_EQ(ZahlInSQLText(vb::Variant(1234.5)), "1234.5");
  EXPECT_EQ(ZahlInSQLText(vb::Variant("1.234,56")), "1234.56");
  EXPECT_EQ(ZahlInSQLText(vb::Variant(-0.25)), "-0.25");
  EXPECT_EQ(ZahlInSQLText(vb::Variant(7.0)), "7");
  EXPECT_EQ(ZahlInSQLText(vb::Variant("abc")), "0");
  EXPECT_EQ(ZahlInSQLText(vb::Variant::Null()), "0");
}

}  // namespace
}  // namespace orvo
