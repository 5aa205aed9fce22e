/*
 * Tests the summer-time rule, the clock-setting block, the UTC offset and the MEZ and UTC readings
 * of the clock. They pin the process's time zone with ScopedTimeZone and the program's clock with
 * SetClock, and TearDown puts both back. The rule is checked day by day against the system's
 * tzdata for Europe/Berlin and at the exact bounds of its window. Expected values come from
 * tm_testing.h, which counts them independently of the code under test.
 */
#include "orvomaster/foundation/summer_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/culture.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Sets the process's time zone for the life of the object.
class ScopedTimeZone {
 public:
  // The old TZ is saved before it is overwritten, and tzset makes localtime_r see the new zone at
  // once.
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Restores TZ, or removes it when it was unset before, so later tests see the process's own zone
  // again.
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Stays empty when TZ was not set, so the destructor unsets TZ rather than setting it to an
  // empty text.
  std::optional<std::string> old_;
};

class SummerTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFoundationState(); }
  // Tests change the clock and the culture; the German culture is put back because the Sunday
  // searches depend on it.
  void TearDown() override {
    vb::ResetClock();
    vb::SetCurrentCulture(vb::GermanCulture());
    ResetFoundationState();
  }
  // Fixes what the program reads as Now, for UhrzeitSetzenGesperrt and the GetTmMEZ family.
  static void SetClock(vb::VbDate now) {
    vb::SetClockForTesting([now] { return now; });
  }
};

// Whether German civil time kept summer time at noon (UTC) of a day, by the system's tzdata.
bool BerlinSummerAtNoon(int y, int m, int d) {
  // Noon UTC lies far from the early-morning switch, so a switch day already counts as summer
  // (March) or winter (October) at noon.
  std::tm utc{};
  utc.tm_year = y - 1900;
  utc.tm_mon = m - 1;
  utc.tm_mday = d;
  utc.tm_hour = 12;
  // timegm reads the fields as UTC; localtime_r then applies the zone set by ScopedTimeZone.
  const std::time_t instant = timegm(&utc);
  std::tm local{};
  localtime_r(&instant, &local);
  return local.tm_isdst > 0;
}

TEST_F(SummerTimeTest, SwitchDatesAgreeWithTzdataForBerlin1996To2037) {
  ScopedTimeZone berlin("Europe/Berlin");
  using namespace std::chrono;
  for (int y = 1996; y <= 2037; ++y) {
    std::optional<vb::VbDate> spring;
    std::optional<vb::VbDate> autumn;
    // Walks every day of the year; a day whose noon state differs from the day before's is a
    // switch Sunday.
    for (sys_days day = year{y} / January / 1; day <= sys_days{year{y} / December / 31};
         day += days{1}) {
      const year_month_day ymd{day};
      const int m = static_cast<unsigned>(ymd.month());
      const int d = static_cast<unsigned>(ymd.day());
      const bool summer = BerlinSummerAtNoon(y, m, d);
      // On 1 January this looks at 31 December of the year before, which is winter, so no switch
      // is found there.
      const year_month_day before{day - days{1}};
      const bool summerBefore =
          BerlinSummerAtNoon(static_cast<int>(before.year()), static_cast<unsigned>(before.month()),
                             static_cast<unsigned>(before.day()));
      if (summer && !summerBefore) spring = DateOf(y, m, d);
      if (!summer && summerBefore) autumn = DateOf(y, m, d);
      // The program's rule, at noon of the same day on the wall clock.
      EXPECT_EQ(GetSommerzeitOffset(vb::Variant(TmOf(y, m, d, 12)), 0), summer ? 3600 : 0)
          << d << "." << m << "." << y;
    }
    // Both switch days must have been found before they are dereferenced below.
    ASSERT_TRUE(spring && autumn) << y;
    EXPECT_EQ(LetzterSonntagMaerz(y), *spring) << y;
    EXPECT_EQ(LetzterSonntagOktober(y), *autumn) << y;
    // A herbst of 0 selects March and any other value October, by weekday arithmetic.
    EXPECT_EQ(LetzterSonntag(y, vb::Variant(0)), *spring) << y;
    EXPECT_EQ(LetzterSonntag(y, vb::Variant(1)), *autumn) << y;
  }
}

TEST_F(SummerTimeTest, WindowIncludesItsStartAndExcludesItsEnd) {
  struct Case {
    int32_t tm;
    int32_t shift;
    int32_t offset;
  };
  const int32_t spring = TmOf(2025, 3, 30);
  const int32_t autumn = TmOf(2025, 10, 26);
  // Each case probes one side of a bound; with a shift of 7200 the window opens at spring + 7200
  // and closes at autumn + 7200, so spring + 7199 is still winter.
  const Case cases[] = {
      {spring - 1, 0, 0},          {spring, 0, 3600},
      {autumn - 1, 0, 3600},       {autumn, 0, 0},
      {spring + 7199, 7200, 0},    {spring + 7200, 7200, 3600},
      {autumn + 7199, 7200, 3600}, {autumn + 7200, 7200, 0},
  };
  for (const Case& c : cases) {
    int32_t start = 0;
    int32_t ende = 0;
    EXPECT_EQ(GetSommerzeitOffset(vb::Variant(c.tm), start, ende, c.shift), c.offset)
        << c.tm << " shift " << c.shift;
    // The bounds written out stay at midnight whatever the shift; only the test of tm moves.
    EXPECT_EQ(start, spring);
    EXPECT_EQ(ende, autumn);
  }
}

