/*
 * Checks Quelm_ZeitInText against worked numbers. The Tm is the value plus the 1980 start, rounded
 * half to even. Station time 0 gives Tm 0, yet its text still shows the start of 1980. Text that
 * is no number raises error 13, and a Tm past the Long range raises error 6.
 */
#include "orvomaster/devices/quelm_station_time.h"

#include <gtest/gtest.h>

#include "platform/vb/convert.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using platform::vb::CLng;
using platform::vb::CStr;
using platform::vb::ErrorOf;
using platform::vb::Variant;

TEST(StationTimeTest, TmIsTheValuePlusTheStartOf1980) {
  struct Case {
    Variant value;
    int32_t tm;
  };
  // 315532800 from Python's calendar.timegm((1980, 1, 1, 0, 0, 0)).
  const Case cases[] = {
      {0, 0},  // station time 0 means none
      {86400, 315619200},
      {"100", 315532900},
      {1.5, 315532802},  // halves to even
      {2.5, 315532802},
      {-315532800, 0},
      {-1, 315532799},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CLng(Quelm_ZeitInText(c.value, false)), c.tm) << CStr(c.value);
  }
}

TEST(StationTimeTest, TextOfStationTimeZeroIsTheStartOf1980) {
  EXPECT_EQ(CStr(Quelm_ZeitInText(0, true, "dd.mm.yyyy hh:nn:ss")), "01.01.1980 00:00:00");
  EXPECT_EQ(CStr(Quelm_ZeitInText(90061, true, "dd.mm.yyyy hh:nn:ss")), "02.01.1980 01:01:01");
}

TEST(StationTimeTest, NoNumberAndNoTmRaise) {
  EXPECT_EQ(ErrorOf([] { Quelm_ZeitInText("abc", false); }), 13);
  // 2000000000 plus 315532800 is 2315532800, which lies past the Long maximum of 2147483647, so
  // error 6 follows.
  EXPECT_EQ(ErrorOf([] { Quelm_ZeitInText(2000000000, false); }), 6);
}

}  // namespace
}  // namespace orvo
