/*
 * Checks the serial date conversion in both directions on known dates, the carrying of
 * out-of-range fields, and the rounding of the time to whole seconds.
 */
#include "platform/vb/vb_date.h"

#include <gtest/gtest.h>

namespace platform::vb {
namespace {

// One calendar date and time with the serial it must map to in both directions.
struct SerialCase {
  CivilDateTime civil;
  double serial;
};

// 01.03.1900 is 2 days to New Year plus 31 + 28, which makes 61. The -1.25 case has whole part -1
// (29.12.1899) with the fraction 0.25 counted forward to 06:00.
TEST(VbDateTest, KnownSerials) {
  const SerialCase cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0.0},
      {{1970, 1, 2, 0, 0, 0}, 25570.0},
      {{1900, 3, 1, 0, 0, 0}, 61.0},  // no phantom 29.02.1900, unlike spreadsheets
      {{2026, 3, 1, 12, 0, 0}, 46082.5},
      {{1899, 12, 29, 6, 0, 0}, -1.25},  // before the epoch the time still counts forward
  };
  for (const auto& c : cases) {
    const auto& d = c.civil;
    EXPECT_DOUBLE_EQ(SerialFromCivil(d.year, d.month, d.day, d.hour, d.minute, d.second).serial,
                     c.serial);
    EXPECT_EQ(CivilFromSerial(VbDate{c.serial}), d) << c.serial;
  }
}

// Month 13, month 0, day 0, hour 25 and second -1 each carry into the neighbouring unit.
TEST(VbDateTest, FieldsCarryOver) {
  EXPECT_EQ(DaysFromCivil(2020, 13, 1), DaysFromCivil(2021, 1, 1));
  EXPECT_EQ(DaysFromCivil(2021, 3, 0), DaysFromCivil(2021, 2, 28));
  EXPECT_EQ(DaysFromCivil(2021, 0, 1), DaysFromCivil(2020, 12, 1));
  EXPECT_EQ(SerialFromCivil(2021, 1, 1, 25, 0, 0), SerialFromCivil(2021, 1, 2, 1, 0, 0));
  EXPECT_EQ(SerialFromCivil(2021, 1, 2, 0, 0, -1), SerialFromCivil(2021, 1, 1, 23, 59, 59));
}

TEST(VbDateTest, TimeRoundsToTheNearestSecondAcrossMidnight) {
  const VbDate almost{SerialFromCivil(2021, 5, 31).serial - 0.1 / 86400};
  EXPECT_EQ(CivilFromSerial(almost), (CivilDateTime{2021, 5, 31, 0, 0, 0}));
}

}  // namespace
}  // namespace platform::vb
