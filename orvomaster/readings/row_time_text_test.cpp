#include "orvomaster/readings/row_time_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/culture.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The texts as Format writes them for TmToDateTage, which the importers wrote before.
std::string FormatOf(int32_t tm, const char* pattern) {
  return vb::Format(TmToDateTage(tm), pattern);
}

// Tm values at the edges of days, months, leap days and the summer switches, then a sweep
// over the whole Tm range with a step that is no whole number of minutes.
std::vector<int32_t> SampleTms() {
  std::vector<int32_t> tms{0,          1,          59,         3599,
                           86399,      86400,      951782399,  951782400,
                           951868800,  1711846800, 1711850400, 1729990800,
                           1735689599, 1735689600, 2147483646, std::numeric_limits<int32_t>::max()};
  for (int64_t tm = 0; tm <= std::numeric_limits<int32_t>::max(); tm += 104729 * 61) {
    tms.push_back(static_cast<int32_t>(tm));
  }
  return tms;
}

// Both texts equal Format's for every Tm, and the grid text reads back to its Tm, which the
// raw series relies on instead of parsing every row's text again.
TEST(RowTimeTextTest, MatchesFormatAndReadsBack) {
  for (int32_t tm : SampleTms()) {
    SCOPED_TRACE(tm);
    ASSERT_EQ(GridTimeText(tm), FormatOf(tm, "dd.mm.yyyy hh:nn:ss"));
    ASSERT_EQ(ReadingTimeText(tm), FormatOf(tm, "yyyy-mm-dd hh:nn:ss"));
    ASSERT_EQ(DateToTm(vb::Variant(GridTimeText(tm))), tm);
  }
  EXPECT_EQ(GridTimeText(951782400), "29.02.2000 00:00:00");
  EXPECT_EQ(ReadingTimeText(2147483647), "2038-01-19 03:14:07");
}

// A negative Tm shows 01.01.1970 00:00:00, as TmToDateTage sets it to 0.
TEST(RowTimeTextTest, NegativeTmShowsTheEpoch) {
  EXPECT_EQ(GridTimeText(-1), "01.01.1970 00:00:00");
  EXPECT_EQ(ReadingTimeText(std::numeric_limits<int32_t>::min()), "1970-01-01 00:00:00");
}

// The time separator is the regional one, as Format writes ":".
TEST(RowTimeTextTest, TakesTheRegionalTimeSeparator) {
  vb::Culture other = vb::GermanCulture();
  other.time_separator = ".";
  vb::SetCurrentCulture(other);
  const std::string grid = GridTimeText(1735689599);
  const std::string reading = ReadingTimeText(1735689599);
  const std::string grid_format = FormatOf(1735689599, "dd.mm.yyyy hh:nn:ss");
  vb::SetCurrentCulture(vb::GermanCulture());
  EXPECT_EQ(grid, "31.12.2024 23.59.59");
  EXPECT_EQ(grid, grid_format);
  EXPECT_EQ(reading, "2024-12-31 23.59.59");
}

}  // namespace
}  // namespace orvo
