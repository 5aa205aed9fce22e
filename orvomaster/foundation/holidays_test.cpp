/*
 * Tests FeiertageListe and Ostersonntag. The checks cover the published 2025 dates, an Easter rule
 * written apart from the code over 1583 to 4099, and weekday and range checks for Advent, Buß- und
 * Bettag, Muttertag and Erntedank across 1990 to 2040. They also cover the stored positions and
 * flags, a culture without "So", and an unreadable year. Named looks entries up by name, so most
 * checks do not rest on positions; the tests that index the list pin the holiday numbers. TearDown
 * restores the German culture, so a test that changes it does not leak.
 */
#include "orvomaster/foundation/holidays.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "platform/vb/culture.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Builds the expected date from its numbers, without going through the culture's date reading.
vb::VbDate DateOf(int y, int m, int d) { return vb::SerialFromCivil(y, m, d); }

// Dates are compared as dd.mm.yyyy text, so a failure shows readable dates.
std::string Text(vb::VbDate date) { return vb::Format(date, "dd.mm.yyyy"); }

// Easter Sunday by the Meeus/Jones/Butcher rule, written apart from the code under test.
vb::VbDate EasterByMeeus(int y) {
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // Traced for 2025: h=23 and l=6, m=0, so the sum is 143, giving month 4 and day 20.
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return DateOf(y, month, day);
}

class HolidaysTest : public ::testing::Test {
 protected:
  void TearDown() override { vb::SetCurrentCulture(vb::GermanCulture()); }

  // The entry named `tag`; fails the test when there is not exactly one.
  static const FeiertagEintrag& Named(const std::vector<FeiertagEintrag>& liste,
                                      const std::string& tag) {
    const FeiertagEintrag* found = nullptr;
    for (const FeiertagEintrag& e : liste) {
      if (e.Tag == tag) {
        // A second match fails the test, so duplicate names are caught.
        EXPECT_EQ(found, nullptr) << tag;
        found = &e;
      }
    }
    if (!found) ADD_FAILURE() << tag;
    // The static empty entry gives a reference that outlives the call when no entry matches.
    static const FeiertagEintrag kNone;
    return found ? *found : kNone;
  }
};

TEST_F(HolidaysTest, The2025DatesAreThePublicOnes) {
  std::vector<FeiertagEintrag> liste;
  FeiertageListe(2025, liste);
  const std::pair<const char*, const char*> expected[] = {
      {"Ostersonntag", "20.04.2025"},
      {"Karfreitag", "18.04.2025"},
      {"Ostermontag", "21.04.2025"},
      {"Christi Himmelfahrt", "29.05.2025"},
      {"Pfingstsonntag", "08.06.2025"},
      {"Pfingstmontag", "09.06.2025"},
      {"Fronleichnam", "19.06.2025"},
      {"Aschermittwoch", "05.03.2025"},
      {"Rosenmontag", "03.03.2025"},
      {"Weiber Fastnacht", "27.02.2025"},
      {"Gründonnerstag", "17.04.2025"},
      {"Karsamstag", "19.04.2025"},
      {"Weißer Sonntag", "27.04.2025"},
      {"Herz-Jesu-Freitag", "27.06.2025"},
      {"4. Advent", "21.12.2025"},
      {"3. Advent", "14.12.2025"},
      {"2. Advent", "07.12.2025"},
      {"1. Advent", "30.11.2025"},
      {"Totensonntag", "23.11.2025"},
      {"Volkstrauertag", "16.11.2025"},
      {"Buß- und Bettag", "19.11.2025"},
      {"Muttertag", "11.05.2025"},
      {"Erntedankfest", "05.10.2025"},
      {"Beginn der Sommerzeit", "30.03.2025"},
      {"Beginn der Winterzeit", "26.10.2025"},
      {"Neujahr", "01.01.2025"},
      {"Tag der Deutschen Einheit", "03.10.2025"},
      {"Allerseelen", "02.11.2025"},
      {"Reformationstag", "31.10.2025"},
      {"Europatag", "05.05.2025"},
  };
  for (const auto& [tag, datum] : expected) {
    EXPECT_EQ(Text(Named(liste, tag).Datum), datum) << tag;
  }
}

