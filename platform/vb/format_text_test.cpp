#include "platform/vb/format_text.h"

#include <gtest/gtest.h>

#include "platform/vb/error_testing.h"

namespace platform::vb {
namespace {

struct TextCase {
  const char* text;
  const char* pattern;
  const char* expected;
};

TEST(FormatTextTest, PlaceholdersFillFromTheRight) {
  const TextCase cases[] = {
      {"abc", "&&&&&", "abc"},       {"abcdef", "&&&", "abcdef"},
      {"ab", "@@@@", "  ab"},        {"Zähler", "&&&&&&&&&&", "Zähler"},
      {"12345", "&&&-&&", "123-45"}, {"", "&&", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(FormatText(c.text, c.pattern), c.expected) << c.text << " with " << c.pattern;
  }
}

TEST(FormatTextTest, FlagsForFillAndCase) {
  const TextCase cases[] = {
      {"123", "&&&-&&", "1-23"},   // from the right
      {"123", "!&&&-&&", "123-"},  // from the left
      {"ab", "!@@@@", "ab  "},     //
      {"abc", "@-@", "ab-c"},      // the surplus before the first placeholder
      {"abc", "!@-@", "a-bc"},     // or after the last
      {"abc", ">", "ABC"},         // no placeholders: the case of the whole text
      {"ÄbC", "<", "äbc"},         //
      {"abc", ">@@@@", " ABC"},    //
      {"AbC", "<!&&&&\"|\"", "abc|"},
      {"a!b", "\\!&&&", "!a!b"},  // an escaped flag is a literal
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(FormatText(c.text, c.pattern), c.expected) << c.text << " with " << c.pattern;
  }
}

TEST(FormatTextTest, SecondSectionWritesTheEmptyText) {
  EXPECT_EQ(FormatText("", "@;\\l\\e\\e\\r"), "leer");
  EXPECT_EQ(FormatText("x", "@;\\l\\e\\e\\r"), "x");
  EXPECT_EQ(FormatText("", "&&"), "");
  EXPECT_EQ(ErrorOf([] { FormatText("x", "@;@;@"); }), kErrInvalidCall);
}

}  // namespace
}  // namespace platform::vb
