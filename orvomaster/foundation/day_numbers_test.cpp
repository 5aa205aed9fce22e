/*
 * Tests the day number, interval and month index functions with worked cases, round trips and
 * their error paths. The clock is fixed where Now matters, and the shared foundation state is
 * reset around each test because WochentageInit writes into it.
 */
#include "orvomaster/foundation/day_numbers.h"

#include <gtest/gtest.h>

#include <limits>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error_testing.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Builds dates directly from their parts instead of parsing text, so the expected values do not
// depend on the date parser.
vb::VbDate DateOf(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
  return vb::SerialFromCivil(y, m, d, hh, mm, ss);
}

class DayNumbersTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFoundationState(); }
  void TearDown() override {
    vb::ResetClock();
    ResetFoundationState();
  }
};

TEST_F(DayNumbersTest, DateToJuldatCountsMidnightsSince1900) {
  struct Case {
    vb::Variant value;
    int32_t day;
  };
  // Dates, date texts and numbers mixed; numbers and numeric texts are Tm values, not day numbers.
  const Case cases[] = {
      {DateOf(1900, 1, 1), 0},
      {DateOf(1899, 12, 31), -1},
      {"01.01.1970", 25567},
      {DateOf(1970, 1, 1, 23, 59, 59), 25567},
      {"15.03.2025 23:59:59", 45729},
      {"15.03.2025", 45729},
      {vb::Variant(0), 25567},  // a number is a Tm
      {vb::Variant(86400), 25568},
      {vb::Variant(86399.0), 25567},
      {vb::Variant(-100), 25567},  // a negative Tm counts as 0
      {"1700000000", 45242},       // 14.11.2023
      {"kein Datum", -1},
      {vb::Variant::Null(), -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateToJuldat(c.value), c.day) << vb::Format(c.value, "");
  }
}

TEST_F(DayNumbersTest, JuldatToTmGivesMidnightOfTheDay) {
  EXPECT_EQ(JuldatToTm(vb::Variant(25567)), 0);
  EXPECT_EQ(JuldatToTm(vb::Variant(25568)), 86400);
  EXPECT_EQ(JuldatToTm(vb::Variant("25568")), 86400);
  // Day 25566 lies before Tm 0, and such days give 0, not a negative Tm.
  EXPECT_EQ(JuldatToTm(vb::Variant(25566)), 0);  // before 1970
  EXPECT_EQ(JuldatToTm(vb::Variant(0)), 0);
  EXPECT_EQ(JuldatToTm(vb::Variant(45242)), 1699920000);  // 14.11.2023 00:00:00
  EXPECT_EQ(JuldatToTm(vb::Variant("Montag")), -1);
}

TEST_F(DayNumbersTest, JuldatToDateAddsDaysTo1900) {
  EXPECT_EQ(JuldatToDate(vb::Variant(0)), vb::Variant(DateOf(1900, 1, 1)));
  EXPECT_EQ(JuldatToDate(vb::Variant(25567)), vb::Variant(DateOf(1970, 1, 1)));
  EXPECT_EQ(JuldatToDate(vb::Variant("45729")), vb::Variant(DateOf(2025, 3, 15)));
  // -1 is numeric, so it yields 31.12.1899 rather than the Integer -1 returned for non-numeric
  // input.
  EXPECT_EQ(JuldatToDate(vb::Variant(-1)), vb::Variant(DateOf(1899, 12, 31)));
  EXPECT_EQ(JuldatToDate(vb::Variant("Montag")), vb::Variant::Integer(-1));

  // Converting to a date and back keeps each day number.
  for (int32_t day : {0, 1, 25567, 36525, 45729, 50000}) {
    EXPECT_EQ(DateToJuldat(JuldatToDate(vb::Variant(day))), day);
  }
}

