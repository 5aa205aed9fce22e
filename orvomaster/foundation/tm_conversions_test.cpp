/*
 * Tests for the Tm conversions, one fixture for all of them. The fixture resets the foundation
 * state before and after each test, because one test sets MandantNr to 2600, which changes how
 * MessperiodeDesTages counts. It also puts the German culture back, because the weekday test
 * installs English abbreviations. The cases cover round trips between Tm and dates, clamping of a
 * negative Tm in the caller's variable, the summer hour at both edges of summer time, reading date
 * texts, and counting quarter hours and slots, each with worked times.
 */
#include "orvomaster/foundation/tm_conversions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "platform/vb/convert.h"
#include "platform/vb/culture.h"
#include "platform/vb/dates.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

class TmConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFoundationState(); }
  void TearDown() override {
    ResetFoundationState();
    // Without this, the English day abbreviations installed by
    // WochentagKurzIsGermanWhateverTheCulture would stay in place for every test that runs after
    // it.
    vb::SetCurrentCulture(vb::GermanCulture());
  }
};

TEST_F(TmConversionsTest, TmToTextShowsWeekdayDateAndTime) {
  int32_t tm = 0;
  EXPECT_EQ(TmToText(tm), "Do  01.01.1970  00:00:00");
  tm = TmOf(2023, 11, 14, 22, 13, 20);
  EXPECT_EQ(TmToText(tm), "Di  14.11.2023  22:13:20");
  // The largest int32_t is the last Tm there is, 19.01.2038 03:14:07, so this case checks the
  // upper edge of the range.
  tm = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(TmToText(tm), "Di  19.01.2038  03:14:07");
}

TEST_F(TmConversionsTest, BothDateConversionsGiveTheSameInstant) {
  for (int32_t tm : {0, 1, 86399, 86400, TmOf(2024, 2, 29, 12, 0, 1),
                     TmOf(2037, 12, 31, 23, 59, 59), std::numeric_limits<int32_t>::max()}) {
    int32_t a = tm;
    int32_t b = tm;
    const vb::Variant plain = TmToDate(a);
    ASSERT_EQ(plain.Type(), vb::vbDate);
    // Compares the calendar fields of both results, so the two ways of building the date must
    // agree on day and time, down to the second.
    EXPECT_EQ(vb::CivilFromSerial(plain.DateValue()), vb::CivilFromSerial(TmToDateTage(b))) << tm;
    // The round trip holds at every sample, including 0 and the largest Tm.
    EXPECT_EQ(DateVarToTm(plain), tm);  // and back
  }
}

TEST_F(TmConversionsTest, NegativeTmIsSetToZeroInTheCallersVariable) {
  int32_t tm = -5;
  // Each of the four conversions gives its own result for a negative Tm: Empty here, "n.T." from
  // TmToDateMEZ and the epoch from the other two.
  EXPECT_TRUE(TmToDate(tm).IsEmpty());
  EXPECT_EQ(tm, 0);

  tm = -5;
  EXPECT_EQ(TmToDateTage(tm), DateOf(1970, 1, 1));
  EXPECT_EQ(tm, 0);

  tm = -5;
  EXPECT_EQ(TmToDateMEZ(tm), vb::Variant("n.T."));
  EXPECT_EQ(tm, 0);

  tm = -5;
  EXPECT_EQ(TmToText(tm), "Do  01.01.1970  00:00:00");
  EXPECT_EQ(tm, 0);
}

TEST_F(TmConversionsTest, TmToDateMEZAddsOneHourAndTheSummerHour) {
  struct Case {
    int32_t tm;
    vb::VbDate shown;
  };
  // Summer time on the program's clock runs from 00:00 of the last Sunday in March to 00:00 of the
  // last Sunday in October. For example 31.03.2024 00:00 gains 1 h + 1 h and shows 02:00, while
  // the second before gains only 1 h and shows 00:59:59.
  const Case cases[] = {
      {TmOf(2024, 3, 30, 23, 59, 59), DateOf(2024, 3, 31, 0, 59, 59)},
      {TmOf(2024, 3, 31), DateOf(2024, 3, 31, 2, 0, 0)},  // last Sunday of March
      {TmOf(2024, 10, 26, 23, 59, 59), DateOf(2024, 10, 27, 1, 59, 59)},
      {TmOf(2024, 10, 27), DateOf(2024, 10, 27, 1, 0, 0)},  // last Sunday of October
  };
  for (const Case& c : cases) {
    int32_t tm = c.tm;
    const vb::Variant shown = TmToDateMEZ(tm);
    ASSERT_EQ(shown.Type(), vb::vbDate);
    EXPECT_EQ(vb::CivilFromSerial(shown.DateValue()), vb::CivilFromSerial(c.shown)) << c.tm;
  }
}

