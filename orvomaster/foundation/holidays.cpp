/*
 * Builds a year's list of named days from a fixed table. Each table position holds a rule, a day
 * offset, a day.month text and two flags, and FeiertageListe walks the table in order, computing
 * each date by its rule. Easter comes from Gauss's formula. The Advent Sundays, Muttertag and
 * Erntedank come from searches for days the culture names "So", the fixed days from reading
 * "dd.mm." plus the year as a date, and the time-switch Sundays from summer_time. Buß- und Bettag
 * reads position 3 filled earlier in the same pass, so the table order matters; Easter is computed
 * once per pass.
 */
#include "orvomaster/foundation/holidays.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "orvomaster/foundation/summer_time.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// How the date of a list position is found.
enum class Rule {
  kAdvent,      // 4. Advent plus `days`
  kBussTag,     // the date of position 3 (1. Advent) plus `days`
  kMuttertag,   // second Sunday of May
  kErntedank,   // first Sunday of October
  kFixed,       // the text `fixed` followed by the year
  kEaster,      // Easter Sunday plus `days`
  kSummerTime,  // last Sunday of March
  kWinterTime,  // last Sunday of October
};

struct Position {
  // Copied unchanged into FeiertagEintrag::Tag.
  const char* tag;
  Rule rule;
  // The offset in days for kAdvent, kBussTag and kEaster; it is 0 for every other rule.
  int days;
  // The day.month. text read together with the year; used only by kFixed.
  const char* fixed;
  // Both flags are copied unchanged into the entry.
  bool feiertag;
  bool bundesweit;
};

