/*
 * Tests the field-text functions against each other. Each table case is read with TextFieldGet,
 * then split with TextFields, whose size must equal TextFieldGetAnz and whose element n must
 * match. Further tests cover Null and Empty Variants, the 16-bit overflow reported in
 * LetzterFehler, and TextFieldInsert.
 */
#include "orvomaster/foundation/field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

TEST(TextFieldGetTest, FieldsWithAndWithoutTheLastSeparator) {
  struct Case {
    const char* text;
    int16_t n;
    const char* sep;
    const char* field;
  };
  // The cases cover a missing and a present last separator, indexes at and past the count, empty
  // fields, the "|" separator, a "|" that is plain text under ";", and multi-byte UTF-8 text and
  // separator.
  const Case cases[] = {
      {"a;b;c", 1, ";", "b"}, {"a;b;c;", 1, ";", "b"},  {"a;b;c", 2, ";", "c"},
      {"a;b;c", 3, ";", ""},  {"a;b;c;", 3, ";", ""},   {"a;;b", 1, ";", ""},
      {"a;;b", 2, ";", "b"},  {"a;b", -1, ";", ""},     {";", 0, ";", ""},
      {"x|y|", 1, "|", "y"},  {"a|b;c", 0, ";", "a|b"}, {"Zähler;Wärme", 1, ";", "Wärme"},
      {"a§b§", 1, "§", "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextFieldGet(c.text, c.n, c.sep), c.field) << c.text << " n=" << c.n;
    // All fields at once are the same fields.
    const std::vector<std::string> fields = TextFields(c.text, c.sep);
    EXPECT_EQ(static_cast<int16_t>(fields.size()), TextFieldGetAnz(c.text, c.sep)) << c.text;
    // For n outside the fields TextFieldGet gives "" but there is no element to compare, so the
    // element check is skipped.
    if (c.n >= 0 && static_cast<size_t>(c.n) < fields.size()) {
      EXPECT_EQ(fields[static_cast<size_t>(c.n)], c.field) << c.text << " n=" << c.n;
    }
  }
}

TEST(TextFieldGetTest, NullEmptyAndBlankTextsHaveNoFields) {
  for (int16_t n : {-1, 0, 1, 5}) {
    EXPECT_EQ(TextFieldGet("", n, ";"), "");
    EXPECT_EQ(TextFieldGet(vb::Variant::Null(), n, ";"), "");
    EXPECT_EQ(TextFieldGet(vb::Variant(), n, ";"), "");
  }
  EXPECT_EQ(TextFieldGet(vb::Variant("7;8"), 1, ";"), "8");
  EXPECT_EQ(TextFieldGet(vb::Variant(int32_t{42}), 0, ";"), "42");
}

TEST(TextFieldGetTest, CallersStringIsUntouched) {
  const std::string row = "1;2";
  EXPECT_EQ(TextFieldGet(row, 1, ";"), "2");
  EXPECT_EQ(row, "1;2");
}

TEST(TextFieldGetAnzTest, CountsFields) {
  EXPECT_EQ(TextFieldGetAnz("a;b", ";"), 2);
  EXPECT_EQ(TextFieldGetAnz("a;b;", ";"), 2);
  EXPECT_EQ(TextFieldGetAnz(";", ";"), 1);
  EXPECT_EQ(TextFieldGetAnz("a;;b", ";"), 3);
  EXPECT_EQ(TextFieldGetAnz("abc", ";"), 1);
  EXPECT_EQ(TextFieldGetAnz("", ";"), 0);
  EXPECT_EQ(TextFieldGetAnz(vb::Variant::Null(), ";"), 0);
  EXPECT_EQ(TextFieldGetAnz(vb::Variant("1|2|3"), "|"), 3);
}

TEST(TextFieldGetAnzTest, MoreFieldsThanA16BitCountIsAnOverflow) {
  // LetzterFehler is shared state, so it is cleared before and after: no earlier error leaks in
  // and none is left behind.
  ResetFoundationState();
  std::string text;
  // 32767 copies of "x;" fill the 16-bit count exactly; the extra "x" after the last separator
  // makes 32768 fields.
  for (int i = 0; i < 32767; ++i) text += "x;";
  EXPECT_EQ(TextFieldGetAnz(text, ";"), 32767);
  EXPECT_EQ(LetzterFehler, "");
  text += "x";
  EXPECT_EQ(TextFieldGetAnz(text, ";"), 0);
  EXPECT_EQ(LetzterFehler, "Überlauf");
  ResetFoundationState();
}

TEST(TextFieldInsertTest, PlacesTheValueBeforeFieldNOrAtTheEnd) {
  EXPECT_EQ(TextFieldInsert("a;b;c", 1, "X", ";"), "a;X;b;c;");
  EXPECT_EQ(TextFieldInsert("a;b;c;", 0, "X", ";"), "X;a;b;c;");
  EXPECT_EQ(TextFieldInsert("a;b;c", 3, "X", ";"), "a;b;c;X;");
  EXPECT_EQ(TextFieldInsert("a;b;c", -1, "X", ";"), "a;b;c;X;");
  EXPECT_EQ(TextFieldInsert("", 0, "X", ";"), "X;");
  // The input is split at ";" and rejoined with the given separator.
  EXPECT_EQ(TextFieldInsert("a;b;c", 0, "X", "|"), "X|a|b|c|");
  // "a|b" is one ";" field here, so the "|" inside it stays.
  EXPECT_EQ(TextFieldInsert("a|b;c", 1, "X", ";"), "a|b;X;c;");
}

}  // namespace
}  // namespace orvo
