// The conversion members through the dispatcher, as a container calls them.
#include <gtest/gtest.h>

#include "mbuscontrol/interface/testing/control_session.h"
#include "platform/vb/convert.h"

namespace mbus {
namespace {

using platform::vb::Variant;

class ConversionMembersTest : public ::testing::Test {
 protected:
  // Each test gets a fresh control.
  platform::automation::Object control_ = testing::NewControl();
  // Calls a get member with one argument and returns its text result.
  std::string Text(const char* member, Variant arg) {
    return control_.Get(member, {arg}).StringValue();
  }
};

TEST_F(ConversionMembersTest, HexTextsAndNumbers) {
  struct Case {
    const char* text;
    int32_t value;
  } to_long[] = {
      {"1A", 26},   {"ffffffff", -1}, {"123456789", 591751049}, {"1234567890", 591751049},
      {"0x10", 16}, {"", 0}};
  for (const Case& c : to_long) {
    EXPECT_EQ(control_.Get("APPHexAscToLong", {c.text}).LongValue(), c.value) << c.text;
  }
  // An absent argument reads as the empty text, so 0.
  EXPECT_EQ(control_.Get("APPHexAscToLong", {Variant()}).LongValue(), 0);
  // One digit always remains after leading zeros are dropped.
  EXPECT_EQ(Text("APPLongToHexAsc", 0), "0");
  EXPECT_EQ(Text("APPLongToHexAsc", 16), "10");
  EXPECT_EQ(Text("APPLongToHexAsc", 256), "100");
  EXPECT_EQ(Text("APPLongToHexAsc", -1), "FFFFFFFF");
}

TEST_F(ConversionMembersTest, RealFormIsIeeeSingleLeastSignificantByteFirst) {
  // 1.5 is 3FC00000h, written low byte first.
  EXPECT_EQ(Text("APPFloatToHexAsc", "1.5"), "0000C03F");
  EXPECT_EQ(Text("APPFloatToHexAsc", "1"), "0000803F");
  EXPECT_EQ(Text("APPFloatToHexAsc", "-2.5"), "000020C0");
  EXPECT_EQ(Text("APPFloatToHexAsc", "abc"), "00000000");
  // Exponent notation is read as well: 1000 is 447A0000h.
  EXPECT_EQ(Text("APPFloatToHexAsc", "1e3"), "00007A44");
}

TEST_F(ConversionMembersTest, DateFormsTypeGAndTypeF) {
  struct Case {
    const char* text;
    const char* hex;
  } cases[] = {
      {"01.02.2005 10:30", "1E0AA102"},
      {"01.02.2005", "A102"},
      {"S31.12.99 23:59", "3B977FCC"},
      {"32.01.05", ""},
      {"1.2.5", "A102"},
      {" S01.02.05 10:30", ""},
      {"01.02.1900", ""},
      {"01.02.0", "0102"},
      {"01,02;2005", "A102"},
      {"01.02.2005 24:00", ""},
      {"01.13.2005", ""},
      {"s01.02.05 10:30", "1E8AA102"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text("APPDateToHexAsc", c.text), c.hex) << c.text;
}

TEST_F(ConversionMembersTest, VersionIs130) {
  EXPECT_EQ(control_.Get("APPVersion").LongValue(), 130);
}

}  // namespace
}  // namespace mbus
