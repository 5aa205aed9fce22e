/*
 * Tests Format on numbers, dates, texts and Variant subtypes, with pattern sections and named
 * formats, and checks that patterns it cannot read raise error 5. Most tests expect the German
 * culture: decimal comma, "Wahr" and "Falsch", and the euro after the amount. OtherCultureTest
 * changes the current culture for its tests and restores the German one afterwards.
 */
#include "platform/vb/format.h"

#include <gtest/gtest.h>

#include "platform/vb/culture.h"
#include "platform/vb/dates.h"
#include "platform/vb/error_testing.h"

namespace platform::vb {
namespace {

TEST(FormatTest, NumbersAsDatesWithDatePatterns) {
  // The day numbers 1 to 7 are 31.12.1899 to 06.01.1900, Sunday to Saturday.
  const char* names[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  // An integer Variant with a date pattern is read as a day number.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Format(Variant(i + 1), "ddd"), names[i]);
  // The whole part 25570 gives the day and the fraction .5 gives noon.
  EXPECT_EQ(Format(25570.5, "dd.mm.yyyy hh:nn"), "02.01.1970 12:00");
}

TEST(FormatTest, DatesAsNumbersWithNumberPatterns) {
  // A date under a number pattern writes its serial with the German decimal comma.
  EXPECT_EQ(Format(VbDate{25570.5}, "0.0"), "25570,5");
  EXPECT_EQ(Format(VbDate{25570.5}, "General Number"), "25570,5");
}

TEST(FormatTest, TextValues) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* expected;
  };
  // Text cases: " 1.234,5 " loses its blanks and its group separator. "Zähler" with ten "&" stays
  // whole because "ä" is one character.
  const Case cases[] = {
      {"3", "00", "03"},                       // a numeric text formats as a number
      {"2,5", "0.00", "2,50"},                 // read under German settings
      {" 1.234,5 ", "#,##0.00", "1.234,50"},   //
      {"abc", "0.00", "abc"},                  // no number: unchanged
      {"15.08.2021", "yyyymmdd", "20210815"},  // a date text formats as a date
      {"15.8.2021 7:05", "hh:nn", "07:05"},    //
      {"kein Datum", "dd.mm.yyyy", "kein Datum"},
      {"Zähler", "&&&&&&&&&&", "Zähler"},
      {"abc", "", "abc"},
  };
  for (const Case& c : cases) {
    // The explicit string_view here, and the literal and std::string in the two checks below, show
    // that each kind of text formats the same way.
    EXPECT_EQ(Format(std::string_view(c.text), c.pattern), c.expected)
        << c.text << " with " << c.pattern;
  }
  EXPECT_EQ(Format("07", "0000"), "0007");
  EXPECT_EQ(Format(std::string("7"), "000"), "007");
}

struct VariantCase {
  Variant value;
  const char* pattern;
  const char* expected;
};

TEST(FormatTest, VariantSubtypes) {
  const VbDate date = SerialFromCivil(2026, 3, 1, 12, 5, 0);
  // Null and Empty write an empty text. An empty pattern writes the general form, so 0.1 + 0.2
  // gives "0,3". Currency{15000} gives "1,50", so a Currency holds four decimal places. True
  // writes "Wahr" as text and -1 as a number.
  const VariantCase cases[] = {
      {Variant::Null(), "0.00", ""},
      {Variant(), "#,###.00", ""},
      {Variant(3.5), "", "3,5"},
      {Variant(0.1 + 0.2), "", "0,3"},
      {Variant::Integer(42), "0000", "0042"},
      {Variant::Long(-7), "00", "-07"},
      {Variant::Byte(5), "  00", "  05"},
      {Variant::Single(2.0005f), "0.###", "2,001"},
      {Variant(Currency{15000}), "0.00", "1,50"},
      {Variant(true), "", "Wahr"},
      {Variant(true), "0", "-1"},
      {Variant(date), "", "01.03.2026 12:05:00"},
      {Variant(date), "yyyymmdd", "20260301"},
      {Variant(date), "Long Date", "Sonntag, 1. März 2026"},
      {Variant(date), "Short Date", "01.03.2026"},
      {Variant(date), "Long Time", "12:05:00"},
      {Variant(date), "&&&&&&&&&&&&&&&&&&&&", "01.03.2026 12:05:00"},
      {Variant("15.08.2021"), "dd.mm.yy", "15.08.21"},
      {Variant("42"), "0000", "0042"},
      {Variant(1.0), "Currency", "1,00 €"},
  };
  for (const VariantCase& c : cases) {
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.pattern;
  }
}

TEST(FormatTest, NamedFormatsUnderGermanSettings) {
  const VbDate afternoon = SerialFromCivil(2021, 8, 15, 17, 22, 5);
  const VbDate march = SerialFromCivil(2026, 3, 1, 9, 5, 0);
  // Format matches named formats without regard to case. "Fixed" rounds 0.005 up to "0,01", and
  // "Medium Date" uses German month abbreviations such as "Mrz".
  const VariantCase cases[] = {
      {Variant(1234.5), "Fixed", "1234,50"},
      {Variant(-1234.5), "Fixed", "-1234,50"},
      {Variant(0.005), "Fixed", "0,01"},
      {Variant(1234.5), "Standard", "1.234,50"},
      {Variant(1234567.891), "standard", "1.234.567,89"},  // names without regard to case
      {Variant(0.5), "Percent", "50,00%"},
      {Variant(0.12345), "Percent", "12,35%"},
      {Variant(1234.5), "Scientific", "1,23E+03"},
      {Variant(0.000123), "Scientific", "1,23E-04"},
      {Variant(0.0), "Yes/No", "Nein"},
      {Variant(5.0), "Yes/No", "Ja"},
      {Variant(true), "Yes/No", "Ja"},
      {Variant(true), "True/False", "Wahr"},
      {Variant(false), "True/False", "Falsch"},
      {Variant(0.0), "On/Off", "Aus"},
      {Variant::Integer(-1), "On/Off", "Ein"},
      {Variant("1234,5"), "Standard", "1.234,50"},  // a numeric text as its number
      {Variant(afternoon), "Medium Date", "15-Aug-21"},
      {Variant(march), "Medium Date", "01-Mrz-26"},
      {Variant(afternoon), "Short Time", "17:22"},
      {Variant(afternoon), "Medium Time", "05:22 "},  // German settings name no half day
      {Variant(march), "Medium Time", "09:05 "},
      {Variant(afternoon), "Long Time", "17:22:05"},
      {Variant(afternoon), "General Date", "15.08.2021 17:22:05"},
      {Variant(afternoon.serial), "Short Date", "15.08.2021"},
  };
  for (const VariantCase& c : cases) {
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.pattern;
  }
}

TEST(FormatTest, SectionsAndFlagsThroughFormat) {
  // The negative section writes the value without its own "-".
  EXPECT_EQ(Format(-5.0, "0;(0)"), "(5)");
  // A zero with three sections takes the third, whose escaped "-" is literal.
  EXPECT_EQ(Format(Variant::Long(0), "0;(0);\\-"), "-");
  EXPECT_EQ(Format("abc", ">"), "ABC");  // a text pattern even without placeholders
  EXPECT_EQ(Format("abc", "!@@@@"), "abc ");
  EXPECT_EQ(Format(Variant("xy"), "<@@@"), " xy");
  // Null writes only a section of its own: the fourth of a number pattern, the second of a
  // text pattern.
  EXPECT_EQ(Format(Variant::Null(), "0;-0;0;\\-\\-"), "--");
  EXPECT_EQ(Format(Variant::Null(), "@;\\l\\e\\e\\r"), "leer");
  // Only two number sections leave Null without a section of its own, so it writes "".
  EXPECT_EQ(Format(Variant::Null(), "0;-0"), "");
  // An empty text also takes the text pattern's second section.
  EXPECT_EQ(Format(Variant(""), "@;\\l\\e\\e\\r"), "leer");
}

TEST(FormatTest, PatternsNotUnderstoodRaiseError5) {
  // A date writes one section.
  EXPECT_EQ(ErrorOf([] { Format(VbDate{44423.5}, "dd.mm.yyyy;hh"); }), kErrInvalidCall);
  // Five number sections are more than the four a number pattern allows.
  EXPECT_EQ(ErrorOf([] { Format(1.0, "0;0;0;0;0"); }), kErrInvalidCall);
  // A text pattern allows two sections, so three raise error 5.
  EXPECT_EQ(ErrorOf([] { Format("x", "@;@;@"); }), kErrInvalidCall);
}

TEST(FormatTest, CurrencyText) {
  // CurrencyText rounds to two places, groups thousands and puts the symbol after the amount.
  EXPECT_EQ(CurrencyText(1), "1,00 €");
  EXPECT_EQ(CurrencyText(-1234.5), "-1.234,50 €");
  EXPECT_EQ(CurrencyText(0.005), "0,01 €");
}

class OtherCultureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the separators and the currency symbol and its place change; every other field stays
    // German.
    Culture english = GermanCulture();
    english.decimal_separator = ".";
    english.group_separator = ",";
    english.currency_symbol = "$";
    english.currency_symbol_after = false;
    SetCurrentCulture(english);
  }
  // Restoring German settings keeps the later tests on the culture they expect.
  void TearDown() override { SetCurrentCulture(GermanCulture()); }
};

TEST_F(OtherCultureTest, FormatFollowsTheCurrentCulture) {
  EXPECT_EQ(Format(1234.5, "#,##0.00"), "1,234.50");
  // An empty pattern also follows the current culture's decimal separator.
  EXPECT_EQ(Format(0.5, ""), "0.5");
  EXPECT_EQ(CurrencyText(1), "$1.00");
}

}  // namespace
}  // namespace platform::vb
