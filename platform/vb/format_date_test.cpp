/*
 * Checks FormatDate, LongDateText and GeneralDateText against fixed dates and expects German
 * texts. Each table-driven test builds its dates with SerialFromCivil or TimeSerial, formats them
 * and compares the result. The pattern, hour or serial is streamed into the failure message so a
 * failing row can be told apart. Tests that need other designators or separators copy
 * GermanCulture and change single fields.
 */
#include "platform/vb/format_date.h"

#include <gtest/gtest.h>

#include "platform/vb/dates.h"

namespace platform::vb {
namespace {

// For "q y w" the date gives "3 227 1": August is in quarter 3, 31+28+31+30+31+30+31 = 212 days
// precede August so the 15th is day 227, and Sunday counts as weekday 1.
TEST(FormatDateTest, PatternsOfTheProgram) {
  // Sunday 15.08.2021 09:05:07.
  const VbDate date = SerialFromCivil(2021, 8, 15, 9, 5, 7);
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // The "  dd.mm.yyyy  hh:mm:ss" row reads mm after hh as minutes, while "mm.yyyy" reads it as the
  // month.
  const Case cases[] = {
      {"yymmdd", "210815"},
      {"yymmddhhnn", "2108150905"},
      {"yyyymmdd", "20210815"},
      {"yyyymmdd_hhnn", "20210815_0905"},
      {"yyyymmddhhnnss", "20210815090507"},
      {"yyyy-mm-dd hh:nn:ss", "2021-08-15 09:05:07"},
      {"dd.mm.yyyy", "15.08.2021"},
      {"dd.mm.yy", "15.08.21"},
      {"dd.mm.yy hh:nn", "15.08.21 09:05"},
      {"dd.mm.yyyy hh:nn:ss", "15.08.2021 09:05:07"},
      {"  dd.mm.yyyy  hh:mm:ss", "  15.08.2021  09:05:07"},
      {"mm.yyyy", "08.2021"},
      {"hh:00:00", "09:00:00"},
      {"hh:nn", "09:05"},
      {"h", "9"},
      {"ddd", "So"},
      {"dddd", "Sonntag"},
      {"hh:mm:ss", "09:05:07"},
      {"mm:ss", "05:07"},
      {"ttttt", "09:05:07"},
      {"dd.mm.yy ttttt ", "15.08.21 09:05:07 "},
      {"d.m.yyyy", "15.8.2021"},
      {"DD.MM.YYYY", "15.08.2021"},
      {"mmm mmmm", "Aug August"},
      {"ddddd", "15.08.2021"},
      {"dddddd", "Sonntag, 15. August 2021"},
      {"q y w", "3 227 1"},
      {"\"Tag\" d\\d", "Tag 15d"},
  };
  const Culture german = GermanCulture();
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(date, c.pattern, german), c.expected) << c.pattern;
  }
}

// 17 writes 5 on the 12-hour clock, and 0 and 12 both write 12. The half-day letters keep the case
// written in the pattern, so "Am/pM" gives "pM".
TEST(FormatDateTest, HalfDayMarksTurnHoursTo12) {
  struct Case {
    int hour;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {17, "h:nn AM/PM", "5:22 PM"}, {9, "hh:nn am/pm", "09:22 am"},
      {17, "h A/P", "5 P"},          {0, "h a/p", "12 a"},  // midnight and noon are 12
      {12, "h Am/pM", "12 pM"},      {17, "hh:nn", "17:22"},
      {17, "hh:nn AMPM", "05:22 "},  // German settings name no half day
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(SerialFromCivil(2021, 8, 15, c.hour, 22, 0), c.pattern, GermanCulture()),
              c.expected)
        << c.hour << " with " << c.pattern;
  }
  // Both "AMPM" and "ampm" take the culture's own designators unchanged, whatever the case of
  // those letters.
  Culture culture = GermanCulture();
  culture.am_designator = "vorm.";
  culture.pm_designator = "nachm.";
  EXPECT_EQ(FormatDate(SerialFromCivil(2021, 8, 15, 17, 22, 0), "hh:nn AMPM", culture),
            "05:22 nachm.");
  EXPECT_EQ(FormatDate(SerialFromCivil(2021, 8, 15, 7, 22, 0), "hh:nn ampm", culture),
            "07:22 vorm.");
}

// Swapping the separators shows that "/" and ":" in a pattern are never copied literally.
TEST(FormatDateTest, SeparatorsComeFromTheCulture) {
  Culture culture = GermanCulture();
  culture.date_separator = "/";
  culture.time_separator = ".";
  EXPECT_EQ(FormatDate(SerialFromCivil(2021, 8, 15, 9, 5, 0), "dd/mm/yyyy hh:nn", culture),
            "15/08/2021 09.05");
}

TEST(FormatDateTest, LongDateText) {
  EXPECT_EQ(LongDateText(SerialFromCivil(2026, 3, 1)), "Sonntag, 1. März 2026");
  EXPECT_EQ(LongDateText(SerialFromCivil(2024, 12, 24, 18, 0, 0)), "Dienstag, 24. Dezember 2024");
}

// VbDate{-1.25} writes day -1 (29.12.1899) with 06:00:00, so the fraction counts as time past
// midnight. A date 0.2 seconds before midnight rounds to midnight, so its time is left out.
TEST(FormatDateTest, GeneralDateTextLeavesOutMidnightAndDayZero) {
  struct Case {
    VbDate date;
    const char* expected;
  };
  const Case cases[] = {
      {SerialFromCivil(2026, 3, 1, 12, 5, 0), "01.03.2026 12:05:00"},
      {SerialFromCivil(2026, 3, 1), "01.03.2026"},
      {TimeSerial(12, 5, 0), "12:05:00"},
      {VbDate{0}, "00:00:00"},
      {VbDate{-1.25}, "29.12.1899 06:00:00"},
      {VbDate{SerialFromCivil(2026, 3, 1).serial - 0.2 / 86400}, "01.03.2026"},
  };
  for (const Case& c : cases) EXPECT_EQ(GeneralDateText(c.date), c.expected) << c.date.serial;
}

}  // namespace
}  // namespace platform::vb