// The list in position order; positions are stored holiday numbers and never move.
constexpr std::array<Position, kFeiertagAnzahl> kPositions{{
    {"4. Advent", Rule::kAdvent, 0, "", false, false},
    {"3. Advent", Rule::kAdvent, -7, "", false, false},
    {"2. Advent", Rule::kAdvent, -14, "", false, false},
    {"1. Advent", Rule::kAdvent, -21, "", false, false},
    {"Totensonntag", Rule::kAdvent, -28, "", false, false},
    {"Volkstrauertag", Rule::kAdvent, -35, "", false, false},
    {"Buß- und Bettag", Rule::kBussTag, -11, "", true, false},
    {"Muttertag", Rule::kMuttertag, 0, "", false, false},
    {"Erntedankfest", Rule::kErntedank, 0, "", false, false},
    {"Neujahr", Rule::kFixed, 0, "01.01.", true, true},
    {"Heiligen drei Könige", Rule::kFixed, 0, "06.01.", true, false},
    {"Maifeiertag", Rule::kFixed, 0, "01.05.", true, true},
    {"Tag der Deutschen Einheit", Rule::kFixed, 0, "03.10.", true, true},
    {"Heiligabend", Rule::kFixed, 0, "24.12.", false, false},
    {"1. Weihnachtstag", Rule::kFixed, 0, "25.12.", true, true},
    {"2. Weihnachtstag", Rule::kFixed, 0, "26.12.", true, true},
    {"Silvester", Rule::kFixed, 0, "31.12.", false, false},
    {"Reformationstag", Rule::kFixed, 0, "31.10.", true, false},
    {"Allerheiligen", Rule::kFixed, 0, "01.11.", true, false},
    {"Maria Himmelfahrt", Rule::kFixed, 0, "15.08.", true, false},
    {"Valentinstag", Rule::kFixed, 0, "14.02.", false, false},
    {"Tag der Arbeit", Rule::kFixed, 0, "01.05.", false, true},
    {"Friedensfest", Rule::kFixed, 0, "08.08.", true, false},
    {"Nikolaus", Rule::kFixed, 0, "06.12.", false, false},
    {"Ostersonntag", Rule::kEaster, 0, "", true, false},
    {"Ostermontag", Rule::kEaster, 1, "", true, true},
    {"Karfreitag", Rule::kEaster, -2, "", true, true},
    {"Pfingstsonntag", Rule::kEaster, 49, "", true, false},
    {"Pfingstmontag", Rule::kEaster, 50, "", true, true},
    {"Christi Himmelfahrt", Rule::kEaster, 39, "", true, true},
    {"Aschermittwoch", Rule::kEaster, -46, "", false, false},
    {"Fronleichnam", Rule::kEaster, 60, "", true, false},
    {"Herz-Jesu-Freitag", Rule::kEaster, 68, "", false, false},
    {"Rosenmontag", Rule::kEaster, -48, "", false, false},
    {"Eisheiligen: Mamertus", Rule::kFixed, 0, "11.05.", false, false},
    {"Eisheiligen: Pankratius", Rule::kFixed, 0, "12.05.", false, false},
    {"Eisheiligen: Servatius", Rule::kFixed, 0, "13.05.", false, false},
    {"Eisheiligen: Bonifatius", Rule::kFixed, 0, "14.05.", false, false},
    {"Eisheiligen: kalte Sophie", Rule::kFixed, 0, "15.05.", false, false},
    {"Weiber Fastnacht", Rule::kEaster, -52, "", false, false},
    {"Fastnacht", Rule::kEaster, -47, "", false, false},
    {"Beginn der Sommerzeit", Rule::kSummerTime, 0, "", false, false},
    {"Beginn der Winterzeit", Rule::kWinterTime, 0, "", false, false},
    {"Winteranfang", Rule::kFixed, 0, "21.12.", false, false},
    {"Frühlingsanfang", Rule::kFixed, 0, "20.03.", false, false},
    {"Sommeranfang", Rule::kFixed, 0, "21.06.", false, false},
    {"Herbstanfang", Rule::kFixed, 0, "22.09.", false, false},
    {"Tag des Gedenkens an die Opfer des Nationalsozialismus", Rule::kFixed, 0, "27.01.", false,
     false},
    {"Unbefleckte Empfängnis Mariens", Rule::kFixed, 0, "08.12.", false, false},
    {"Darstellung des Herrn", Rule::kFixed, 0, "02.02.", false, false},
    {"Joseftag", Rule::kFixed, 0, "19.03.", false, false},
    {"Verkündigung des Herrn", Rule::kFixed, 0, "25.03.", false, false},
    {"Geburt Johannes des Täufers", Rule::kFixed, 0, "24.06.", false, false},
    {"Fest der Apostel Petrus und Paulus", Rule::kFixed, 0, "29.06.", false, false},
    {"Mariä Heimsuchung", Rule::kFixed, 0, "02.07.", false, false},
    {"Verklärung des Herrn", Rule::kFixed, 0, "06.08.", false, false},
    {"Kreuzerhöhung", Rule::kFixed, 0, "14.09.", false, false},
    {"Fest der Erzengel Michael, Gabriel und Raphael", Rule::kFixed, 0, "29.09.", false, false},
    {"Allerseelen", Rule::kFixed, 0, "2.11.", false, false},
    {"Weißer Sonntag", Rule::kEaster, 7, "", false, false},
    {"Johannistag", Rule::kFixed, 0, "24.06.", false, false},
    {"Siebenschläfertag", Rule::kFixed, 0, "27.06.", false, false},
    {"Gründonnerstag", Rule::kEaster, -3, "", false, false},
    {"Karsamstag", Rule::kEaster, -1, "", false, false},
    {"Europatag", Rule::kFixed, 0, "05.05.", false, false},
}};

// The year is turned into text through a Variant, as VB's CStr would do it.
std::string YearText(int32_t jahr) { return vb::CStr(vb::Variant(jahr)); }

// The date of a day.month. text followed by the year, read as the culture reads dates.
vb::VbDate ReadDate(std::string_view dayMonth, int32_t jahr) {
  // For example "01.05." and 2025 give "01.05.2025", read by CDate under the current culture; a
  // year CDate cannot read raises here. "2.11." reads as well.
  return vb::CDate(vb::Variant(std::string(dayMonth) + YearText(jahr)));
}

// Whether the day "n.month.year" is named "So" by the culture; the date in `found` then.
bool IsSundayByName(int day, int month, int32_t jahr, vb::VbDate& found) {
  // For example day 21, month 12, year 2025 give "21.12.2025".
  const std::string text = std::to_string(day) + "." + std::to_string(month) + "." + YearText(jahr);
  // "ddd" gives the culture's short weekday name. Only the exact text "So" counts, so a culture
  // without that name never finds a Sunday.
  if (vb::Format(text, "ddd") != "So") return false;
  // The text is reformatted as dd.mm.yyyy and read back, so `found` is midnight of that day.
  found = vb::CDate(vb::Variant(vb::Format(text, "dd.mm.yyyy")));
  return true;
}

// Whole days are added; a negative count goes back.
vb::VbDate AddDays(vb::VbDate date, int days) { return vb::DateAdd("d", days, date); }

}  // namespace