TEST_F(SummerTimeTest, DatesNumbersAndTextsGiveTheSameWindow) {
  // A Tm, the same Tm as a numeric text, a date and a day-first date text must all give the 2024
  // window.
  const vb::Variant forms[] = {vb::Variant(TmOf(2024, 7, 1, 8)), vb::Variant("1719820800"),
                               vb::Variant(DateOf(2024, 7, 1, 8)), vb::Variant("01.07.2024 08:00")};
  for (const vb::Variant& t : forms) {
    int32_t start = 0;
    int32_t ende = 0;
    EXPECT_EQ(GetSommerzeitOffset(t, start, ende, 0), 3600) << vb::CStr(t);
    EXPECT_EQ(start, TmOf(2024, 3, 31));  // 31 March 2024 was itself a Sunday
    EXPECT_EQ(ende, TmOf(2024, 10, 27));
  }
}

// The bounds start at 11 and 22 so that any write to them would show.
TEST_F(SummerTimeTest, WhatIsNeitherNumberNorDateLeavesTheBoundsAlone) {
  int32_t start = 11;
  int32_t ende = 22;
  EXPECT_EQ(GetSommerzeitOffset(vb::Variant("Sommer"), start, ende, 0), 0);
  EXPECT_EQ(start, 11);
  EXPECT_EQ(ende, 22);
}

TEST_F(SummerTimeTest, NegativeTmCountsAsTheStartOf1970) {
  int32_t start = 0;
  int32_t ende = 0;
  // -3600 is taken as 0, that is 01.01.1970 00:00:00, in winter; the bounds are those of 1970.
  EXPECT_EQ(GetSommerzeitOffset(vb::Variant(-3600), start, ende, 0), 0);
  EXPECT_EQ(start, TmOf(1970, 3, 29));
  EXPECT_EQ(ende, TmOf(1970, 10, 25));
}

