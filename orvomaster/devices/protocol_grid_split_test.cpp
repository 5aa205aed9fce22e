/*
 * Tests TextZerlegen's fields, its returned last index, and the text and separator it writes back.
 * It also covers the Empty result for an empty text.
 */
#include "orvomaster/devices/protocol_grid_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb/convert.h"

namespace orvo {
namespace {

TEST(TextZerlegenTest, SplitsAndWritesTheClosedTextBack) {
  struct Case {
    std::string text;
    std::string separator;
    std::vector<std::string> fields;
    int32_t last;
    std::string text_after;
    std::string separator_after;
  };
  // "a;;b;" keeps the empty middle field and adds no empty field after the closing separator.
  // "a;b" with an empty separator shows both the ";" default and the appended closing separator.
  const std::vector<Case> cases = {
      {"a;b;c", ";", {"a", "b", "c"}, 2, "a;b;c;", ";"},
      {"a;;b;", ";", {"a", "", "b"}, 2, "a;;b;", ";"},
      {"a;b", "", {"a", "b"}, 1, "a;b;", ";"},
      {"1|2|", "|", {"1", "2"}, 1, "1|2|", "|"},
      {"x", ";", {"x"}, 0, "x;", ";"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> fields;
    std::string text = c.text;
    std::string separator = c.separator;
    EXPECT_EQ(platform::vb::CLng(TextZerlegen(fields, text, separator)), c.last) << c.text;
    EXPECT_EQ(fields, c.fields) << c.text;
    EXPECT_EQ(text, c.text_after) << c.text;
    EXPECT_EQ(separator, c.separator_after) << c.text;
  }
}

TEST(TextZerlegenTest, AnEmptyTextGivesNoResult) {
  // Both stale entries must be replaced by a single empty element, and the empty separator must
  // still be set to ";".
  std::vector<std::string> fields = {"old", "older"};
  std::string text;
  std::string separator;
  EXPECT_TRUE(TextZerlegen(fields, text, separator).IsEmpty());
  EXPECT_EQ(fields, std::vector<std::string>{""});
  EXPECT_EQ(separator, ";");
}

}  // namespace
}  // namespace orvo
