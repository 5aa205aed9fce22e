/*
 * Checks the VB string functions of strings.h on UTF-8 text, one behaviour per test. Table-driven
 * tests pair each computed result with its expected value, so every call runs while the table is
 * built and the loop only compares. Error cases are wrapped in lambdas, and the error number each
 * one raises is checked through ErrorOf.
 */
#include "platform/vb/strings.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::vb {
namespace {

struct TextCase {
  std::string result;
  const char* expected;
};

// "Zähler" is six characters but seven bytes. Mid from 7 is one past the end and gives "". A
// length reaching past the end, as in (5, 100), yields only the remaining "er".
TEST(StringsTest, PiecesCountCharactersNotBytes) {
  const TextCase cases[] = {
      {Mid("Zähler", 2, 3), "ähl"},  {Mid("Zähler", 3), "hler"}, {Mid("Zähler", 7), ""},
      {Mid("Zähler", 5, 100), "er"}, {Mid("abc", 2, 0), ""},     {Left("Größe", 3), "Grö"},
      {Left("ab", 5), "ab"},         {Right("Maß €", 3), "ß €"}, {Right("ab", 5), "ab"},
      {Right("ab", 0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected);
  EXPECT_EQ(Len("Zähler"), 6);
  EXPECT_EQ(Len(""), 0);
  EXPECT_EQ(Len("€"), 1);
}

// Each lambda makes one call with a start below 1, a negative length or count, an empty text where
// a character is needed, or a code outside 0-255, and every one must raise error 5.
TEST(StringsTest, InvalidPositionsRaiseError5) {
  for (const auto& call : std::initializer_list<std::function<void()>>{
           [] { Mid("abc", 0); }, [] { Mid("abc", 1, -1); }, [] { Left("abc", -1); },
           [] { Right("abc", -1); }, [] { InStr(0, "abc", "b"); }, [] { InStrRev("abc", "b", 0); },
           [] { Replace("abc", "b", "x", 0); }, [] { Asc(""); }, [] { Chr(256); }, [] { Chr(-1); },
           [] { Space(-1); }, [] { String(2, ""); }}) {
    EXPECT_EQ(ErrorOf(call), kErrInvalidCall);
  }
}

struct FindCase {
  int32_t result;
  int32_t expected;
};

// InStr("Zähler;Wert", ";") is 7 although ";" is the eighth byte. InStrRev with start 3 on "ä\b\c"
// finds the backslash at 2, because the one at 4 ends after 3. With start 5 on "abcabc" the match
// at 4 would end at 6, so the answer is 1. A start of 4 on three-character "abc" gives 0 rather
// than being clipped.
TEST(StringsTest, InStrAndInStrRevGiveCharacterPositions) {
  const FindCase cases[] = {
      {InStr("Zähler;Wert", ";"), 7},
      {InStr("abcabc", "c"), 3},
      {InStr(4, "abcabc", "c"), 6},
      {InStr(7, "abcabc", "c"), 0},
      {InStr("abc", "x"), 0},
      {InStr("", "a"), 0},
      {InStr("abc", ""), 1},
      {InStr(3, "abc", ""), 3},
      {InStr(1, "ÄRGER", "ärg", vbTextCompare), 1},
      {InStr(1, "ÄRGER", "ärg", vbBinaryCompare), 0},
      {InStr(1, "xxLIKE", "like", vbTextCompare), 3},
      {InStrRev("ä\\b\\c", "\\"), 4},
      {InStrRev("ä\\b\\c", "\\", 3), 2},
      {InStrRev("abcabc", "abc", 5), 1},
      {InStrRev("abcabc", "abc", 6), 4},
      {InStrRev("abc", "x"), 0},
      {InStrRev("abc", "abcd"), 0},
      {InStrRev("abc", "", 2), 2},
      {InStrRev("abc", "b", 4), 0},
      {InStrRev("Über", "ü", -1, vbTextCompare), 1},
  };
  // Indexed so that a failing comparison reports which case it was.
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].result, cases[i].expected) << "case " << i;
  }
}

