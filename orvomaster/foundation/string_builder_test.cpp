/*
 * Tests concat: the empty start, appending pieces, Clear with reuse, the character count and a
 * long run of appends through several buffer growths.
 */
#include "orvomaster/foundation/string_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo {
namespace {

TEST(ConcatTest, AppendsUntilClear) {
  concat text;
  EXPECT_EQ(text.Value(), "");
  EXPECT_EQ(text.Length(), 0);
  text.Concat("ab");
  // An empty piece changes neither the text nor its length.
  text.Concat("");
  text.Concat("c");
  EXPECT_EQ(text.Value(), "abc");
  EXPECT_EQ(text.Length(), 3);

  text.Clear();
  EXPECT_EQ(text.Value(), "");
  EXPECT_EQ(text.Length(), 0);
  text.Concat("Wärme");
  // "Wärme" takes six bytes in UTF-8 but counts five.
  EXPECT_EQ(text.Length(), 5);  // characters, not bytes
}

TEST(ConcatTest, ManyPiecesMakeOneText) {
  concat sql;
  std::string expected;
  // 5000 pieces force the buffer to grow several times. The result must still equal a plain
  // std::string append.
  for (int i = 0; i < 5000; ++i) {
    const std::string piece = "(" + std::to_string(i) + "),";
    sql.Concat(piece);
    expected += piece;
  }
  EXPECT_EQ(sql.Value(), expected);
}

}  // namespace
}  // namespace orvo
