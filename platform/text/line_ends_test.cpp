/*
 * Checks splitting for each mix of line ends, and that a reader keeps reading when a CR is the
 * last byte it has.
 */
#include "platform/text/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::text {
namespace {

// Every line of `bytes` as TakeLine hands them out.
std::vector<std::string> AllLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) lines.emplace_back(TakeLine(bytes));
  return lines;
}

TEST(LineEndsTest, CrLfLfAndALoneCrEachEndOneLine) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"\r", {""}},
      {"a\r\n\nb", {"a", "", "b"}},
      {"ohne Ende", {"ohne Ende"}},
  };
  for (const auto& c : cases) EXPECT_EQ(AllLines(c.bytes), c.lines) << c.bytes;
}

TEST(LineEndsTest, ACrAtTheEndOfWhatWasReadLeavesTheLineOpen) {
  EXPECT_FALSE(HoldsWholeLine("abc"));
  EXPECT_FALSE(HoldsWholeLine("abc\r"));  // the LF of a CR LF may still come
  EXPECT_TRUE(HoldsWholeLine("abc\r\n"));
  EXPECT_TRUE(HoldsWholeLine("abc\rd"));
  EXPECT_TRUE(HoldsWholeLine("abc\n"));
}

}  // namespace
}  // namespace platform::text
