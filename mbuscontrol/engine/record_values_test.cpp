#include "mbuscontrol/engine/record_values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

// What one value decoding left behind.
struct Decoded {
  int64_t intValue = 0;
  float realValue = 0.0f;
  std::optional<std::string> text;
  int32_t textLength = 0;
  int consumed = 0;
};

// Decodes `value` (followed by a checksum and a stop byte) from position 0.
Decoded Decode(bool mode1, int dataField, Bytes value, int64_t multiplier = 1) {
  value.push_back(0x00);
  value.push_back(0x16);
  Decoded d;
  d.intValue = multiplier;
  int position = 0;
  const ValueOutputs out{&d.intValue, &d.realValue, &d.text, &d.textLength};
  if (mode1) {
    ExtractValueMode1(dataField, value.data(), static_cast<int>(value.size()), &position, out);
  } else {
    ExtractValueMode2(dataField, value.data(), static_cast<int>(value.size()), &position, out);
  }
  d.consumed = position;
  return d;
}

struct ValueCase {
  const char* name;
  bool mode1;
  int dataField;
  Bytes bytes;
  int64_t multiplier;
  int64_t intValue;
  const char* text;
};

TEST(RecordValuesTest, NumbersAndTextsInEveryCoding) {
  const ValueCase cases[] = {
      {"INT4", true, 4, {0x10, 0x27, 0x00, 0x00}, 1, 10000, "10000"},
      {"INT4 times 100", true, 4, {0x10, 0x27, 0x00, 0x00}, 100, 1000000, "1000000"},
      {"INT1 negative", true, 1, {0xFF}, 1, -1, "-1"},
      {"INT2 negative", true, 2, {0x00, 0x80}, 1, -32768, "-32768"},
      {"INT3", true, 3, {0x01, 0x02, 0x03}, 1, 0x030201, "197121"},
      {"INT6 negative", true, 6, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1, -2, "-2"},
      {"INT8", true, 7, {0, 0, 0, 0, 0, 0, 0, 0x80}, 1, INT64_MIN, "-9223372036854775808"},
      {"BCD8", true, 12, {0x78, 0x56, 0x34, 0x12}, 1, 12345678, "12345678"},
      {"BCD8 leading zeros", true, 12, {0x01, 0x00, 0x00, 0x00}, 1, 1, "00000001"},
      {"BCD8 times 10 has nine digits", true, 12, {0x01, 0x00, 0x00, 0x00}, 10, 10, "000000010"},
      {"BCD8 top F: negative", true, 12, {0x00, 0x00, 0x00, 0xF1}, 1, -1000000, "-01000000"},
      {"BCD8 top D: error", true, 12, {0x99, 0x99, 0x99, 0xD0}, 1, 0, "00000000"},
      {"BCD8 top A: last eight digits",
       true,
       12,
       {0x00, 0x00, 0x00, 0xA1},
       1,
       101000000,
       "01000000"},
      {"BCD8 top E", true, 12, {0x00, 0x00, 0x00, 0xE1}, 1, -19000000, "-19000000"},
      {"BCD8 top EE: error", true, 12, {0x00, 0x00, 0x00, 0xEE}, 1, 0, "00000000"},
      {"BCD2", true, 9, {0x42}, 1, 42, "42"},
      {"BCD12", true, 14, {0x12, 0x90, 0x78, 0x56, 0x34, 0x12}, 1, 123456789012, "123456789012"},
      {"BCD lower nibbles A-F at their value", true, 10, {0x0A, 0x00}, 1, 10, "0010"},
      {"LVAR text reversed", true, 13, {0x03, 0x68, 0x57, 0x6B}, 1, 0, "kWh"},
      {"LVAR positive BCD", true, 13, {0xC2, 0x34, 0x12}, 1, 0, "1234"},
      {"LVAR negative BCD", true, 13, {0xD1, 0x12}, 1, 0, "-12"},
      {"LVAR BCD nibble A-F", true, 13, {0xC1, 0xAF}, 1, 0, ":?"},
      {"LVAR binary", true, 13, {0xE2, 0x34, 0x12}, 1, 0, "1234"},
      {"no data", true, 0, {}, 1, 0, ""},
      {"mode 2 INT4", false, 4, {0x00, 0x00, 0x27, 0x10}, 1, 10000, "10000"},
      {"mode 2 BCD8", false, 12, {0x12, 0x34, 0x56, 0x78}, 1, 12345678, "12345678"},
      {"mode 2 LVAR text in order", false, 13, {0x03, 0x68, 0x57, 0x6B}, 1, 1, "hWk"},
      {"mode 2 LVAR BCD", false, 13, {0xC2, 0x12, 0x34}, 1, 1, "1234"},
      // Text characters of 80h and above are ISO 8859-1, stored as UTF-8.
      {"LVAR text with a degree sign", true, 13, {0x02, 0xB0, 0x41}, 1, 0, "A\u00B0"},
      {"mode 2 LVAR text with a degree sign", false, 13, {0x02, 0x41, 0xB0}, 1, 1, "A\u00B0"},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Decoded d = Decode(c.mode1, c.dataField, c.bytes, c.multiplier);
    EXPECT_EQ(d.intValue, c.intValue);
    ASSERT_TRUE(d.text.has_value());
    EXPECT_EQ(*d.text, c.text);
    EXPECT_EQ(d.consumed, static_cast<int>(c.bytes.size()));
  }
}

