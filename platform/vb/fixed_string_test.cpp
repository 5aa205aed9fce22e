/*
 * Checks that FixedString<N> cuts longer text, pads shorter text with blanks, counts an umlaut as
 * one character, starts as N blanks, and that an assigned copy changes without touching its
 * source.
 */
#include "platform/vb/fixed_string.h"

#include <gtest/gtest.h>

namespace platform::vb {
namespace {

TEST(FixedStringTest, PadsAndCutsToItsLength) {
  struct Case {
    std::string assigned;
    std::string held;
  };
  const Case cases[] = {
      {"12345", "1234"}, {"12", "12  "}, {"", "    "}, {"0042", "0042"},
      {"Zähler", "Zähl"},  // characters are counted, not bytes
      {"ä", "ä   "},
  };
  for (const Case& c : cases) {
    FixedString<4> text;
    text = c.assigned;
    EXPECT_EQ(text.str(), c.held) << c.assigned;
  }
  EXPECT_EQ(FixedString<6>().str(), "      ");
  EXPECT_EQ(FixedString<6>("Close Verbindung zu Z12").str(), "Close ");
}

TEST(FixedStringTest, CopiesAreIndependent) {
  FixedString<50> original = "ATDT";
  FixedString<50> copy = original;
  copy = "ATZ";
  EXPECT_EQ(std::string(original).substr(0, 5), "ATDT ");
  EXPECT_EQ(std::string(copy).substr(0, 4), "ATZ ");
}

}  // namespace
}  // namespace platform::vb
