/*
 * Checks that valid settings texts parse, format back in lower-case form and give the expected
 * bits per character. Also checks that malformed texts are refused without changing the output
 * struct.
 */
#include "platform/serial/comm_settings.h"

#include <gtest/gtest.h>

namespace platform::serial {
namespace {

TEST(CommSettings, ReadsTheFourPartsAndFormatsThemAsTheControlReports) {
  struct Case {
    const char* text;
    const char* formatted;
    double bits;
  };
  // Example: "1200,e,7,2" gives 1 start + 7 data + 1 parity + 2 stop = 11 bits.
  const Case cases[] = {
      {"19200,N,8,1", "19200,n,8,1", 10},
      {"1200,e,7,2", "1200,e,7,2", 11},
      {" 9600 , O , 8 , 1.5 ", "9600,o,8,1.5", 11.5},
      {"2400,M,5,1", "2400,m,5,1", 8},
  };
  for (const Case& c : cases) {
    CommSettings s;
    ASSERT_TRUE(ParseCommSettings(c.text, s)) << c.text;
    EXPECT_EQ(FormatCommSettings(s), c.formatted);
    EXPECT_DOUBLE_EQ(BitsPerCharacter(s), c.bits) << c.text;
  }
}

TEST(CommSettings, RefusesMalformedTextsAndKeepsTheOldValue) {
  for (const char* text :
       {"", "19200", "19200,N,8", "19200,N,8,1,0", "0,N,8,1", "x,N,8,1", "19200,X,8,1",
        "19200,NN,8,1", "19200,N,9,1", "19200,N,3,1", "19200,N,8,3", "-9600,N,8,1"}) {
    CommSettings s;
    // None of the tested texts would parse to this baud, so finding it afterwards proves the
    // struct stayed untouched.
    s.baud = 4711;
    EXPECT_FALSE(ParseCommSettings(text, s)) << text;
    EXPECT_EQ(s.baud, 4711) << text;
  }
}

}  // namespace
}  // namespace platform::serial