TEST(RecordValuesTest, RealValues) {
  Decoded d = Decode(true, 5, {0x00, 0x00, 0x80, 0x3F});
  EXPECT_FLOAT_EQ(d.realValue, 1.0f);
  EXPECT_EQ(d.intValue, 0);
  EXPECT_EQ(d.text, "1.000000e+000");
  d = Decode(false, 5, {0x3F, 0x80, 0x00, 0x00}, 10);
  EXPECT_FLOAT_EQ(d.realValue, 10.0f);
  EXPECT_EQ(d.text, "1.000000e+001");
  EXPECT_EQ(RealText(-2.5e-10), "-2.500000e-010");
  EXPECT_EQ(RealText(1e100), "1.000000e+100");
  EXPECT_EQ(RealText(0.0), "0.000000e+000");
}

// A desktop session whose locale writes a decimal comma (as Qt sets it up) must not change the
// value texts.
TEST(RecordValuesTest, RealTextIgnoresTheProcessLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "no German locale installed";
  }
  const std::string text = RealText(1.5);
  const Decoded d = Decode(true, 5, {0x00, 0x00, 0xC0, 0x3F});
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text, "1.500000e+000");
  EXPECT_EQ(d.text, "1.500000e+000");
}

TEST(RecordValuesTest, NoDataAndUndecodableValues) {
  // Mode 1 gives an empty text of length 1 for data fields without data, mode 2 no text.
  Decoded d = Decode(true, 8, {});
  EXPECT_EQ(d.text, "");
  EXPECT_EQ(d.textLength, 1);
  d = Decode(false, 0, {});
  EXPECT_FALSE(d.text.has_value());
  // A value running into the checksum is not decoded and the position stays.
  d = Decode(true, 4, {0x01, 0x02});
  EXPECT_FALSE(d.text.has_value());
  EXPECT_EQ(d.consumed, 0);
  d = Decode(false, 14, {0x01, 0x02});
  EXPECT_FALSE(d.text.has_value());
  // F2h announces 24 bytes, which the frame does not hold.
  d = Decode(true, 13, {0xF2, 0x01, 0x02});
  EXPECT_FALSE(d.text.has_value());
  EXPECT_EQ(d.consumed, 0);
  // A reserved LVAR decodes nothing and leaves the position on it.
  d = Decode(true, 13, {0xFC, 0x01});
  EXPECT_FALSE(d.text.has_value());
  EXPECT_EQ(d.consumed, 0);
}

TEST(RecordValuesTest, LongBinaryLvarAsHexadecimal) {
  Bytes value = {0xF0};
  for (int i = 0; i < 16; ++i) value.push_back(static_cast<unsigned char>(i));
  Decoded d = Decode(true, 13, value);
  EXPECT_EQ(d.text, "0F0E0D0C0B0A09080706050403020100");
  EXPECT_EQ(d.consumed, 17);
  d = Decode(false, 13, value);
  EXPECT_EQ(d.text, "000102030405060708090A0B0C0D0E0F");
}

TEST(RecordValuesTest, DateTexts) {
  EXPECT_EQ(DateText(4, 0x136F0A1E), "15.03.2011 10:30");
  EXPECT_EQ(DateText(4, 0x136F8A1E), "S15.03.2011 10:30");
  EXPECT_EQ(DateText(2, 0x136F), "15.03.2011 ");
  EXPECT_EQ(DateText(2, 0x2F60), "--.--.2019 ");
  EXPECT_EQ(DateText(2, 0xC161), "01.01.1999 ");
  EXPECT_EQ(DateText(2, 0xD101), "01.01.---- ");
  // Type I: seconds, then type F with its summer-time bit in the hour byte.
  EXPECT_EQ(DateText(6, 0x136F8A1E2D), "S15.03.2011 10:30:45");
  EXPECT_EQ(DateText(6, 0x27160800'00), "22.07.2016 08:00:00");
  // Type J: a time of day.
  EXPECT_EQ(DateText(3, 0x0A1E2D), "10:30:45");
  EXPECT_EQ(DateText(3, 0x000005), "00:00:05");
  // Other data fields have no date type.
  EXPECT_FALSE(DateText(1, 0x1E).has_value());
  EXPECT_FALSE(DateText(12, 0x136F0A1E).has_value());
}

}  // namespace
}  // namespace mbus
