/*
 * Checks the VB date functions against expected serials built from civil fields, one table per
 * function: DateSerial and TimeSerial carry-over and two-digit years, DateAdd and DateDiff for
 * each interval, Weekday, the calendar field readers, the replaceable clock behind Now, Date, Time
 * and Timer, and ParseDateText. Raised errors are checked through ErrorOf, which turns a thrown
 * VbError into its number. The clock tests run in a fixture whose TearDown calls ResetClock, so a
 * clock installed by one test never reaches the next.
 */
#include "platform/vb/dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::vb {
namespace {

// Builds expectations through SerialFromCivil rather than the functions under test, so a wrong
// DateSerial cannot agree with itself; the time fields default to midnight.
VbDate D(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return SerialFromCivil(year, month, day, hour, minute, second);
}

TEST(DatesTest, DateSerialCarriesOverAndReadsTwoDigitYears) {
  struct Case {
    int year, month, day;
    VbDate expected;
  };
  // The first case pins one absolute serial so that D and DateSerial cannot agree on a shifted day
  // count. {2021, 0, -1} traces as month 0 becoming December 2020, day 0 becoming 30.11. and day
  // -1 becoming 29.11.; {2021, 2, 29} rolls to 01.03. because 2021 has no 29th of February.
  const Case cases[] = {
      {1970, 1, 2, VbDate{25570}},  {2021, 2, 29, D(2021, 3, 1)},   {2020, 13, 1, D(2021, 1, 1)},
      {2021, 3, 0, D(2021, 2, 28)}, {2021, 0, -1, D(2020, 11, 29)}, {21, 8, 15, D(2021, 8, 15)},
      {29, 1, 1, D(2029, 1, 1)},    {30, 1, 1, D(1930, 1, 1)},      {99, 12, 31, D(1999, 12, 31)},
      {100, 1, 1, D(100, 1, 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateSerial(c.year, c.month, c.day), c.expected)
        << c.year << "-" << c.month << "-" << c.day;
  }
  // Year 10000 lies past 9999. DateSerial(100, 1, 0) carries to 31.12.99: the year 100 is not read
  // as two digits, but the carried result falls below the year 100 and still raises error 5.
  EXPECT_EQ(ErrorOf([] { DateSerial(10000, 1, 1); }), kErrInvalidCall);
  EXPECT_EQ(ErrorOf([] { DateSerial(100, 1, 0); }), kErrInvalidCall);
}

TEST(DatesTest, TimeSerialCarriesIntoTheDay) {
  // Noon is half a day, so the serial is 0.5 on 30.12.1899.
  EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0).serial, 0.5);
  EXPECT_EQ(TimeSerial(25, 0, 0), D(1899, 12, 31, 1, 0, 0));
  EXPECT_EQ(TimeSerial(0, 90, 0), D(1899, 12, 30, 1, 30, 0));
  // Minus one minute borrows a whole day and lands before the epoch on 29.12.1899.
  EXPECT_EQ(TimeSerial(0, -1, 0), D(1899, 12, 29, 23, 59, 0));
}