TEST_F(TmConversionsTest, DateVarToTmReadsDatesAndDateTexts) {
  EXPECT_EQ(DateVarToTm("31.12.2034"), TmOf(2034, 12, 31));
  EXPECT_EQ(DateVarToTm("14.11.2023 22:13:20"), TmOf(2023, 11, 14, 22, 13, 20));
  EXPECT_EQ(DateVarToTm(DateOf(2023, 11, 14, 22, 13, 20)), TmOf(2023, 11, 14, 22, 13, 20));
  EXPECT_EQ(DateToTm("01.01.1970 00:00:01"), 1);
  EXPECT_EQ(DateVarToTm("19.01.2038 03:14:07"), std::numeric_limits<int32_t>::max());
}

TEST_F(TmConversionsTest, DateVarToTmGivesZeroForWhatHasNoTm) {
  // A number is not read as a Tm, whether it is an integer, a date serial as a double or a numeric
  // text.
  EXPECT_EQ(DateVarToTm(vb::Variant(1700000000)), 0);  // a number is not a date
  EXPECT_EQ(DateVarToTm(vb::Variant(45000.5)), 0);
  EXPECT_EQ(DateVarToTm("1700000000"), 0);
  EXPECT_EQ(DateVarToTm("31.12.1969 23:59:59"), 0);
  EXPECT_EQ(DateVarToTm("19.01.2038 03:14:08"), 0);  // past the last Tm
  EXPECT_EQ(DateVarToTm("kein Datum"), 0);
  EXPECT_EQ(DateVarToTm(vb::Variant()), 0);
  EXPECT_EQ(DateVarToTm(vb::Variant::Null()), 0);
  // With the flag set, a date before 1970 still gives 0 rather than a negative Tm.
  EXPECT_EQ(DateVarToTm("31.12.1969 23:59:59", true), 0);
}

TEST_F(TmConversionsTest, TheFlagSubtractsTheSummerHourInsideSummerTime) {
  // 31.03 00:00 already lies in summer time, so 3600 is subtracted and gives 30.03 23:00. The
  // second before lies outside summer time and is unchanged. In October, 26.10 23:59:59 loses the
  // hour and 27.10 00:00 does not.
  EXPECT_EQ(DateVarToTm("31.03.2024 00:00:00", true), TmOf(2024, 3, 30, 23, 0, 0));
  EXPECT_EQ(DateVarToTm("30.03.2024 23:59:59", true), TmOf(2024, 3, 30, 23, 59, 59));
  EXPECT_EQ(DateVarToTm("31.03.2024 00:00:00", false), TmOf(2024, 3, 31));
  EXPECT_EQ(DateToTm("26.10.2024 23:59:59", true), TmOf(2024, 10, 26, 22, 59, 59));
  EXPECT_EQ(DateToTm("27.10.2024 00:00:00", true), TmOf(2024, 10, 27));
}

