// The hexadecimal form of slave-list lines.
#include "mbuscontrol/engine/slave_list_line.h"

#include <gtest/gtest.h>

#include <string>

namespace mbus {
namespace {

// A 51-character line: address, ident, manufacturer, version, medium, then filler.
std::string Line(const std::string& address, const std::string& medium) {
  std::string line = address + "12345678ACW001" + medium;
  return line + std::string(51 - line.size(), 'F');
}

TEST(SlaveListHexTest, AddressAndMediumOfEveryWholeLine) {
  EXPECT_EQ(SlaveListHexForm(Line("250", "21")), Line("0FA", "15"));
  EXPECT_EQ(SlaveListHexForm(Line("001", "07") + Line("  5", "4x")),
            Line("001", "07") + Line("005", "04"));
  // Error lines carry 500 + address: the low byte is written.
  EXPECT_EQ(SlaveListHexForm(Line("503", "00")), Line("0F7", "00"));
  // No digits read as 0; a rest shorter than a line stays.
  EXPECT_EQ(SlaveListHexForm(Line("abc", "--") + "250"), Line("000", "00") + "250");
  EXPECT_EQ(SlaveListHexForm(""), "");
}

}  // namespace
}  // namespace mbus