TEST(DatesTest, DateAdd) {
  struct Case {
    const char* interval;
    double number;
    VbDate date;
    VbDate expected;
  };
  // "q" adds three months, so 30.11.2020 becomes 28.02.2021 after clamping; "M" in upper case is
  // accepted; a year step from 29.02.2020 clamps to 28.02.2021.
  const Case cases[] = {
      // Month steps clamp the day to the month's end and keep the time.
      {"m", 1, D(2021, 1, 31), D(2021, 2, 28)},
      {"m", 1, D(2020, 1, 31), D(2020, 2, 29)},
      {"m", -1, D(2021, 3, 31, 10, 0, 0), D(2021, 2, 28, 10, 0, 0)},
      {"m", 13, D(2020, 12, 15), D(2022, 1, 15)},
      {"yyyy", 1, D(2020, 2, 29), D(2021, 2, 28)},
      {"q", 1, D(2020, 11, 30), D(2021, 2, 28)},
      {"M", 1, D(2021, 5, 31), D(2021, 6, 30)},
      // Day-like intervals; the fraction of the number is cut off.
      {"d", 1, D(2021, 12, 31, 23, 0, 0), D(2022, 1, 1, 23, 0, 0)},
      {"y", 365, D(2021, 1, 1), D(2022, 1, 1)},
      {"w", -7, D(2021, 1, 8), D(2021, 1, 1)},
      {"ww", 2, D(2021, 1, 1), D(2021, 1, 15)},
      {"d", 1.9, D(2021, 1, 1), D(2021, 1, 2)},
      {"d", -1.9, D(2021, 1, 2), D(2021, 1, 1)},
      // Clock intervals cross midnight and the epoch, whose negative serials store the
      // time forward from midnight.
      {"h", 25, D(2021, 1, 1, 0, 0, 0), D(2021, 1, 2, 1, 0, 0)},
      {"n", -90, D(2021, 1, 1, 0, 30, 0), D(2020, 12, 31, 23, 0, 0)},
      {"s", 86400, D(2021, 2, 28, 12, 0, 0), D(2021, 3, 1, 12, 0, 0)},
      {"h", -18, D(1899, 12, 30, 0, 0, 0), D(1899, 12, 29, 6, 0, 0)},
      {"h", 20, D(1899, 12, 29, 6, 0, 0), D(1899, 12, 30, 2, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateAdd(c.interval, c.number, c.date), c.expected)
        << c.interval << " " << c.number << " " << c.date.serial;
  }
  // 18 hours before serial 0 is 29.12.1899 06:00, stored as -1.25: the day part -1 minus the
  // forward-counted quarter day, not -0.75.
  EXPECT_DOUBLE_EQ(DateAdd("h", -18, VbDate{0}).serial, -1.25);
  EXPECT_EQ(ErrorOf([] { DateAdd("x", 1, VbDate{0}); }), kErrInvalidCall);
  // 2021 plus 8000 years is 10021, beyond the year 9999.
  EXPECT_EQ(ErrorOf([] { DateAdd("yyyy", 8000, D(2021, 1, 1)); }), kErrInvalidCall);
}

TEST(DatesTest, DateDiffCountsBoundaries) {
  struct Case {
    const char* interval;
    VbDate date1;
    VbDate date2;
    int first_day;
    int64_t expected;
  };
  const Case cases[] = {
      {"yyyy", D(2020, 12, 31), D(2021, 1, 1), vbSunday, 1},
      {"yyyy", D(2021, 1, 1), D(2021, 12, 31), vbSunday, 0},
      {"yyyy", D(2021, 1, 1), D(2020, 12, 31), vbSunday, -1},
      {"q", D(2021, 3, 31), D(2021, 4, 1), vbSunday, 1},
      {"m", D(2021, 1, 31), D(2021, 2, 1), vbSunday, 1},
      {"m", D(2020, 11, 1), D(2021, 2, 28), vbSunday, 3},
      {"d", D(2021, 1, 1, 23, 0, 0), D(2021, 1, 2, 1, 0, 0), vbSunday, 1},
      {"d", D(2021, 1, 2, 1, 0, 0), D(2021, 1, 1, 23, 0, 0), vbSunday, -1},
      {"d", D(1899, 12, 29, 18, 0, 0), D(1899, 12, 30, 6, 0, 0), vbSunday, 1},
      {"y", D(2021, 1, 1), D(2021, 3, 1), vbSunday, 59},
      {"h", D(2021, 1, 1, 10, 59, 0), D(2021, 1, 1, 11, 1, 0), vbSunday, 1},
      {"h", D(2021, 1, 1, 10, 0, 0), D(2021, 1, 1, 10, 59, 59), vbSunday, 0},
      {"n", D(2021, 1, 1, 10, 0, 59), D(2021, 1, 1, 10, 1, 0), vbSunday, 1},
      {"s", D(2021, 1, 1, 23, 59, 59), D(2021, 1, 2), vbSunday, 1},
      // "w": whole weeks of days. 04.01.2021 is a Monday.
      {"w", D(2021, 1, 4), D(2021, 1, 17), vbSunday, 1},
      {"w", D(2021, 1, 17), D(2021, 1, 4), vbSunday, -1},
      // "ww": first days of the week passed, date2 counted, date1 not.
      {"ww", D(2021, 1, 9), D(2021, 1, 10), vbSunday, 1},
      {"ww", D(2021, 1, 9), D(2021, 1, 10), vbMonday, 0},
      {"ww", D(2021, 1, 3), D(2021, 1, 9), vbSunday, 0},
      {"ww", D(2021, 1, 3), D(2021, 1, 10), vbSunday, 1},
      {"ww", D(2021, 1, 10), D(2021, 1, 11), vbUseSystemDayOfWeek, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateDiff(c.interval, c.date1, c.date2, c.first_day), c.expected)
        << c.interval << " " << c.date1.serial << " " << c.date2.serial;
  }
  // "days" is not an interval name.
  EXPECT_EQ(ErrorOf([] { DateDiff("days", VbDate{0}, VbDate{1}); }), kErrInvalidCall);
}

TEST(DatesTest, WeekdayCountsFromTheFirstDayOfWeek) {
  const VbDate monday = D(2021, 1, 4);
  // With Sunday as day 1, a Monday is 2; with vbSaturday the count runs Saturday 1, Sunday 2,
  // Monday 3.
  EXPECT_EQ(Weekday(monday), 2);  // vbSunday by default
  EXPECT_EQ(Weekday(monday, vbMonday), 1);
  EXPECT_EQ(Weekday(monday, vbUseSystemDayOfWeek), 1);  // German weeks begin on Monday
  EXPECT_EQ(Weekday(monday, vbSaturday), 3);
  // A Sunday stays a Sunday at 23:59:59, and with Monday first it is day 7.
  EXPECT_EQ(Weekday(D(2021, 1, 10, 23, 59, 59), vbMonday), 7);
  EXPECT_EQ(Weekday(VbDate{1}), vbSunday);      // 31.12.1899
  // Flooring -1.25 would give day -2, 28.12.1899, a Thursday; the expected Friday shows the day is
  // taken as -1, with the fraction forward from its midnight.
  EXPECT_EQ(Weekday(VbDate{-1.25}), vbFriday);  // 29.12.1899 06:00
  EXPECT_EQ(ErrorOf([&] { Weekday(monday, 8); }), kErrInvalidCall);
}

TEST(DatesTest, CalendarFieldsRoundToTheSecond) {
  const VbDate date = D(2021, 8, 15, 12, 30, 45);
  EXPECT_EQ(Year(date), 2021);
  EXPECT_EQ(Month(date), 8);
  EXPECT_EQ(Day(date), 15);
  EXPECT_EQ(Hour(date), 12);
  EXPECT_EQ(Minute(date), 30);
  EXPECT_EQ(Second(date), 45);
  // 0.6 s before midnight rounds up to 01.01.2022 00:00:00, so the field readers report 2022 and
  // hour 0; Now, by contrast, cuts the fraction off.
  const VbDate almost_midnight{D(2021, 12, 31, 23, 59, 59).serial + 0.6 / 86400};
  EXPECT_EQ(Year(almost_midnight), 2022);
  EXPECT_EQ(Hour(almost_midnight), 0);
}

class ClockTest : public ::testing::Test {
 protected:
  // Restores the wall clock after each test, whether it passed or failed.
  void TearDown() override { ResetClock(); }
};

TEST_F(ClockTest, TestClockDrivesNowDateTimeAndTimer) {
  // Half a second past 12:30:45: Now drops the half, while Timer keeps it, 12*3600 + 30*60 + 45 +
  // 0.5 = 45045.5.
  const VbDate now{D(2021, 8, 15, 12, 30, 45).serial + 0.5 / 86400};
  SetClockForTesting([now] { return now; });
  EXPECT_EQ(Now(), D(2021, 8, 15, 12, 30, 45));
  EXPECT_EQ(Date(), D(2021, 8, 15));
  EXPECT_EQ(Time(), TimeSerial(12, 30, 45));
  EXPECT_NEAR(Timer(), 45045.5, 1e-3);
}

TEST_F(ClockTest, NowDateAndTimeCutOffTheFractionOfASecond) {
  struct Case {
    VbDate clock;
    VbDate now;
  };
  const VbDate last_second = D(2021, 12, 31, 23, 59, 59);
  // Subtracting from this negative serial moves its forward-counted time later, to 06:00:00.7, so
  // cutting off gives back 06:00:00.
  const VbDate early = D(1899, 12, 29, 6, 0, 0);  // before the epoch the fraction counts forward
  const Case cases[] = {
      {VbDate{last_second.serial + 0.6 / 86400}, last_second},  // not yet the new year
      {VbDate{last_second.serial + 0.999 / 86400}, last_second},
      {VbDate{D(2021, 8, 15, 12, 30, 45).serial + 0.5 / 86400}, D(2021, 8, 15, 12, 30, 45)},
      {D(2022, 1, 1), D(2022, 1, 1)},
      {VbDate{early.serial - 0.7 / 86400}, early},
  };
  for (const Case& c : cases) {
    SetClockForTesting([&c] { return c.clock; });
    EXPECT_EQ(Now(), c.now) << c.clock.serial;
    EXPECT_EQ(Date(), D(Year(c.now), Month(c.now), Day(c.now))) << c.clock.serial;
    EXPECT_EQ(Time(), TimeSerial(Hour(c.now), Minute(c.now), Second(c.now))) << c.clock.serial;
  }
  // 23:59:59.6 gives 86399 seconds plus the kept 0.6.
  SetClockForTesting([&] { return VbDate{last_second.serial + 0.6 / 86400}; });
  EXPECT_NEAR(Timer(), 86399.6, 1e-3);  // Timer keeps the fraction
}

// Walks every second of one day; ASSERT stops at the first second that falls back instead of
// reporting thousands.
TEST_F(ClockTest, WholeSecondsOfTheClockStayWhole) {
  // A serial for a whole second may lie a hair below it; Now must not fall a second back.
  for (int second = 0; second < 86400; ++second) {
    const VbDate exact = D(2026, 3, 29, 0, 0, second);
    SetClockForTesting([exact] { return exact; });
    ASSERT_EQ(Now(), exact) << second;
  }
}

TEST_F(ClockTest, RealClockIsLocalWallClockTime) {
  // A test clock goes in first, so the test shows that ResetClock really brings back the wall
  // clock.
  SetClockForTesting([] { return VbDate{1}; });
  ResetClock();
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  const VbDate expected = D(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec);
  // Allows five seconds between the two readings of the clock.
  EXPECT_NEAR(Now().serial, expected.serial, 5.0 / 86400);
}

TEST(DatesTest, ParseDateText) {
  struct Case {
    const char* text;
    bool ok;
    VbDate expected;
  };
  // "15.08.45" gives 1945 because 45 lies in 30-99; "24:00" and "12:60" are out of range;
  // "15082021" has no separators; "12,5" fails although it would read as a number.
  const Case cases[] = {
      {"15.08.2021", true, D(2021, 8, 15)},
      {"15.8.2021", true, D(2021, 8, 15)},
      {"1.12.2021", true, D(2021, 12, 1)},
      {"15.08.21", true, D(2021, 8, 15)},
      {"15.08.45", true, D(1945, 8, 15)},
      {"15.8.2021 12:30", true, D(2021, 8, 15, 12, 30, 0)},
      {"15.08.2021 12:30:45", true, D(2021, 8, 15, 12, 30, 45)},
      {"15.08.2021  12:30:45", true, D(2021, 8, 15, 12, 30, 45)},
      {" 15.08.2021 ", true, D(2021, 8, 15)},
      {"12:30:00", true, TimeSerial(12, 30, 0)},
      {"7:05", true, TimeSerial(7, 5, 0)},
      {"2021-08-15", true, D(2021, 8, 15)},
      {"2021-08-15 10:00:00", true, D(2021, 8, 15, 10, 0, 0)},
      {"15/08/2021", true, D(2021, 8, 15)},
      {"29.02.2020", true, D(2020, 2, 29)},
      {"31.02.2021", false, {}},
      {"29.02.2021", false, {}},
      {"00.01.2021", false, {}},
      {"15.13.2021", false, {}},
      {"15.08.2021 24:00", false, {}},
      {"15.08.2021 12:60", false, {}},
      {"15.08.2021x", false, {}},
      {"15.08.", false, {}},
      {"15082021", false, {}},
      {"12,5", false, {}},
      {"", false, {}},
      {"abc", false, {}},
  };
  for (const Case& c : cases) {
    // Starts from a value no case expects; the output is only compared on success.
    VbDate out{-99};
    EXPECT_EQ(ParseDateText(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.expected) << c.text;
    }
  }
}

}  // namespace
}  // namespace platform::vb
