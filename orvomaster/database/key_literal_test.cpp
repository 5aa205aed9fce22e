/*
 * Checks KeyLiteral against a table with one case for each kind of value, then KeyCriteria for a
 * text and a date. Each case carries a name that SCOPED_TRACE attaches to a failing expectation,
 * so the report says which case broke.
 */
#include "orvomaster/database/key_literal.h"

#include <gtest/gtest.h>

#include "platform/vb/vb_date.h"

namespace orvo {
namespace {

using platform::vb::Variant;

TEST(KeyLiteralTest, WritesEachKindAsItsOwnLiteral) {
  struct Case {
    const char* name;
    Variant value;
    bool as_text;
    std::string expected;
  };
  // The German text "1,5" comes back as 1.5, so a numeric text is read as a number and written
  // with "." rather than quoted.
  const Case cases[] = {
      {"a whole number", Variant(42), false, "42"},
      {"a negative number", Variant(-7), false, "-7"},
      {"a fraction", Variant(2.5), false, "2.5"},
      {"a numeric text in German", Variant("1,5"), false, "1.5"},
      {"a numeric text with blanks", Variant(" 12 "), false, "12"},
      {"a number forced to text", Variant(12), true, "'12'"},
      {"a text", Variant("Zähler"), false, "'Zähler'"},
      {"apostrophes are doubled", Variant("O'Brien"), false, "'O''Brien'"},
      {"an attempt to end the text", Variant("x' OR 'a'='a"), false, "'x'' OR ''a''=''a'"},
      {"a date", Variant(platform::vb::SerialFromCivil(2024, 3, 1, 6, 5, 4)), false,
       "'2024-03-01 06:05:04'"},
      {"Null", Variant::Null(), false, "Null"},
      {"Empty", Variant(), true, "Null"},
      {"True", Variant(true), false, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyLiteral(c.value, c.as_text), c.expected);
  }
  // KeyCriteria puts a date between "#" marks where KeyLiteral uses apostrophes, and a date-only
  // serial shows its time as 00:00:00.
  EXPECT_EQ(KeyCriteria("Name", Variant("O'Brien"), false), "[Name] = 'O''Brien'");
  EXPECT_EQ(KeyCriteria("Tag", Variant(platform::vb::SerialFromCivil(2024, 3, 1)), false),
            "[Tag] = #2024-03-01 00:00:00#");
}

}  // namespace
}  // namespace orvo