TEST_F(SummerTimeTest, ACultureWithoutSoNeverHasSummerTime) {
  vb::Culture english = vb::GermanCulture();
  // Only the weekday names change, so the searches for "So" find no Sunday from the 31st down to
  // the 20th.
  english.day_abbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  vb::SetCurrentCulture(english);
  EXPECT_EQ(LetzterSonntagMaerz(2025), vb::VbDate{0});
  EXPECT_EQ(LetzterSonntagOktober(2025), vb::VbDate{0});
  int32_t start = 5;
  int32_t ende = 5;
  // Without switch days there is no window: the offset is 0 and both bounds come back as 0.
  EXPECT_EQ(GetSommerzeitOffset(vb::Variant(TmOf(2025, 7, 1)), start, ende, 0), 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(ende, 0);
  // Weekday arithmetic finds the Sundays whatever the culture: Empty selects March, True October.
  EXPECT_EQ(LetzterSonntag(2025, vb::Variant()), DateOf(2025, 3, 30));
  EXPECT_EQ(LetzterSonntag(2025, vb::Variant(true)), DateOf(2025, 10, 26));

  // 01:00 on the October switch Sunday is not blocked under this culture, because no switch Sunday
  // is found.
  SetClock(DateOf(2025, 10, 26, 1, 0, 0));
  EXPECT_FALSE(UhrzeitSetzenGesperrt(true));
}

TEST_F(SummerTimeTest, ClockSettingIsBlockedInTheFirstFourHoursOfBothSwitchSundays) {
  const std::string winter = "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit";
  const std::string sommer = "Kein Uhrzeitsetzen während der Umschaltung auf Sommerzeit";
  struct Case {
    vb::VbDate now;
    bool blocked;
    std::string text;
  };
  // Both ends of the four blocked hours on each switch Sunday, the first second after them, the
  // Saturday before and an ordinary summer night.
  const Case cases[] = {
      {DateOf(2025, 10, 26, 0, 0, 0), true, winter},
      {DateOf(2025, 10, 26, 3, 59, 59), true, winter},
      {DateOf(2025, 10, 26, 4, 0, 0), false, ""},
      {DateOf(2025, 3, 30, 0, 0, 0), true, sommer},
      {DateOf(2025, 3, 30, 3, 59, 59), true, sommer},
      {DateOf(2025, 3, 30, 4, 0, 0), false, ""},
      {DateOf(2025, 3, 29, 2, 0, 0), false, ""},
      {DateOf(2025, 7, 1, 1, 0, 0), false, ""},
  };
  for (const Case& c : cases) {
    SetClock(c.now);
    // Set beforehand to show that an unblocked answer clears LetzterFehler to "".
    LetzterFehler = "alt";
    EXPECT_EQ(UhrzeitSetzenGesperrt(true), c.blocked) << vb::CStr(vb::Variant(c.now));
    EXPECT_EQ(LetzterFehler, c.text);
  }

  SetClock(DateOf(2025, 10, 26, 1, 0, 0));
  LetzterFehler = "alt";
  // Inside a blocked hour, yet pruefen False answers False and leaves LetzterFehler alone.
  EXPECT_FALSE(UhrzeitSetzenGesperrt(false));
  EXPECT_EQ(LetzterFehler, "alt");
}

TEST_F(SummerTimeTest, UTCOffsetFromTwoClockReadings) {
  struct Case {
    vb::VbDate utc;
    vb::VbDate lokal;
    int32_t hours;
  };
  // 10:59:59 to 12:00:00 is 1 h 0 min 1 s and gives 1; 23:30 to 01:30 of the next day gives 2
  // across midnight; 10:59:59 to 06:00:00 is -4 h 59 min 59 s and gives -5.
  const Case cases[] = {
      {DateOf(2025, 1, 10, 10, 59, 59), DateOf(2025, 1, 10, 11, 59, 59), 1},
      {DateOf(2025, 1, 10, 10, 59, 59), DateOf(2025, 1, 10, 12, 0, 0), 1},  // minute passed
      {DateOf(2025, 7, 10, 23, 30, 0), DateOf(2025, 7, 11, 1, 30, 0), 2},
      {DateOf(2025, 7, 10, 10, 59, 59), DateOf(2025, 7, 10, 13, 0, 0), 2},
      {DateOf(2025, 7, 10, 10, 0, 0), DateOf(2025, 7, 10, 10, 0, 0), 0},
      {DateOf(2025, 7, 10, 10, 59, 59), DateOf(2025, 7, 10, 6, 0, 0), -5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UTCOffsetStundenAusUhren(c.utc, c.lokal), c.hours);
  }
}

TEST_F(SummerTimeTest, UTCOffsetOfThisComputer) {
  {
    ScopedTimeZone utc("UTC");
    EXPECT_EQ(GetUTCOffsetStunden(), 0);
  }
  // The expected 1 or 2 follows from tzdata's state at the real present moment, so the test holds
  // all year.
  ScopedTimeZone berlin("Europe/Berlin");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  EXPECT_EQ(GetUTCOffsetStunden(), local.tm_isdst > 0 ? 2 : 1);
}

TEST_F(SummerTimeTest, TmMEZOfTheCurrentTime) {
  // Under UTC the offset is 0, so the Tm is moved forward by (0 - 1) h: 08:30 becomes 09:30.
  ScopedTimeZone utc("UTC");
  const vb::VbDate now = DateOf(2025, 7, 1, 8, 30, 0);
  SetClock(now);

  vb::Variant datum;
  EXPECT_EQ(GetTmMEZ(datum), vb::Variant(TmOf(2025, 7, 1, 9, 30, 0)));  // UTC + 1 h
  EXPECT_EQ(datum, vb::Variant(now));

  datum = vb::Variant("");
  EXPECT_EQ(GetTmMEZ(datum), vb::Variant(TmOf(2025, 7, 1, 9, 30, 0)));
  EXPECT_EQ(datum, vb::Variant(now));

  // A non-empty text is neither replaced nor converted: the result is Empty and datum keeps its
  // text.
  datum = vb::Variant("01.01.2020");
  EXPECT_TRUE(GetTmMEZ(datum).IsEmpty());
  EXPECT_EQ(datum, vb::Variant("01.01.2020"));

  EXPECT_EQ(GetTmMEZJetzt(), TmOf(2025, 7, 1, 9, 30, 0));
  // One hour less than the MEZ reading, 09:30 - 3600 s, gives back the clock's 08:30.
  EXPECT_EQ(GetTmUTCJetzt(), TmOf(2025, 7, 1, 8, 30, 0));
}

TEST_F(SummerTimeTest, SwitchHourChecksAnswerFalseWithoutASwitchTable) {
  int32_t tm = TmOf(2025, 3, 30, 2, 30, 0);
  EXPECT_FALSE(IstInUmschaltStunde(tm));
  EXPECT_FALSE(IstNaheUmschaltZeit(tm));
  EXPECT_EQ(tm, TmOf(2025, 3, 30, 2, 30, 0));
  // A negative tm is written back as 0 by either check.
  tm = -7;
  EXPECT_FALSE(IstInUmschaltStunde(tm));
  EXPECT_EQ(tm, 0);
  tm = -7;
  EXPECT_FALSE(IstNaheUmschaltZeit(tm));
  EXPECT_EQ(tm, 0);
}

}  // namespace
}  // namespace orvo
