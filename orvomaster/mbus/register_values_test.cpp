/*
 * Tests the register conversions. A parameterised table of bit patterns checks Float32AusLong bit
 * for bit, including swapped words, a denormal, and the NaN and infinity patterns that give 0.
 * Further tests cover Float32AusBytes' byte order and hex report, and HexTextInBytes' array size
 * and its type mismatches. The last tests cover HexMitNullen's padding, cutting, rounding and
 * overflow, and LongAlsHexText's eight digits.
 */
#include "orvomaster/mbus/register_values.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using platform::vb::ErrorOf;
using platform::vb::Variant;

// Reinterprets the unsigned literal as the Long the function takes, so patterns from 80000000 up
// become negative.
int32_t Pattern(uint32_t bits) { return static_cast<int32_t>(bits); }

struct FloatCase {
  const char* name;
  uint32_t bits;
  bool swapWords;
  float expected;
};

// Expected values from Python's struct.unpack(">f", ...) of the (swapped) pattern.
const FloatCase kFloatCases[] = {
    {"One", 0x3F800000u, false, 1.0f},
    {"Five", 0x40A00000u, false, 5.0f},
    {"OneSwapped", 0x00003F80u, true, 1.0f},
    {"DenormalUnswapped", 0x00003F80u, false, 2.2779507836064226e-41f},
    {"MinusTenSwapped", 0x0000C120u, true, -10.0f},
    {"MinusOneAndAHalf", 0xBFC00000u, false, -1.5f},
    {"MinusTen", 0xC1200000u, false, -10.0f},
    {"MinusHalf", 0xBF000000u, false, -0.5f},
    {"MinusTwo", 0xC0000000u, false, -2.0f},
    {"SmallWithNegativeExponent", 0x2F24ED3Fu, false, 1.4999999853326784e-10f},
    {"Zero", 0x00000000u, false, 0.0f},
    {"PositiveInfinity", 0x7F800000u, false, 0.0f},
    {"NegativeInfinity", 0xFF800000u, false, 0.0f},
    {"NegativeNaN", 0xFFC00000u, false, 0.0f},
    {"PositiveNaN", 0x7FC00000u, false, 0.0f},
    {"InfinityAfterSwap", 0x00007F80u, true, 0.0f},
};

class Float32AusLongTest : public testing::TestWithParam<FloatCase> {};

TEST_P(Float32AusLongTest, ReadsThePatternAndDropsNonNumbers) {
  const FloatCase& c = GetParam();
  const float result = Float32AusLong(Pattern(c.bits), c.swapWords);
  // Bit for bit, so that a -0 or a rounded denormal is caught too.
  EXPECT_EQ(std::bit_cast<uint32_t>(result), std::bit_cast<uint32_t>(c.expected)) << result;
}

// Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Patterns, Float32AusLongTest, testing::ValuesIn(kFloatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Float32AusBytesTest, ReadsFourBytesFromStartAndReportsTheirHexDigits) {
  // From start 1 the bytes 3F 80 00 00 give 1.0. The hex digits come from start + 3 backwards,
  // each without a leading zero: "0", "0", "80", "3F".
  const std::vector<uint8_t> bytes = {0xFF, 0x3F, 0x80, 0x00, 0x00};
  std::string hex = "old";
  EXPECT_EQ(Float32AusBytes(bytes, 1, hex), 1.0f);
  EXPECT_EQ(hex, "00803F");

  // A NaN gives 0, but its digits are still reported.
  EXPECT_EQ(Float32AusBytes({0x7F, 0xC0, 0x00, 0x0A}, 0, hex), 0.0f);
  // 0A, 00, C0 and 7F, each written without a leading zero, give "A", "0", "C0" and "7F".
  EXPECT_EQ(hex, "A0C07F");
}

TEST(Float32AusBytesTest, TooFewBytesGiveZeroAndLeaveTheHexText) {
  std::string hex = "old";
  // Three bytes, a start that leaves only three, a negative start and an empty array all give 0
  // and leave hex as it was.
  EXPECT_EQ(Float32AusBytes({0x3F, 0x80, 0x00}, 0, hex), 0.0f);
  EXPECT_EQ(Float32AusBytes({0x3F, 0x80, 0x00, 0x00}, 1, hex), 0.0f);
  EXPECT_EQ(Float32AusBytes({0x3F, 0x80, 0x00, 0x00}, -1, hex), 0.0f);
  EXPECT_EQ(Float32AusBytes({}, 0, hex), 0.0f);
  EXPECT_EQ(hex, "old");
}

TEST(HexTextInBytesTest, FillsDigitPairsAndPadsTheArray) {
  struct Case {
    std::string text;
    std::vector<uint8_t> expected;
  };
  // "" gives n 0 and one element. "abcd" shows that lower-case digits are read. "FF0102030405" has
  // n 6, which is even, so seven elements.
  const Case cases[] = {
      {"40A00000", {64, 160, 0, 0, 0}},
      {"", {0}},
      {"ABC", {171, 12, 0}},
      {"abcd", {171, 205, 0}},
      {"FF0102030405", {255, 1, 2, 3, 4, 5, 0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = {9, 9, 9, 9, 9, 9, 9, 9, 9};  // old contents are dropped
    HexTextInBytes(bytes, c.text);
    EXPECT_EQ(bytes, c.expected) << c.text;
  }
}

TEST(HexTextInBytesTest, NonHexPairsAndTextsOfFourKPlusTwoDigitsAreTypeMismatches) {
  // "AB" and "123456" have n 1 and 3, raised to 2 and 4, so a pair position falls past the text.
  // The others each hold a pair that is not hexadecimal.
  for (const char* text : {"AB", "123456", "ZZ00", "4G", "3F80 000"}) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ErrorOf([&] { HexTextInBytes(bytes, text); }), 13) << text;
  }
}

TEST(HexMitNullenTest, PadsOrCutsToTheLength) {
  struct Case {
    Variant value;
    int32_t length;
    std::string expected;
  };
  // −1 gives eight digits, padded to ten. "12 kWh" reads its leading 12, which is "C".
  const Case cases[] = {
      {255, 4, "00FF"}, {255, 1, "F"}, {-1, 10, "00FFFFFFFF"},
      {255, 0, ""},     {255, -3, ""}, {"12 kWh", 4, "000C"},  // the leading number of a text
      {"kWh", 2, "00"},                                        // no leading number: 0
      {2.5, 2, "02"},                                          // "2,5" read up to the comma
      {"2.5", 2, "02"},                                        // rounded half to even
      {"3.5", 2, "04"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexMitNullen(c.value, c.length), c.expected) << c.length;
  }
}

TEST(HexMitNullenTest, NumbersOutsideTheLongRangeOverflow) {
  // 3000000000 and −2147483649 lie outside the Long range. −2147483648 is its lowest value and
  // still converts.
  EXPECT_EQ(ErrorOf([] { HexMitNullen(3000000000.0, 8); }), 6);
  EXPECT_EQ(ErrorOf([] { HexMitNullen("-2147483649", 8); }), 6);
  EXPECT_EQ(HexMitNullen("-2147483648", 8), "80000000");
}

TEST(LongAlsHexTextTest, EightDigitsWithLeadingZeros) {
  EXPECT_EQ(LongAlsHexText(10), "0000000A");
  EXPECT_EQ(LongAlsHexText(-1), "FFFFFFFF");
  EXPECT_EQ(LongAlsHexText(0), "00000000");
  EXPECT_EQ(LongAlsHexText(INT32_MIN), "80000000");
  EXPECT_EQ(LongAlsHexText(0x3F80), "00003F80");
}

}  // namespace
}  // namespace orvo