TEST_F(DayNumbersTest, NaechsteIntervallGrenzeIsTheNextMultipleAfterTm) {
  struct Case {
    int32_t tm;
    int32_t interval;
    int32_t next;
  };
  // For example 1700000000 / 900 = 1888888, times 900 is 1699999200, plus 900 gives 1700000100.
  const Case cases[] = {
      {1800, 900, 2700},
      {1799, 900, 1800},
      {1, 900, 900},
      {1700000000, 900, 1700000100},
      {1700000000, 3600, 1700002800},
      {5, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t tm = c.tm;
    EXPECT_EQ(NaechsteIntervallGrenze(tm, c.interval), c.next) << c.tm << " / " << c.interval;
    // A nonzero tm is left unchanged in the caller's variable.
    EXPECT_EQ(tm, c.tm);
  }
}

TEST_F(DayNumbersTest, NaechsteIntervallGrenzeStartsFromNowWhenTmIsZero) {
  vb::SetClockForTesting([] { return DateOf(2023, 11, 14, 22, 13, 20); });
  int32_t tm = 0;
  EXPECT_EQ(NaechsteIntervallGrenze(tm, 0), 0);
  EXPECT_EQ(tm, 0);  // interval 0 leaves tm alone

  // With the clock at 14.11.2023 22:13:20, tm becomes 1700000000 and the next boundary 1700000100.
  EXPECT_EQ(NaechsteIntervallGrenze(tm, 900), 1700000100);
  EXPECT_EQ(tm, 1700000000);
}

TEST_F(DayNumbersTest, NaechsteIntervallGrenzePastTheLongRangeRaisesOverflow) {
  // max - 100 is 2147483547; / 900 * 900 gives 2147482800, plus 900 gives 2147483700, past the
  // Long maximum 2147483647.
  int32_t tm = std::numeric_limits<int32_t>::max() - 100;
  EXPECT_EQ(vb::ErrorOf([&] { NaechsteIntervallGrenze(tm, 900); }), vb::kErrOverflow);
  tm = std::numeric_limits<int32_t>::max() - 100;
  // With 10 the result is 2147483550, inside the range, so no error is raised.
  EXPECT_EQ(vb::ErrorOf([&] { NaechsteIntervallGrenze(tm, 10); }), 0);
}

TEST_F(DayNumbersTest, MonatsIndexCountsMonthsSinceJanuary1990) {
  struct Case {
    vb::Variant datum;
    int32_t index;
  };
  // 1900 lies 90 years before 1990, giving -1080; Empty, Null and unreadable text have no positive
  // year and give 0.
  const Case cases[] = {
      {DateOf(1990, 1, 1), 0},    {DateOf(1990, 1, 31, 23, 59, 59), 0},
      {DateOf(2025, 3, 15), 422}, {"31.03.2025", 422},
      {DateOf(1989, 12, 31), -1}, {DateOf(1900, 1, 1), -1080},
      {vb::Variant(), 0},         {vb::Variant::Null(), 0},
      {"kein Datum", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MonatsIndex(c.datum), c.index) << vb::Format(c.datum, "dd.mm.yyyy");
  }
}

TEST_F(DayNumbersTest, MonatAusIndexInvertsMonatsIndex) {
  double jahr = 0;
  double monat = 0;
  MonatAusIndex(-1, jahr, monat);
  EXPECT_EQ(jahr, 1989);
  EXPECT_EQ(monat, 12);
  MonatAusIndex(422, jahr, monat);
  EXPECT_EQ(jahr, 2025);
  EXPECT_EQ(monat, 3);

  // Day 28 exists in every month; ASSERT stops at the first mismatch instead of reporting one
  // failure per month.
  for (int y = 1900; y <= 2100; ++y) {
    for (int m = 1; m <= 12; ++m) {
      MonatAusIndex(MonatsIndex(vb::Variant(DateOf(y, m, 28))), jahr, monat);
      ASSERT_EQ(jahr, y);
      ASSERT_EQ(monat, m);
    }
  }
}

TEST_F(DayNumbersTest, WochentageInitFillsMondayFirst) {
  WochentageInit();
  const std::array<std::string, 7> expected{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  EXPECT_EQ(Wochentage, expected);
}

}  // namespace
}  // namespace orvo
