/*
 * Tests the two replacements with a table of cases for ReplaceText and single checks for
 * ErsetzeErstes. The cases cover overlap, counts, empty find, letter case and multibyte
 * characters.
 */
#include "orvomaster/foundation/string_ops.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo {
namespace {

TEST(ReplaceTextTest, ReplacesNonOverlappingOccurrencesUpToCount) {
  struct Case {
    const char* text;
    const char* find;
    const char* with;
    int32_t count;
    const char* result;
  };
  // "aaa" with "aa" gives "ba": the first match covers bytes 0–1, and the search resumes at byte
  // 2, where only one "a" is left. Count 1 replaces only the first dot, and counts 0 and -5 change
  // nothing.
  const Case cases[] = {
      {"aaaa", "aa", "b", 1000, "bb"},          {"aaa", "aa", "b", 1000, "ba"},
      {"aa", "a", "aa", 1000, "aaaa"},  // inserted text is not searched again
      {"a.b.c", ".", ",", 1, "a,b.c"},          {"a.b.c", ".", ",", 0, "a.b.c"},
      {"a.b.c", ".", ",", -5, "a.b.c"},         {"a.b.c", "", ",", 1000, "a.b.c"},
      {"abc", "x", "y", 1000, "abc"},           {"Datei.dat", ".dat", ".sav", 1000, "Datei.sav"},
      {"X.DAT", ".dat", ".sav", 1000, "X.DAT"},  // letter case counts
      {"yG5;1;G5;2", "G5;", "", 1000, "y1;2"},  {"Zähler ä", "ä", "ae", 1000, "Zaehler ae"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ReplaceText(text, c.find, c.with, c.count);
    EXPECT_EQ(text, c.result) << c.text << " / " << c.find << " / " << c.count;
  }
}

TEST(ErsetzeErstesTest, ReplacesOnlyTheFirstOccurrence) {
  // Only the first bracket is replaced; the later "[" stays.
  EXPECT_EQ(ErsetzeErstes("x[1][2]", "[", " "), "x 1][2]");
  EXPECT_EQ(ErsetzeErstes("x[1][2]", "[", ""), "x1][2]");
  EXPECT_EQ(ErsetzeErstes("abc", "z", "y"), "abc");
  // The uppercase ".DAT" is passed over and the lowercase match is replaced.
  EXPECT_EQ(ErsetzeErstes("a.DAT.dat", ".dat", ".sav"), "a.DAT.sav");
  EXPECT_EQ(ErsetzeErstes("abc", "", ">"), ">abc");
  EXPECT_EQ(ErsetzeErstes("", "", ">"), "");
}

}  // namespace
}  // namespace orvo