TEST_F(HolidaysTest, EasterFollowsGaussWithBothCorrections) {
  EXPECT_EQ(Ostersonntag(1981), DateOf(1981, 4, 19));  // d = 29 becomes 28
  EXPECT_EQ(Ostersonntag(1954), DateOf(1954, 4, 18));  // d = 28 with a > 10 becomes 27
  EXPECT_EQ(Ostersonntag(2049), DateOf(2049, 4, 18));
  EXPECT_EQ(Ostersonntag(2024), DateOf(2024, 3, 31));
  EXPECT_EQ(Ostersonntag(2026), DateOf(2026, 4, 5));
  // Covers the whole range the header gives; ASSERT stops at the first year that differs.
  for (int y = 1583; y <= 4099; ++y) {
    ASSERT_EQ(Text(Ostersonntag(y)), Text(EasterByMeeus(y))) << y;
  }
}

TEST_F(HolidaysTest, AdventAndBussTagStayInStep) {
  std::vector<FeiertagEintrag> liste;
  for (int y = 1990; y <= 2040; ++y) {
    FeiertageListe(y, liste);
    const vb::VbDate advent1 = liste[3].Datum;
    EXPECT_EQ(vb::Weekday(liste[0].Datum), vb::vbSunday) << y;
    // The fourth Advent lies between 18 and 24 December.
    EXPECT_GE(liste[0].Datum, DateOf(y, 12, 18)) << y;
    EXPECT_LE(liste[0].Datum, DateOf(y, 12, 24)) << y;
    // Totensonntag falls one week before the 1. Advent.
    EXPECT_EQ(liste[4].Datum.serial, advent1.serial - 7) << y;
    // Buß- und Bettag: the Wednesday before 23 November.
    EXPECT_EQ(vb::Weekday(liste[6].Datum), vb::vbWednesday) << y;
    EXPECT_EQ(liste[6].Datum.serial, advent1.serial - 11) << y;
    EXPECT_GE(liste[6].Datum, DateOf(y, 11, 16)) << y;
    EXPECT_LE(liste[6].Datum, DateOf(y, 11, 22)) << y;
    EXPECT_EQ(vb::Weekday(liste[7].Datum), vb::vbSunday) << y;  // Muttertag
    EXPECT_GE(liste[7].Datum, DateOf(y, 5, 8)) << y;
    EXPECT_LE(liste[7].Datum, DateOf(y, 5, 14)) << y;
    EXPECT_EQ(vb::Weekday(liste[8].Datum), vb::vbSunday) << y;  // Erntedankfest
    // Together with the Sunday check, the upper bound of 7 October pins the first Sunday.
    EXPECT_LE(liste[8].Datum, DateOf(y, 10, 7)) << y;
  }
}

TEST_F(HolidaysTest, FourthAdventOnChristmasEve2000) {
  std::vector<FeiertagEintrag> liste;
  FeiertageListe(2000, liste);
  // 24 December 2000 was a Sunday, so both entries coincide and the 1. Advent lies 21 days
  // earlier.
  EXPECT_EQ(Text(Named(liste, "4. Advent").Datum), "24.12.2000");
  EXPECT_EQ(Text(Named(liste, "Heiligabend").Datum), "24.12.2000");
  EXPECT_EQ(Text(Named(liste, "1. Advent").Datum), "03.12.2000");
}

