/*
 * Prepares a station's per-input data files before values are collected, then reports how far they
 * reach. It derives the station number from the station text and the input count from the record.
 * It works out a start time no older than 400 days, then creates or checks one file per input.
 * Files whose newest time lies before from_tm are filled up to it. Finally it returns the newest
 * time of input 1, which is also written to from_tm and per_input. Each stage runs through Step,
 * so a fault is logged and the following stages still run.
 */
#include "orvomaster/acquisition/station_quarter_hour_files.h"

#include <functional>

#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_gaps.h"
#include "orvomaster/counterfiles/p15_names.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// In seconds: 400 × 86,400 = 34,560,000.
constexpr int32_t kLongestBack = 34'560'000;  // 400 days

// Runs one step; a fault beeps, is logged, and the next step runs.
void Step(const std::function<void()>& step) {
  std::string fault;
  // On success nothing is recorded. On a fault, its text becomes LetzterFehler and is logged under
  // Tolv_GetFromDate's name.
  if (SkipOnFault(step, &fault)) return;
  LetzterFehler = fault;
  platform::ui::Beep();
  LogSchreiben("Fehler in Tolv_GetFromDate : " + LetzterFehler);
}

// The newest Tm of the file; false when its header cannot be read.
bool NewestTm(const std::string& name, int32_t& newest) {
  Header15p header;
  int32_t oldest = 0;
  // Only the newest time is passed on, and any nonzero header result counts as unreadable.
  return RB_HeaderLesen(name, header, newest, oldest) == 0;
}

}  // namespace

int32_t Tolv_GetFromDate(const std::string& /*basis*/, const Variant& station,
                         std::vector<int32_t>& per_input, int32_t& from_tm, int32_t intervall,
                         int32_t& tage, StatusLabel& label, int32_t& anzahl, const TolvTyp& tolv) {
  // The files are checked and filled where RB_15pDateiAnlegen creates them, whatever folder
  // the caller names.
  const auto file_name = [&](int32_t nummer, int32_t eingang) {
    return RB_15pDateiName(DatenPath, DBPath, nummer, eingang, intervall);
  };
  const std::string text = platform::vb::CStr(station);
  // An empty text, or one whose leading number is 0, stops before any file is touched.
  if (text.empty() || platform::vb::Val(text) == 0) return -1;
  int32_t nummer = 0;
  Step([&] {
    // Numeric text is taken whole. Otherwise the first character is dropped and up to five follow,
    // so "Z2519" gives 2519. If the conversion faults, nummer stays 0.
    nummer = platform::vb::CLng(Variant(platform::vb::IsNumeric(Variant(text))
                                            ? platform::vb::Val(text)
                                            : platform::vb::Val(platform::vb::Mid(text, 2, 5))));
  });
  // A zero count is replaced by the record's input count and written back to the caller.
  if (anzahl == 0) {
    label.SetCaption("Stelle Anzahl Eingänge fest");
    anzahl = tolv.AnzEing;
  }
  if (anzahl <= 0) return -1;
  // The vector has anzahl + 1 entries so that inputs 1 to anzahl index it directly.
  per_input.assign(static_cast<size_t>(anzahl) + 1, 0);

  label.SetCaption("Stelle Einbaudatum fest");
  int32_t start = 0;
  // The start is ERFASSUNGAB when it is a date, otherwise 0. It is then raised to from_tm and
  // finally to now minus 400 days if it is older. The 64-bit comparison keeps the subtraction from
  // overflowing.
  Step([&] {
    if (platform::vb::IsDate(Variant(tolv.ERFASSUNGAB))) {
      start = DateVarToTm(Variant(tolv.ERFASSUNGAB));
    }
    if (from_tm > start) start = from_tm;
    const int32_t now = DateToTm(Variant(platform::vb::Now()));
    if (static_cast<int64_t>(start) < static_cast<int64_t>(now) - kLongestBack) {
      start = now - kLongestBack;
    }
  });
  // A zero day count defaults to 1000 for interval 0 and 100 otherwise, and is written back.
  if (tage == 0) tage = intervall == 0 ? 1000 : 100;

  for (int32_t i = 1; i <= anzahl; ++i) {
    platform::ui::DoEvents();
    Step([&] {
      const std::string name = file_name(nummer, i);
      label.SetCaption("Prüfe : " + name);
      // Each input's file is created or checked from the start time over tage days before any gap
      // filling reads it.
      RB_15pDateiAnlegen(nummer, i, intervall, start, tage, 0);
    });
  }
  for (int32_t i = 1; i <= anzahl; ++i) {
    Step([&] {
      const std::string name = file_name(nummer, i);
      label.SetCaption("Bearbeite Datei " + name);
      int32_t newest = 0;
      // Files with an unreadable header, or already at or past from_tm, are left alone.
      if (!NewestTm(name, newest) || newest >= from_tm) return;
      // One-minute files are interval files; the 15-minute series has its own filler.
      if (intervall == 1) {
        RB_15pLueckenFuellenIntervall(name, from_tm);
      } else {
        RB_15pLueckenFuellen(name, from_tm);
      }
    });
  }
  int32_t t1 = 0;
  Step([&] {
    // Only input 1's newest time is read, and every entry of per_input gets it, including index 0.
    // An unreadable header gives 0.
    if (NewestTm(file_name(nummer, 1), t1)) {
      per_input.assign(per_input.size(), t1);
    } else {
      t1 = 0;
    }
  });
  // from_tm is replaced by that time even when it is 0.
  from_tm = t1;
  return t1;
}

}  // namespace orvo
