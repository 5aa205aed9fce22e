/*
 * Checks the bit operations and binary texts against fixed values: error 6, read through ErrorOf,
 * for a bit past the value's range with the value left as it was, bit 31 handled through the sign,
 * and the exact blanks of shortened grouped texts.
 */
#include "orvomaster/foundation/bit_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using platform::vb::ErrorOf;

TEST(ByteBitsTest, SetAndClear) {
  uint8_t value = 0;
  ByteSetBit(value, 7);
  EXPECT_EQ(value, 128);
  ByteSetBit(value, 0);
  // Setting a set bit again changes nothing: 128 plus bit 0 stays 129.
  ByteSetBit(value, 0);
  EXPECT_EQ(value, 129);

  value = 255;
  ByteClearBit(value, 0);
  EXPECT_EQ(value, 254);
  ByteClearBit(value, 7);
  EXPECT_EQ(value, 126);
}

TEST(ByteBitsTest, BitPastSevenIsAnOverflowAndLeavesTheValue) {
  uint8_t value = 5;
  // The lambda takes value by reference, so the check below shows the failing calls did not write
  // it.
  EXPECT_EQ(ErrorOf([&] { ByteSetBit(value, 8); }), 6);
  EXPECT_EQ(ErrorOf([&] { ByteClearBit(value, 8); }), 6);
  EXPECT_EQ(value, 5);
}

TEST(LongBitsTest, SignBitIsHandledThroughTheSign) {
  int32_t value = 0;
  LongSetBit(value, 31);
  EXPECT_EQ(value, INT32_MIN);
  value = -1;
  LongClearBit(value, 31);
  EXPECT_EQ(value, 2147483647);
  EXPECT_TRUE(LongBitTest(-1, 31));
  EXPECT_FALSE(LongBitTest(2147483647, 31));
}

TEST(LongBitsTest, LowBits) {
  int32_t value = 0;
  LongSetBit(value, 0);
  LongSetBit(value, 30);
  EXPECT_EQ(value, 0x40000001);
  EXPECT_TRUE(LongBitTest(value, 30));
  EXPECT_FALSE(LongBitTest(value, 29));
  LongClearBit(value, 0);
  EXPECT_EQ(value, 0x40000000);
  value = -1;
  LongClearBit(value, 4);
  // -1 without bit 4 (16) is -17; the sign bit stays set.
  EXPECT_EQ(value, -17);
  EXPECT_TRUE(LongBitTest(-17, 31));
}

TEST(LongBitsTest, BitPastThirtyOneIsAnOverflowAndLeavesTheValue) {
  int32_t value = 7;
  EXPECT_EQ(ErrorOf([&] { LongSetBit(value, 32); }), 6);
  EXPECT_EQ(ErrorOf([&] { LongClearBit(value, 32); }), 6);
  EXPECT_EQ(ErrorOf([&] { LongBitTest(value, 32); }), 6);
  EXPECT_EQ(value, 7);
}

TEST(BinaryTextTest, IntegerAlsBinaerText) {
  EXPECT_EQ(IntegerAlsBinaerText(5, true, false), "0000000000000101");
  EXPECT_EQ(IntegerAlsBinaerText(5, false, false), "101");
  EXPECT_EQ(IntegerAlsBinaerText(0, false, false), "0");
  EXPECT_EQ(IntegerAlsBinaerText(5, true, true), "0000 0000 0000 0101 ");
  EXPECT_EQ(IntegerAlsBinaerText(-1, true, false), std::string(16, '1'));
  EXPECT_EQ(IntegerAlsBinaerText(0x12345, true, false), "0010001101000101");  // low 16 bits
  // A shortened text is grouped from the left; the missing groups leave their blanks.
  EXPECT_EQ(IntegerAlsBinaerText(0x125, false, true), "1001 0010 1  ");
  EXPECT_EQ(IntegerAlsBinaerText(5, false, true), "101    ");
}

TEST(BinaryTextTest, LongAlsBinaerText) {
  EXPECT_EQ(LongAlsBinaerText(1, "", false), std::string(31, '0') + "1");
  // With an empty separator msbFirst is ignored, so both calls give the same text.
  EXPECT_EQ(LongAlsBinaerText(1, "", true), std::string(31, '0') + "1");
  EXPECT_EQ(LongAlsBinaerText(INT32_MIN, "", false), "1" + std::string(31, '0'));

  std::string zeros;
  for (int i = 0; i < 31; ++i) zeros += "0;";
  // Bit 0 comes first: 1 gives "1;" followed by 31 times "0;".
  EXPECT_EQ(LongAlsBinaerText(1, ";", false), "1;" + zeros);
  EXPECT_EQ(LongAlsBinaerText(1, ";", true), zeros + "1;");
  EXPECT_EQ(LongAlsBinaerText(-1, ", ", true).substr(0, 6), "1, 1, ");
}

}  // namespace
}  // namespace orvo
