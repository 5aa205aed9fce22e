/*
 * Checks that German text, the euro sign and quotes map into 1252 and back. It also checks that
 * all 256 bytes survive a round trip, and that unmappable or broken UTF-8 becomes '?'.
 */
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(CodepageTest, UmlautsAndEuroSurviveTheRoundTrip) {
  const std::string utf8 = "Zähler Größe 12 € „x“";
  const std::string bytes = Utf8ToCp1252(utf8);
  EXPECT_EQ(bytes,
            "Z\xE4hler Gr\xF6\xDF"
            "e 12 \x80 \x84x\x93");
  EXPECT_EQ(Cp1252ToUtf8(bytes), utf8);
}

TEST(CodepageTest, EveryByteMapsAndMapsBack) {
  // Every byte comes back, including the five undefined ones, because their C1 controls are found
  // again in the table.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << "byte " << b;
  }
}

TEST(CodepageTest, CharactersOutsideThePageBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\u03A9b"), "a?b");  // Greek Omega
  EXPECT_EQ(Utf8ToCp1252("a\xFF"
                         "b"),
            "a?b");                        // not UTF-8 at all
  // A lone lead byte at the end decodes to U+FFFD, which has no 1252 byte.
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");  // sequence cut off
}

}  // namespace
}  // namespace platform::text
