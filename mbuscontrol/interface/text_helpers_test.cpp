/*
 * Checks the text helpers against fixed examples and against each other: pair reading against the
 * engine's reader, ByteDigits against the single-byte forms, LowBytesView against LowBytes, and
 * each byte-text reader with and without its accepted list. Agreement tests catch a difference in
 * any case, not only in the listed examples.
 */
#include "mbuscontrol/interface/text_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

// Traced: "4G" gives 4Fh because "G" lies in 48 to 102 but outside "A" to "E", so it counts 15;
// "4g" fails because "g" is 103; " 0" fails because the space is 32.
TEST(HexAscToByteTest, ReadsPairsInTheRangeZeroToSmallF) {
  struct Case {
    char high, low;
    int ok;
    unsigned char byte;
  } cases[] = {
      {'4', '1', 1, 0x41}, {'4', 'G', 1, 0x4F}, {'4', ':', 1, 0x4F}, {'a', 'E', 1, 0xAE},
      {'f', 'F', 1, 0xFF}, {'4', 'g', 0, 0x00}, {' ', '0', 0, 0x00},
  };
  for (const Case& c : cases) {
    // The byte is preset to 55h so the test shows it is overwritten, with 0, on failure too.
    unsigned char byte = 0x55;
    EXPECT_EQ(HexAscToByte(c.high, c.low, &byte), c.ok) << c.high << c.low;
    EXPECT_EQ(byte, c.byte) << c.high << c.low;
  }
}

// The pair reader of the interface and the engine's agree on every pair of 8-bit characters.
TEST(HexAscToByteTest, AgreesWithTheEngineOnEveryPair) {
  // All 65,536 pairs, including bytes above 127, which become negative chars where char is signed.
  for (int high = 0; high < 256; ++high) {
    for (int low = 0; low < 256; ++low) {
      const char pair[2] = {static_cast<char>(high), static_cast<char>(low)};
      unsigned char engine = 0x55;
      unsigned char here = 0x55;
      const int engine_ok = MBChannel::HexAscToByte(pair, &engine);
      // ASSERT stops at the first disagreement instead of reporting thousands.
      ASSERT_EQ(HexAscToByte(pair[0], pair[1], &here), engine_ok) << high << " " << low;
      ASSERT_EQ(here, engine) << high << " " << low;
    }
  }
}

TEST(TextFormsTest, DigitsAndPadding) {
  EXPECT_EQ(ByteToHexAsc(0x0A), "0A");
  EXPECT_EQ(ByteToDecAsc(7), "007");
  EXPECT_EQ(ByteToDecAsc(255), "255");
  EXPECT_EQ(PadTextLeft("12", 5, '0'), "00012");
  // A longer text keeps its first five characters, not its last.
  EXPECT_EQ(PadTextLeft("123456", 5, '0'), "12345");
}

// Every byte value as three decimal digits and as two hexadecimal ones, as the single-byte
// forms write them.
TEST(TextFormsTest, ByteDigitsOfEveryByteValue) {
  unsigned char all[256];
  std::string decimal;
  std::string hex;
  // The expected texts come from ByteToDecAsc and ByteToHexAsc, so ByteDigits must match them for
  // all 256 values.
  for (int b = 0; b < 256; ++b) {
    all[b] = static_cast<unsigned char>(b);
    decimal += ByteToDecAsc(all[b]);
    hex += ByteToHexAsc(all[b]);
  }
  EXPECT_EQ(ByteDigits(all, 256, true), decimal);
  EXPECT_EQ(ByteDigits(all, 256, false), hex);
  const unsigned char some[] = {0, 9, 10, 99, 100, 255};
  EXPECT_EQ(ByteDigits(some, 6, true), "000009010099100255");
  // Traced: 99 is "099" and 63h, 100 is "100" and 64h.
  EXPECT_EQ(ByteDigits(some, 6, false), "00090A6364FF");
  EXPECT_EQ(ByteDigits(some, 0, true), "");
}