TEST_F(TmConversionsTest, WochentagKurzIsGermanWhateverTheCulture) {
  vb::Culture english = vb::GermanCulture();
  english.day_abbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  vb::SetCurrentCulture(english);
  const char* expected[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  for (int i = 0; i < 7; ++i) {
    // i runs from 0 to 6, covering Monday 24.03 to Sunday 30.03, so expected starts at "Mo".
    EXPECT_EQ(WochentagKurz(DateOf(2025, 3, 24 + i)), expected[i]);  // 24.03.2025 a Monday
  }
  // DatumMitWochentag shows "So" even though the culture installed above carries English
  // abbreviations.
  EXPECT_EQ(DatumMitWochentag(DateOf(2025, 3, 30, 7, 5, 9)), "So  30.03.2025  07:05:09");
}

TEST_F(TmConversionsTest, MessperiodeDesTagesRoundsToTheNearestQuarterHourEnd) {
  struct Case {
    int32_t secondsIntoDay;
    int32_t period;
  };
  // Each quarter hour ends at a multiple of 900 s. 449 s lies nearer to the end at 0, so it counts
  // as 95 of the day before. 450 is exactly halfway and goes to the later end, 900, so quarter
  // hour 0. In the same way 1349 gives 0 and 1350 gives 1. 43200 is the end of quarter hour 47.
  const Case cases[] = {
      {0, 95},           {7 * 60 + 29, 95}, {7 * 60 + 30, 0}, {15 * 60, 0},
      {22 * 60 + 29, 0}, {22 * 60 + 30, 1}, {12 * 3600, 47},  {86399, 95},
  };
  const int32_t day = TmOf(2024, 6, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(MessperiodeDesTages(day + c.secondsIntoDay), c.period) << c.secondsIntoDay;
  }
  // Both negative Tms checked here give 95, even the one that lies 5000 s into its day.
  EXPECT_EQ(MessperiodeDesTages(-1), 95);
  EXPECT_EQ(MessperiodeDesTages(-86400 * 3 + 5000), 95);
}

TEST_F(TmConversionsTest, MessperiodeDesTagesForMandant2600TakesTheContainingQuarterHour) {
  // MandantNr 2600 switches to the quarter hour that contains tm. The first 29 s after midnight
  // still count to 95. From 30 s the result is 0. Exactly 900 s ends quarter hour 0, and 901 s
  // begins quarter hour 1.
  MandantNr = "2600";
  struct Case {
    int32_t secondsIntoDay;
    int32_t period;
  };
  const Case cases[] = {
      {29, 95},          {30, 0},      {15 * 60, 0}, {15 * 60 + 1, 1},
      {15 * 60 + 29, 1}, {30 * 60, 1}, {86399, 95},
  };
  const int32_t day = TmOf(2024, 6, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(MessperiodeDesTages(day + c.secondsIntoDay), c.period) << c.secondsIntoDay;
  }
  // With an empty MandantNr, 901 s lies nearest to the end at 900 s and so gives 0.
  MandantNr = "";  // an empty Mandant is simply not 2600
  EXPECT_EQ(MessperiodeDesTages(day + 15 * 60 + 1), 0);
}

TEST_F(TmConversionsTest, MessperiodeAbStartCountsSlotsFromTheStart) {
  int32_t start = 0;
  // A start of 0 is moved to 02.01.2024 00:15, the end of the day's first slot. 00:05 lies less
  // than one slot before that start, so the result is 0.
  EXPECT_EQ(MessperiodeAbStart(DateOf(2024, 1, 2, 0, 5, 0), start, 900, 900), 0);
  EXPECT_EQ(start, TmOf(2024, 1, 2, 0, 15, 0));  // the end of the day's first slot

  const int32_t first = start;
  struct Case {
    vb::Variant zeit;
    int32_t slots;
  };
  // Times relative to the start at 00:15: 450 s is half a slot and rounds up to 1; 1349 s gives 1
  // and 1350 s gives 2; 2700 s gives 3. 449 s gives 0, and 900 s before the start also gives 0.
  // 901 s before the start gives -1. The double for 03.01 00:00 lies 85500 s after the start, so
  // 95. Unlike DateVarToTm, a Tm number counts as a time here.
  const Case cases[] = {
      {DateOf(2024, 1, 2, 0, 22, 30), 1},
      {DateOf(2024, 1, 2, 0, 37, 29), 1},
      {DateOf(2024, 1, 2, 0, 37, 30), 2},
      {"02.01.2024 01:00:00", 3},
      {vb::Variant(TmOf(2024, 1, 2, 0, 22, 29)), 0},
      {vb::Variant(TmOf(2024, 1, 2, 0, 0, 0)), 0},  // one slot before the start
      {vb::Variant(TmOf(2024, 1, 1, 23, 59, 59)), -1},
      {vb::Variant(static_cast<double>(TmOf(2024, 1, 3, 0, 0, 0))), 95},
  };
  for (const Case& c : cases) {
    start = first;
    EXPECT_EQ(MessperiodeAbStart(c.zeit, start, 900, 900), c.slots) << vb::CStr(c.zeit);
    EXPECT_EQ(start, first);  // a start that is set is left alone
  }

  start = first;
  // A slot length of 0 raises run-time error 11 instead of returning a count.
  EXPECT_EQ(vb::ErrorOf([&] { MessperiodeAbStart(vb::Variant(5), start, 0, 900); }),
            vb::kErrDivisionByZero);
}

}  // namespace
}  // namespace orvo
