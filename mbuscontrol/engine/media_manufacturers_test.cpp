/*
 * Checks the medium and manufacturer conversions against fixed expectations: table cases for
 * medium names in several languages, a full round trip over every 15-bit manufacturer code, and
 * edge texts for CalculateManufacturer. The medium tests set the current language for each case
 * through ScopedLanguage, because ExtractMedium and CalculateMedium read it rather than taking it
 * as an argument.
 */
#include "mbuscontrol/engine/media_manufacturers.h"

#include <gtest/gtest.h>

#include <string>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/testing/language_testing.h"

namespace mbus {
namespace {

TEST(MediumTest, ExtractMedium) {
  struct Case {
    int variable;
    unsigned char medium;
    int language;
    const char* expected;
  };
  // A variable value of -1 counts as variable data, since only 0 selects the fixed table; 0x20 and
  // 0xFF lie past that table's 32 rows and give Unknown in the case's language.
  const Case cases[] = {
      {1, 0x07, 0, "Water"},        {1, 0x07, 1, "Wasser"},        {1, 0x04, 0, "Heat_(outlet)"},
      {1, 0x0C, 0, "Heat_(inlet)"}, {1, 0x06, 0, "Warm_Water"},    {1, 0x15, 0, "Hot_Water"},
      {1, 0x16, 0, "Cold_Water"},   {1, 0x0D, 1, "Wärme/Kühlung"}, {1, 0x0F, 0, "Unknown"},
      {1, 0x1F, 0, "Reserved"},     {1, 0x20, 0, "Unknown"},       {1, 0xFF, 1, "Unbekannt"},
      {0, 0x06, 0, "Hot_Water"},    {0, 0x0A, 0, "Gas_M2"},        {0, 0x0F, 0, "Reserved"},
      {0, 0x10, 0, "Unknown"},      {0, 0x04, 4, "Жара"},          {-1, 0x02, 2, "Electricité"},
  };
  for (const Case& c : cases) {
    ScopedLanguage scope(c.language);
    EXPECT_EQ(ExtractMedium(c.variable, c.medium), c.expected)
        << c.variable << " " << int(c.medium);
  }
}

TEST(MediumTest, CalculateMediumFindsTheNameInTheCurrentLanguage) {
  {
    ScopedLanguage english(0);
    EXPECT_EQ(CalculateMedium(1, "Water"), 7);
    EXPECT_EQ(CalculateMedium(1, "Cold_Water"), 0x16);
    EXPECT_EQ(CalculateMedium(0, "Heat_M2"), 0x0B);
    EXPECT_EQ(CalculateMedium(1, "Heat_M2"), 0);      // fixed-data name, variable table
    EXPECT_EQ(CalculateMedium(1, "water"), 0);        // case counts
    EXPECT_EQ(CalculateMedium(1, "Wasser"), 0);       // other language
    EXPECT_EQ(CalculateMedium(1, "Reserved"), 0x10);  // first match
  }
  ScopedLanguage german(1);
  EXPECT_EQ(CalculateMedium(1, "Wasser"), 7);
}

TEST(MediumTest, ChangeMediumLanguage) {
  struct Case {
    int from;
    int to;
    const char* in;
    const char* out;
  };
  // Language 8 is still accepted, while 9 or -1 leave the text unchanged; Hot_Water is in both
  // tables and is found in the variable one first.
  const Case cases[] = {
      {0, 1, "Heat_(inlet)", "Wärme_(Vorlauf)"},
      {1, 0, "Wärme_(Vorlauf)", "Heat_(inlet)"},
      {0, 4, "Water", "Вода"},
      {0, 1, "Heat_M2", "Wärme_M2"},  // only in the fixed-data table
      {0, 1, "Hot_Water", "Heiß_Wasser"},
      {0, 8, "Water", "Water"},
      {0, 9, "Heat_(inlet)", "Heat_(inlet)"},
      {-1, 1, "Water", "Water"},
      {0, 1, "Seawater", "Seawater"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    ChangeMediumLanguage(c.from, c.to, text);
    EXPECT_EQ(text, c.out) << c.in << " " << c.from << "->" << c.to;
  }
}

// The expected letters follow from the 5-bit groups; for example, 0x1938 splits into 6, 9 and 24,
// which gives "FIX".
TEST(ManufacturerTest, LettersOfRealMeters) {
  struct Case {
    unsigned short code;
    const char* letters;
  };
  // Codes as read from the headers of real meters' answers.
  const Case cases[] = {
      {0x0443, "ABC"}, {0x0477, "ACW"}, {0x1593, "ELS"}, {0x2C2D, "KAM"},
      {0x32A7, "LUG"}, {0x4CAE, "SEN"}, {0x6A4D, "ZRM"}, {0x1938, "FIX"},
      {0x4024, "PAD"}, {0x0000, "@@@"}, {0xAC2D, "KAM"},  // bit 15 is not part of the letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractManufacturer(c.code), c.letters) << std::hex << c.code;
  }
}

TEST(ManufacturerTest, CalculateUndoesExtractForEveryCode) {
  // The codes stop below 0x8000 because Extract drops bit 15, so 0x8000 would come back as 0;
  // ASSERT ends the loop at the first mismatch instead of reporting up to 32768 failures.
  for (int code = 0; code < 0x8000; ++code) {
    ASSERT_EQ(CalculateManufacturer(ExtractManufacturer(static_cast<unsigned short>(code))), code);
  }
}

TEST(ManufacturerTest, CalculateOfShortAndOddTexts) {
  EXPECT_EQ(CalculateManufacturer("KAMSTRUP"), 0x2C2D);  // only three letters count
  EXPECT_EQ(CalculateManufacturer("AB"), 0x0400);        // missing letter counts 0
  // The embedded NUL ends the text at "AB", so the trailing C is ignored.
  EXPECT_EQ(CalculateManufacturer(std::string("AB\0C", 4)), 0x0400);
  EXPECT_EQ(CalculateManufacturer(""), 0xF7C0);
  // The letters a, b and c are groups 33, 34 and 35: 33·1024 + 34·32 + 35 = 34915, which is
  // 0x8863.
  EXPECT_EQ(CalculateManufacturer("abc"), 0x8863);  // lower case wraps modulo 65536
}

}  // namespace
}  // namespace mbus
