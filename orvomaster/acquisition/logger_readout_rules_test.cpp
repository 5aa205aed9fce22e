/*
 * Checks the readout rules against tables of cases: the kind and start chosen for each time
 * difference, including the exact borders at 3500 and 3700 s and the wrap after position 24, the
 * 801 to 999 s confirmation window, and lost-clock offsets per node and clock age.
 */
#include "orvomaster/acquisition/logger_readout_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo {
namespace {

using Kind = LoggerContinuation::Kind;

TEST(LoggerReadoutRulesTest, WhereTheReadoutGoesOnAfterTheLastStoredPosition) {
  struct Case {
    const char* name;
    int32_t last_position;
    int32_t found_minus_last;  // the found record's time less the last stored time
    Kind kind;
    int32_t start;
  };
  // A ring of 24 positions whose oldest is 7.
  const Case cases[] = {
      {"unchanged", 10, 0, Kind::kSame, 11},
      {"unchanged at the ring's end wraps to 1", 24, 0, Kind::kSame, 1},
      {"one quarter hour on", 10, 900, Kind::kQuarterHourOn, 11},
      {"one quarter hour on at the ring's end", 24, 900, Kind::kQuarterHourOn, 1},
      {"clock change, lower bound", 10, 3500, Kind::kClockChange, 11},
      {"clock change, one hour", 10, 3600, Kind::kClockChange, 11},
      {"clock change, upper bound", 10, 3700, Kind::kClockChange, 11},
      {"just below a clock change", 10, 3499, Kind::kOverwritten, 7},
      {"just above a clock change", 10, 3701, Kind::kOverwritten, 7},
      {"overwritten by a newer lap", 10, 24 * 900, Kind::kOverwritten, 7},
      {"an older time", 10, -900, Kind::kOverwritten, 7},
      {"half a quarter hour", 10, 450, Kind::kOverwritten, 7},
  };
  // Any base time works, because only differences matter: each found time is last_tm plus
  // found_minus_last.
  const Tm last_tm = 1719832500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LoggerContinuation go_on =
        ContinueAfter(c.last_position, last_tm, last_tm + c.found_minus_last, 24, 7);
    EXPECT_EQ(go_on.kind, c.kind);
    EXPECT_EQ(go_on.start, c.start);
  }
}

TEST(LoggerReadoutRulesTest, RingPositionsAndTheConfirmationBehindAClockChange) {
  EXPECT_EQ(NextMemoryPosition(1, 24), 2);
  EXPECT_EQ(NextMemoryPosition(23, 24), 24);
  EXPECT_EQ(NextMemoryPosition(24, 24), 1);
  const Tm last = 1719832500;
  // Both ends of the window are inclusive: 800 and 1000 fail, 801 and 999 pass, and 4500 fails as
  // well.
  EXPECT_FALSE(ConfirmsAfterClockChange(last, last + 800));
  EXPECT_TRUE(ConfirmsAfterClockChange(last, last + 801));
  EXPECT_TRUE(ConfirmsAfterClockChange(last, last + 900));
  EXPECT_TRUE(ConfirmsAfterClockChange(last, last + 999));
  EXPECT_FALSE(ConfirmsAfterClockChange(last, last + 1000));
  EXPECT_FALSE(ConfirmsAfterClockChange(last, last + 4500));
}

TEST(LoggerReadoutRulesTest, OffsetOfALostClock) {
  struct Case {
    const char* name;
    const char* node;
    int32_t time_diff;
    int32_t clock_age;  // the PC time less the device clock Uhrzeit
    int32_t summer_offset;
    int32_t offset;
    int32_t clock_flag;
  };
  // These cases pin the borders: exactly 1,000,000 and 2,000,000,000 are no lost clock, and node
  // 2238 keeps its times only once clock_age exceeds 17,280,000, so that value itself still gets
  // the offset.
  const Case cases[] = {
      {"a plain difference is no lost clock", "0012", 1'000'000, 0, 0, 0, -1},
      {"just past it the difference is added", "0012", 1'000'001, 0, 0, 1'000'001, 1},
      {"less the summer hour", "0012", 1'000'001, 0, 3600, 996'401, 1},
      {"a negative difference", "0012", -5'000'000, 0, 0, 0, -1},
      {"at the upper bound", "0012", 2'000'000'000, 0, 0, 0, -1},
      {"node 2237 keeps its times", "2237", 5'000'000, 0, 3600, 0, 0},
      {"node 2238 with a recent clock", "2238", 5'000'000, 17'280'000, 0, 5'000'000, 1},
      {"node 2238 with a clock 200 days behind", "2238", 5'000'000, 17'280'001, 0, 0, 0},
  };
  const Tm now = 1784116800;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TolvTyp record;
    record.KNOTENADR = c.node;
    record.TimeDiff = c.time_diff;
    // Chosen so that now minus Uhrzeit equals clock_age, the age LostClockOffset compares with 200
    // days.
    record.Uhrzeit = now - c.clock_age;
    const LoggerClockOffset lost = LostClockOffset(record, now, c.summer_offset);
    // For example, a difference of 1,000,001 with summer_offset 3600 expects 1,000,001 - 3600 =
    // 996,401.
    EXPECT_EQ(lost.offset, c.offset);
    EXPECT_EQ(lost.clock_flag, c.clock_flag);
  }
  // Only the two nodes in the table count; any other node string gives false.
  EXPECT_TRUE(NodeAddsClockDifference("2237"));
  EXPECT_TRUE(NodeAddsClockDifference("2238"));
  EXPECT_FALSE(NodeAddsClockDifference("0012"));
}

}  // namespace
}  // namespace orvo