vb::VbDate Ostersonntag(int32_t jahr) {
  // a, b and c are the year's remainders by 19, 4 and 7.
  const int32_t a = jahr % 19;
  const int32_t b = jahr % 4;
  const int32_t c = jahr % 7;
  // k is the century; p and q are the century corrections derived from k and from the year divided
  // by 400.
  const int32_t k = jahr / 100;
  const int32_t p = (8 * k + 13) / 25;
  const int32_t q = jahr / 400;
  const int32_t m = (15 + k - p - q) % 30;
  const int32_t n = (4 + k - q) % 7;
  int32_t d = (19 * a + m) % 30;
  // The two corrections keep d at most 28, so the result never passes 21 March plus 35 days, which
  // is 25 April.
  if (d == 29) {
    d = 28;
  } else if (d == 28 && a > 10) {
    d = 27;
  }
  const int32_t e = (2 * b + 4 * c + 6 * d + n) % 7;
  // Traced for 2025: a=11, b=1, c=2, k=20, p=6, q=5, m=24, n=5, d=23, e=6, so 21 March plus 30
  // days gives 20 April. The earliest result is 22 March.
  return AddDays(vb::DateSerial(jahr, 3, 21), d + e + 1);
}

vb::VbDate VierterAdvent(int32_t jahr) {
  vb::VbDate found;
  // Counting back from the 24th makes a Sunday on 24 December itself the fourth Advent.
  for (int day = 24; day >= 1; --day) {
    if (IsSundayByName(day, 12, jahr, found)) return found;
  }
  // The zero date; FeiertageListe still adds the offsets to it.
  return vb::VbDate{0};
}

vb::VbDate ErsterSonntagOktober(int32_t jahr) {
  vb::VbDate found;
  // The first Sunday falls within days 1 to 7; the loop bound only limits the search.
  for (int day = 1; day <= 16; ++day) {
    if (IsSundayByName(day, 10, jahr, found)) return found;
  }
  return vb::VbDate{0};
}

vb::VbDate ZweiterSonntagMai(int32_t jahr) {
  vb::VbDate found;
  // Marks that the first "So" has passed; the second one is returned. In May 2025 these are the
  // 4th and the 11th.
  bool first = false;
  for (int day = 1; day <= 31; ++day) {
    if (!IsSundayByName(day, 5, jahr, found)) continue;
    if (first) return found;
    first = true;
  }
  return vb::VbDate{0};
}

void FeiertageListe(int32_t jahr, std::vector<FeiertagEintrag>& liste) {
  // Discards the old size and contents; entries after a raised error keep their defaults and an
  // empty Tag.
  liste.assign(kFeiertagAnzahl, FeiertagEintrag{});
  // Easter is found when the first Easter position is reached, so that the fixed dates
  // before it stay filled when a year cannot be read.
  std::optional<vb::VbDate> easter;
  for (int i = 0; i < kFeiertagAnzahl; ++i) {
    const Position& pos = kPositions[i];
    FeiertagEintrag& entry = liste[i];
    entry.Tag = pos.tag;
    switch (pos.rule) {
      case Rule::kAdvent:
        // Traced for 2025: 21.12. minus 28 gives 23.11. (Totensonntag).
        entry.Datum = AddDays(VierterAdvent(jahr), pos.days);
        break;
      case Rule::kBussTag:
        // Position 3 (1. Advent) is filled earlier in the pass; 11 days before it falls on the
        // Wednesday, for example 30.11.2025 gives 19.11.2025.
        entry.Datum = AddDays(liste[3].Datum, pos.days);
        break;
      case Rule::kMuttertag:
        entry.Datum = ZweiterSonntagMai(jahr);
        break;
      case Rule::kErntedank:
        entry.Datum = ErsterSonntagOktober(jahr);
        break;
      case Rule::kFixed:
        entry.Datum = ReadDate(pos.fixed, jahr);
        break;
      case Rule::kEaster:
        // Computed at the first Easter position and reused by every later one.
        if (!easter) easter = Ostersonntag(jahr);
        entry.Datum = AddDays(*easter, pos.days);
        break;
      case Rule::kSummerTime:
        entry.Datum = LetzterSonntagMaerz(jahr);
        break;
      case Rule::kWinterTime:
        entry.Datum = LetzterSonntagOktober(jahr);
        break;
    }
    entry.Feiertag = pos.feiertag;
    entry.Bundesweit = pos.bundesweit;
  }
}

}  // namespace orvo
