/*
 * Checks which table names IsRawTableName accepts, and how QuotedRawTableName quotes a name for an
 * engine type: brackets for types 1 and 2, backticks for type 5.
 */
#include "orvomaster/database/raw_table_name.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(RawTableNameTest, AcceptsOnlyLettersDigitsUnderscoreAndDash) {
  struct Case {
    const char* name;
    bool accepted;
  };
  const Case cases[] = {
      {"S0012", true}, {"Z2519", true}, {"tb_Tolv-2", true}, {"0815", true},
      {"", false},     {"S 12", false}, {"S1;DROP", false},  {"O'Neil", false},
      {"[S1]", false}, {"S1`", false},  {"Zähler", false},   {"a.b", false},
  };
  for (const Case& c : cases) {
    // The name is streamed into the failure message, so a failing case shows which name it was.
    EXPECT_EQ(IsRawTableName(c.name), c.accepted) << c.name;
  }
}

TEST(RawTableNameTest, QuotesForTheEngine) {
  EXPECT_EQ(QuotedRawTableName("S-1", 1), "[S-1]");
  EXPECT_EQ(QuotedRawTableName("S-1", 2), "[S-1]");
  EXPECT_EQ(QuotedRawTableName("S-1", 5), "`S-1`");
}

}  // namespace
}  // namespace orvo
