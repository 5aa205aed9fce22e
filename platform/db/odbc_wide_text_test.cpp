/*
 * Round-trips text with two-, three- and four-byte characters, and checks that a stray 0xFF byte
 * and an unpaired surrogate each become U+FFFD.
 */
#include "platform/db/odbc_wide_text.h"

#include <gtest/gtest.h>

namespace platform::db {
namespace {

TEST(OdbcWideTextTest, RoundTripsEveryPlaneAndReplacesBrokenInput) {
  const std::string text = "Zähler € 😀 x";
  std::u16string wide = ToUtf16(text);
  EXPECT_EQ(wide, u"Zähler € 😀 x");
  EXPECT_EQ(FromUtf16(wide), text);
  EXPECT_EQ(ToUtf16("a\xff"
                    "b"),
            u"a\uFFFDb");  // not UTF-8
  // The literal is split so that "b" is not read as a further hex digit of the escape.
  EXPECT_EQ(FromUtf16(u"a\xD800"
                      "b"),
            "a\uFFFDb");  // unpaired surrogate
}

}  // namespace
}  // namespace platform::db
