#include "orvomaster/program/read_schedule.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

std::string Ini(const std::string& key) {
  return platform::ini::ReadIniString("ADOMaster" + MandantSuffix, key, kOrvoIni, "-");
}

// Every choice at its boundaries, each computed at its own "now"; the expected starts are
// counted with std::chrono (TmOf), not with the code's own conversions. Each call then stores
// the choice and the two times, "manuell" included.
TEST(ReadScheduleTest, EveryChoicePlansItsNextStartAndStoresTheChoice) {
  struct Fall {
    int32_t wahl;
    vb::VbDate jetzt;
    const char* tag;     // Text2(2)
    const char* monat;   // Text2(1)
    const char* einmal;  // Text5(2)
    int32_t start;       // expected TmNextStart
    Timer2Schaltung timer;
    const char* status = "";  // expected label when no start is planned
  };
  using T = Timer2Schaltung;
  const T an = T::kAn;
  const Fall faelle[] = {
      // alle 15 Min: the next quarter-hour boundary after now, plus 65 s.
      {1, DateOf(2026, 3, 10, 10, 0, 0), "01:00", "01:00", "", TmOf(2026, 3, 10, 10, 16, 5), an},
      {1, DateOf(2026, 3, 10, 10, 14, 59), "01:00", "01:00", "", TmOf(2026, 3, 10, 10, 16, 5), an},
      {1, DateOf(2026, 3, 10, 10, 15, 0), "01:00", "01:00", "", TmOf(2026, 3, 10, 10, 31, 5), an},
      // stündlich: the next full hour plus 10 s.
      {5, DateOf(2026, 3, 10, 10, 0, 0), "01:00", "01:00", "", TmOf(2026, 3, 10, 11, 0, 10), an},
      {5, DateOf(2026, 3, 10, 10, 59, 59), "01:00", "01:00", "", TmOf(2026, 3, 10, 11, 0, 10), an},
      // täglich um: today while the time has not passed (on the second: today, due at once).
      {2, DateOf(2026, 3, 10, 0, 59, 59), "01:00", "01:00", "", TmOf(2026, 3, 10, 1, 0, 0), an},
      {2, DateOf(2026, 3, 10, 1, 0, 0), "01:00", "01:00", "", TmOf(2026, 3, 10, 1, 0, 0), an},
      {2, DateOf(2026, 3, 10, 1, 0, 1), "01:00", "01:00", "", TmOf(2026, 3, 11, 1, 0, 0), an},
      {2, DateOf(2026, 12, 31, 23, 0, 0), "22:30", "01:00", "", TmOf(2027, 1, 1, 22, 30, 0), an},
      {2, DateOf(2026, 3, 10, 1, 0, 0), "kaputt", "01:00", "", 0, an, ""},
      // ständig: ten seconds on.
      {3, DateOf(2026, 3, 10, 10, 0, 0), "01:00", "01:00", "", TmOf(2026, 3, 10, 10, 0, 10), an},
      // Am Monats-Ersten um: the first of next month; 31 January still gives 1 February.
      {6, DateOf(2026, 1, 15, 12, 0, 0), "01:00", "01:00", "", TmOf(2026, 2, 1, 1, 0, 0), an},
      {6, DateOf(2026, 1, 31, 12, 0, 0), "01:00", "01:00", "", TmOf(2026, 2, 1, 1, 0, 0), an},
      {6, DateOf(2026, 12, 5, 12, 0, 0), "01:00", "06:30", "", TmOf(2027, 1, 1, 6, 30, 0), an},
      {6, DateOf(2026, 1, 15, 12, 0, 0), "01:00", "xx", "", 0, an, "Kein gültiges Datum"},
      // einmalig am: a date ahead is planned; one not ahead plans nothing with the timer on; no
      // date at all leaves the timer as it was.
      {4, DateOf(2026, 3, 10, 10, 0, 0), "01:00", "01:00", "10.03.2026 10:01",
       TmOf(2026, 3, 10, 10, 1, 0), an},
      {4, DateOf(2026, 3, 10, 10, 1, 0), "01:00", "01:00", "10.03.2026 10:01", 0, an,
       "Kein gültiges Datum"},
      {4, DateOf(2026, 3, 10, 10, 0, 0), "01:00", "01:00", "22.13.07 13:00", 0, T::kUnveraendert,
       "Kein gültiges Datum"},
      // manuell: nothing planned, the timer off.
      {0, DateOf(2026, 3, 10, 10, 0, 0), "02:00", "03:00", "", 0, T::kAus, ""},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(n++);
    MandantStartFolder ordner("005", f.jetzt);
    LeseplanFelder felder{f.wahl, f.tag, f.monat, f.einmal};
    const Leseplan plan = LeseplanBerechnen(felder);
    EXPECT_EQ(plan.TmNextStart, f.start);
    EXPECT_EQ(plan.timer, f.timer);
    if (f.start > 0) {
      int32_t start = f.start;
      EXPECT_EQ(plan.lbstatus, "Starte Datenholen am : " + TmToText(start));
    } else {
      EXPECT_EQ(plan.lbstatus, f.status);
    }
    LeseplanSpeichern(felder);
    EXPECT_EQ(Ini("Autostart"), std::to_string(f.wahl));
    EXPECT_EQ(Ini("StartTgUhrzeit"), f.tag);
    EXPECT_EQ(Ini("StartMonUhrzeit"), f.monat);
  }
}

// The start of a single read, once it has passed, is not planned again: the recomputation after
// the run finds its date behind.
TEST(ReadScheduleTest, ASingleReadPlansNothingAfterItsRun) {
  MandantStartFolder ordner("005", DateOf(2026, 3, 10, 10, 0, 0));
  LeseplanFelder felder{kLeseplanEinmalig, "01:00", "01:00", "10.03.2026 10:01"};
  EXPECT_EQ(LeseplanBerechnen(felder).TmNextStart, TmOf(2026, 3, 10, 10, 1, 0));
  vb::SetClockForTesting([] { return DateOf(2026, 3, 10, 10, 1, 30); });
  const Leseplan danach = LeseplanBerechnen(felder);
  EXPECT_EQ(danach.TmNextStart, 0);
  EXPECT_EQ(danach.lbstatus, "Kein gültiges Datum");
}

}  // namespace
}  // namespace orvo