// Replace's text compare folds only letter case: "STRASSE" matches "strasse" but "Straße" does
// not, although StrComp's text compare reads "ß" as "ss". Without text compare only the lower-case
// "ä" of "ÄäÄ" matches.
TEST(StringsTest, ReplaceAsVbDoes) {
  const TextCase cases[] = {
      {Replace("a.b.c", ".", ","), "a,b,c"},
      {Replace("#FF00#", "#", "&h"), "&hFF00&h"},
      {Replace("aaa", "a", "aa"), "aaaaaa"},     // no rescanning of the inserted text
      {Replace("abcabc", "b", "x", 3), "caxc"},  // the result begins at start
      {Replace("abcabc", "b", "x", 1, 1), "axcabc"},
      {Replace("abc", "", "x"), "abc"},
      {Replace("Straße STRASSE", "strasse", "Weg", 1, -1, vbTextCompare), "Straße Weg"},
      {Replace("ÄäÄ", "ä", "e", 1, -1, vbTextCompare), "eee"},
      {Replace("ÄäÄ", "ä", "e"), "ÄeÄ"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(StringsTest, TrimRemovesBlanksOnly) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(LTrim("  a  "), "a  ");
  EXPECT_EQ(RTrim("  a  "), "  a");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim("   "), "");
}

// "×" (215) and "÷" (247) lie among the Latin-1 letters but are no letters, so UCase leaves them
// alone.
TEST(StringsTest, CaseCoversTheWindowsLetters) {
  EXPECT_EQ(UCase("zähler öl über ß šžœÿ"), "ZÄHLER ÖL ÜBER ß ŠŽŒŸ");
  EXPECT_EQ(LCase("ZÄHLER ÖL ÜBER ß ŠŽŒŸ"), "zähler öl über ß šžœÿ");
  EXPECT_EQ(UCase("a×b÷c"), "A×B÷C");
  EXPECT_EQ(UCase("\xff"
                  "a"),
            "\xff"
            "A");  // bytes that are no UTF-8 stay as they are
}

TEST(StringsTest, AscAndChrUseWindows1252) {
  EXPECT_EQ(Asc("ä"), 228);
  EXPECT_EQ(Asc("€uro"), 128);
  EXPECT_EQ(Asc("A"), 65);
  EXPECT_EQ(Asc("Ω"), 63);  // not in the code page
  EXPECT_EQ(Chr(128), "€");
  EXPECT_EQ(Chr(228), "ä");
  EXPECT_EQ(Chr(13) + Chr(10), "\r\n");
  EXPECT_EQ(Chr(0), std::string(1, '\0'));
  // Every one of the 256 codes must survive Chr then Asc, so no two codes may share a character.
  for (int32_t code = 0; code < 256; ++code) EXPECT_EQ(Asc(Chr(code)), code);
}

TEST(StringsTest, RepeatedCharacters) {
  EXPECT_EQ(Space(3), "   ");
  EXPECT_EQ(Space(0), "");
  EXPECT_EQ(String(3, "äb"), "äää");
  EXPECT_EQ(String(2, 48), "00");
  // A code of 384 yields the same "€" as 128, while Chr rejects any code above 255.
  EXPECT_EQ(String(2, 128 + 256), "€€");
}

TEST(StringsTest, StrCompBinaryAndText) {
  EXPECT_EQ(StrComp("a", "b"), -1);
  EXPECT_EQ(StrComp("b", "a"), 1);
  EXPECT_EQ(StrComp("a", "A"), 1);
  EXPECT_EQ(StrComp("a", "A", vbTextCompare), 0);
  EXPECT_EQ(StrComp("Äpfel", "äpfel", vbTextCompare), 0);
  EXPECT_EQ(StrComp("ab", "abc"), -1);
  // Binary order is by code point, so "ä" (228) sorts after "z" (122).
  EXPECT_EQ(StrComp("z", "ä"), -1);  // by character code
  EXPECT_EQ(StrComp("ä", "b"), 1);   // by character code
  EXPECT_EQ(StrComp("", ""), 0);
}

// The text compare sorts as German users and the database expect: an umlaut with its base
// letter, "ß" as "ss", and the accent deciding only between texts that read alike.
TEST(StringsTest, TextCompareSortsUmlautsWithTheirBaseLetters) {
  struct Case {
    const char* a;
    const char* b;
    int32_t expected;
  };
  // For "Straße" against "Strasse" the base letters match, so the accent pass decides: "ß" (223)
  // is above "s" (115), giving 1. With "Strassf" the base letters decide first. "Zähler" against
  // "Zahlen" is decided by r against n before the umlaut is looked at.
  const Case cases[] = {
      {"ä", "b", -1},
      {"Äpfel", "Birne", -1},
      {"Apfel", "Äpfel", -1},
      {"ö", "p", -1},
      {"Über", "Uhr", -1},
      {"Straße", "Strasse", 1},
      {"Straße", "Strassf", -1},
      {"ZÄHLER", "zähler", 0},
      {"a", "ä", -1},
      {"Zähler", "Zahlen", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrComp(c.a, c.b, vbTextCompare), c.expected) << c.a << " / " << c.b;
    // Swapping the operands must flip the sign of every result.
    EXPECT_EQ(StrComp(c.b, c.a, vbTextCompare), -c.expected) << c.b << " / " << c.a;
  }
}

// Positions stay character positions where the fast path over ASCII meets umlauts, also
// across the eight-byte steps.
TEST(StringsTest, PositionsAcrossAsciiRunsAndUmlauts) {
  // In bytes the text is 13 "x" (0-12), "ä" (13-14), nine "y" (15-23), "ö" (24-25), ";" (26) and
  // "z" (27). The umlaut sits inside the second eight-byte block and "ö" starts the fourth. In
  // characters "ä" is 14, "ö" 24, ";" 25 and "z" 26.
  const std::string text = std::string(13, 'x') + "ä" + std::string(9, 'y') + "ö;z";
  EXPECT_EQ(Len(text), 26);
  EXPECT_EQ(Mid(text, 14, 1), "ä");
  EXPECT_EQ(Mid(text, 15, 9), std::string(9, 'y'));
  EXPECT_EQ(Mid(text, 24, 3), "ö;z");
  EXPECT_EQ(InStr(1, text, ";"), 25);
  EXPECT_EQ(InStr(20, text, "Ö;", vbTextCompare), 24);
  EXPECT_EQ(InStr(26, text, "z"), 26);
  // Start 27 is one past the last character, so even an empty find gives 0 there.
  EXPECT_EQ(InStr(27, text, "z"), 0);
  EXPECT_EQ(InStr(27, text, ""), 0);
  EXPECT_EQ(InStr(26, text, ""), 26);
  EXPECT_EQ(Right(text, 3), "ö;z");
}

// A trailing delimiter yields a trailing empty part, and a limit of 2 puts everything after the
// first delimiter into the last part.
TEST(StringsTest, SplitAndJoin) {
  using Parts = std::vector<std::string>;
  EXPECT_EQ(Split("a;b;;c", ";"), (Parts{"a", "b", "", "c"}));
  EXPECT_EQ(Split("a;b;", ";"), (Parts{"a", "b", ""}));
  EXPECT_EQ(Split("a b"), (Parts{"a", "b"}));
  EXPECT_EQ(Split("", ";"), Parts{});
  EXPECT_EQ(Split("a;b", ""), Parts{"a;b"});
  EXPECT_EQ(Split("a;b;c", ";", 2), (Parts{"a", "b;c"}));
  EXPECT_EQ(Split("aXbxc", "x", -1, vbTextCompare), (Parts{"a", "b", "c"}));
  EXPECT_EQ(Join(Parts{"a", "", "c"}, ";"), "a;;c");
  EXPECT_EQ(Join(Parts{}, ";"), "");
  EXPECT_EQ(Join(Split("x|y|z", "|"), "|"), "x|y|z");
}

}  // namespace
}  // namespace platform::vb