TEST(LowBytesTest, TakesTheLowByteOfEachUtf16CodeUnit) {
  EXPECT_EQ(LowBytes("A\xC3\xA4"), std::string("A\xE4"));    // ä U+00E4
  EXPECT_EQ(LowBytes("\xE2\x82\xAC"), std::string("\xAC"));  // € U+20AC
  // U+1F600 is a surrogate pair in UTF-16, so it gives two low bytes.
  EXPECT_EQ(LowBytes("\xF0\x9F\x98\x80").size(), 2u);        // outside the BMP: two units
  EXPECT_EQ(LowBytes("123456789012", 9), "123456789");
}

// The cases cover a plain text, a cut plain text, a two-byte character inside and past the limit,
// "€" just past the limit, a surrogate pair split by the limit, and the empty text.
TEST(LowBytesTest, TheViewIsTheTextWhenPlainAndTheLowBytesOtherwise) {
  struct Case {
    std::string text;
    std::size_t max;
  } cases[] = {{"68 0A", 100},
               {"123456789012", 9},
               {"A\xC3\xA4"
                "B",
                100},
               {"A\xC3\xA4"
                "B",
                2},
               {"12\xE2\x82\xAC", 2},
               {"\xF0\x9F\x98\x80"
                "1",
                3},
               {"", 5}};
  for (const Case& c : cases) {
    std::string storage;
    EXPECT_EQ(LowBytesView(c.text, c.max, &storage), LowBytes(c.text, c.max)) << c.text;
  }
}

// The text with each "~" made a zero character.
std::string WithZeros(std::string text) {
  // "~" stands for the zero character because a const char* text would end at a real zero.
  std::replace(text.begin(), text.end(), '~', '\0');
  return text;
}

// The reader without the accepted pairs reads exactly the bytes of the one that keeps them.
TEST(ByteTextReadersTest, HexReadingsWithAndWithoutThePairsAgree) {
  const char* texts[] = {"680A0A6808", "68 0",   "0102f", "zz01gg02", "0",           "",
                         "01~203",     "0~0102", "~102",  "ff:@`F",   "A1b2C3d4E5f6"};
  for (const char* text : texts) {
    std::vector<std::string> pairs;
    EXPECT_EQ(ReadHexBytes(WithZeros(text)), ReadHexBytes(WithZeros(text), &pairs)) << text;
  }
  // "01~203" reads "01", then the pair of zero and "2" ends the text; "0~0102" ends at its first
  // pair, which is also outside the range and gives no byte.
  EXPECT_EQ(ReadHexBytes(WithZeros("01~203")), Bytes({0x01}));
  EXPECT_EQ(ReadHexBytes(WithZeros("0~0102")), Bytes());
}

TEST(ByteTextReadersTest, HexPairsSkipBadPairsAndDecimalGroupsAreUnchecked) {
  // The pair " 0" is skipped because the space lies below "0".
  EXPECT_EQ(ReadHexBytes("68 0"), Bytes({0x68}));
  EXPECT_EQ(ReadHexBytes("6g"), Bytes());
  // A single trailing character forms no pair.
  EXPECT_EQ(ReadHexBytes("0102f"), Bytes({0x01, 0x02}));
  // "01000" is the group "010", 10, and a short group "00" that gives nothing; "256" wraps to 0.
  EXPECT_EQ(ReadDecBytes("01000"), Bytes({0x0A}));
  EXPECT_EQ(ReadDecBytes("256"), Bytes({0x00}));
  EXPECT_EQ(ReadDecBytes("300"), Bytes({44}));
}

TEST(ReadDecimalNumberTest, ReadsAsStrtodWithAPointWhateverTheLocale) {
  EXPECT_DOUBLE_EQ(ReadDecimalNumber(" -2.5e1x"), -25.0);
  // Only "." is a decimal point, so "1,5" stops at the comma; "1e" has no exponent digits and
  // reads as 1.
  EXPECT_DOUBLE_EQ(ReadDecimalNumber("1,5"), 1.0);
  EXPECT_DOUBLE_EQ(ReadDecimalNumber("1e"), 1.0);
  EXPECT_DOUBLE_EQ(ReadDecimalNumber("abc"), 0.0);
}

}  // namespace
}  // namespace mbus
