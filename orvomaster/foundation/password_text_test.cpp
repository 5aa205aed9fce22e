#include "orvomaster/foundation/password_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvo {
namespace {

// The "&h" text of `password`, through the encoding direction.
std::string Encode(std::string password) {
  std::string result;
  EXPECT_EQ(PasswortCodieren(password, result), 0);
  return result;
}

std::string Decode(std::string hex_text) {
  std::string result;
  EXPECT_EQ(PasswortCodieren(hex_text, result), 0);
  return result;
}

class PasswordTextTest : public ::testing::Test {
 protected:
  void TearDown() override { ::unsetenv("ORVO_PASSWORD_KEY"); }
};

TEST_F(PasswordTextTest, EncodesWithTheBuiltInKey) {
  // 'a' ^ 'q' = 0x10, 'b' ^ '5' = 0x57, 'ü' (252) ^ 'ü' = 0, 'ä' (228) ^ 'r' = 0x96.
  EXPECT_EQ(Encode("ab"), "&h1057");
  EXPECT_EQ(Encode("abüä"), "&h10570096");
  EXPECT_EQ(Encode(""), "&h");

  std::string text = "ab";
  std::string result;
  PasswortCodieren(text, result);
  EXPECT_EQ(text, "\x10W");  // the raw scrambled characters
}

TEST_F(PasswordTextTest, DecodesWhatItEncoded) {
  for (const char* password : {"Geheim!", "x", "Pass wort;ÄÖÜß€", "&", "h&"}) {
    const std::string hex_text = Encode(password);
    ASSERT_EQ(hex_text.rfind("&h", 0), 0u);
    EXPECT_EQ(Decode(hex_text), password);
  }
}

TEST_F(PasswordTextTest, HexReadingRules) {
  EXPECT_EQ(Decode("&h10570"), "ab\u00FC");   // a lone last digit: 0 ^ 'ü'
  EXPECT_EQ(Decode("&h105703"), "ab\u00FF");  // 3 ^ 'ü' = 0xFF
  EXPECT_EQ(Decode("&h1G"), "p");             // reading stops at G: 1 ^ 'q'
  EXPECT_EQ(Decode("&hG1"), "q");             // no digit: 0 ^ 'q'
  EXPECT_EQ(Decode("&h1f"), "n");             // lower-case digits read too
}

TEST_F(PasswordTextTest, KeyStartsAgainAfterItsLastCharacter) {
  const std::string hex_text = Encode(std::string(33, 'a'));
  ASSERT_EQ(hex_text.size(), 2 + 66u);
  EXPECT_EQ(hex_text.substr(2 + 31 * 2, 4), hex_text.substr(2, 4));
  EXPECT_NE(hex_text.substr(2 + 30 * 2, 2), hex_text.substr(2, 2));
}

TEST_F(PasswordTextTest, PlainTextHoldingHexMarkIsOnlyScrambled) {
  std::string text = "ab&h";
  std::string result;
  PasswortCodieren(text, result);
  EXPECT_EQ(text, "ab&h");
  // 'a' ^ 'q', 'b' ^ '5', '&' ^ 'ü' = 0xDA ("Ú"), 'h' ^ 'r' = 0x1A.
  EXPECT_EQ(result, "\x10W\u00DA\x1A");
}

TEST_F(PasswordTextTest, KeyComesFromTheSetting) {
  ::setenv("ORVO_PASSWORD_KEY", "A", 1);
  EXPECT_EQ(Encode("aa"), "&h2020");
  EXPECT_EQ(Decode("&h2020"), "aa");
  ::setenv("ORVO_PASSWORD_KEY", "", 1);  // empty: the built-in key
  EXPECT_EQ(Encode("ab"), "&h1057");
}

}  // namespace
}  // namespace orvo