TEST_F(HolidaysTest, PositionsAndFlagsAreTheStoredHolidayNumbers) {
  // The list is prefilled with three entries and a name, to show that it is replaced rather than
  // appended to.
  std::vector<FeiertagEintrag> liste(3);
  liste[0].Tag = "alt";
  FeiertageListe(2026, liste);
  ASSERT_EQ(liste.size(), 65u);

  std::set<int> feiertag;
  std::set<int> bundesweit;
  for (int i = 0; i < 65; ++i) {
    if (liste[i].Feiertag) feiertag.insert(i);
    if (liste[i].Bundesweit) bundesweit.insert(i);
    EXPECT_FALSE(liste[i].Tag.empty()) << i;
  }
  EXPECT_EQ(feiertag,
            (std::set<int>{6, 9, 10, 11, 12, 14, 15, 17, 18, 19, 22, 24, 25, 26, 27, 28, 29, 31}));
  EXPECT_EQ(bundesweit, (std::set<int>{9, 11, 12, 14, 15, 21, 25, 26, 28, 29}));

  // Positions that the holiday tables and the per-state lists refer to.
  EXPECT_EQ(liste[0].Tag, "4. Advent");
  EXPECT_EQ(liste[6].Tag, "Buß- und Bettag");
  EXPECT_EQ(liste[9].Tag, "Neujahr");
  EXPECT_EQ(liste[11].Tag, "Maifeiertag");
  EXPECT_EQ(liste[21].Tag, "Tag der Arbeit");
  EXPECT_EQ(liste[24].Tag, "Ostersonntag");
  EXPECT_EQ(liste[31].Tag, "Fronleichnam");
  EXPECT_EQ(liste[41].Tag, "Beginn der Sommerzeit");
  EXPECT_EQ(liste[52].Tag, "Geburt Johannes des Täufers");
  EXPECT_EQ(liste[60].Tag, "Johannistag");
  EXPECT_EQ(liste[64].Tag, "Europatag");

  // Same date, different flags: position 11 is a public holiday and nationwide, position 21 only
  // nationwide.
  EXPECT_EQ(liste[11].Datum, liste[21].Datum);  // 01.05. twice, own flags
  EXPECT_EQ(liste[52].Datum, liste[60].Datum);  // 24.06. twice
  EXPECT_EQ(Text(liste[24].Datum), "05.04.2026");

  // A second call over the same vector.
  FeiertageListe(2025, liste);  // a second call replaces every entry
  ASSERT_EQ(liste.size(), 65u);
  EXPECT_EQ(Text(liste[24].Datum), "20.04.2025");
  EXPECT_EQ(Text(liste[9].Datum), "01.01.2025");
}

TEST_F(HolidaysTest, ACultureWithoutSoMovesOnlyTheSundaySearches) {
  vb::Culture english = vb::GermanCulture();
  // A copy of the German culture with only the day names changed, so "So" never occurs.
  english.day_abbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  vb::SetCurrentCulture(english);
  std::vector<FeiertagEintrag> liste;
  FeiertageListe(2025, liste);
  EXPECT_EQ(liste[0].Datum, vb::VbDate{0});
  // Volkstrauertag is the zero date minus 35 days.
  EXPECT_EQ(liste[5].Datum.serial, -35);
  EXPECT_EQ(liste[7].Datum, vb::VbDate{0});
  // The summer-time Sunday also searches by "So", so it falls to the zero date too.
  EXPECT_EQ(liste[41].Datum, vb::VbDate{0});
  // Easter and the fixed dates do not depend on weekday names.
  EXPECT_EQ(Text(liste[24].Datum), "20.04.2025");
  EXPECT_EQ(Text(liste[9].Datum), "01.01.2025");
}

TEST_F(HolidaysTest, AnUnreadableYearRaisesAndKeepsWhatWasFilled) {
  std::vector<FeiertagEintrag> liste;
  // A date reading for year 10000 raises partway through the list.
  EXPECT_THROW(FeiertageListe(10000, liste), vb::VbError);
  ASSERT_EQ(liste.size(), 65u);
  EXPECT_EQ(liste[0].Tag, "4. Advent");
  // The raise came before the last position, so it keeps its default.
  EXPECT_TRUE(liste[64].Tag.empty());
}

}  // namespace
}  // namespace orvo
