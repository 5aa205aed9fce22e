/*
 * Turns the autostart fields into the timer switch, the next start as Tm seconds and a status
 * text, and stores the choice and both start times in the Mandant's ini section. The present time
 * is read once, so every case of the switch works from the same moment.
 */
#include "orvomaster/program/read_schedule.h"

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

constexpr const char* kKeinGueltigesDatum = "Kein gültiges Datum";

// The date of a date text when it is one and lies after `jetzt`.
bool DatumNach(const std::string& text, vb::VbDate jetzt, vb::VbDate& datum) {
  // The IsDate check comes first so that CDate only ever sees a date text; on false, `datum` stays
  // untouched.
  if (!vb::IsDate(vb::Variant(text))) return false;
  datum = vb::CDate(vb::Variant(text));
  // Strictly after: a date equal to now counts as past.
  return datum > jetzt;
}

}  // namespace

Leseplan LeseplanBerechnen(const LeseplanFelder& felder) {
  Leseplan plan;
  const vb::VbDate jetzt = vb::Now();
  const int32_t now = DateVarToTm(vb::Variant(jetzt));
  switch (felder.AutostartWahl) {
    case kLeseplanManuell:
      plan.timer = Timer2Schaltung::kAus;
      break;
    case kLeseplanAlle15Min:
      plan.timer = Timer2Schaltung::kAn;
      // Example: now 1000 gives 900 + 965 = 1865, which is 65 s past the next quarter boundary at
      // 1800.
      plan.TmNextStart = (now / 900) * 900 + 965;
      break;
    case kLeseplanStuendlich:
      plan.timer = Timer2Schaltung::kAn;
      // Example: now 4000 gives 3600 + 3610 = 7210, which is 10 s past the next full hour.
      plan.TmNextStart = (now / 3600) * 3600 + 3610;
      break;
    case kLeseplanTaeglich: {
      plan.timer = Timer2Schaltung::kAn;
      const std::string zeit = "  " + felder.StartTgUhrzeit;
      plan.TmNextStart = DateVarToTm(vb::Variant(vb::Format(jetzt, "dd.mm.yyyy") + zeit));
      // Only a time that is strictly earlier moves the start to tomorrow; a time equal to now
      // stays today.
      if (plan.TmNextStart < now) {
        const vb::VbDate morgen = vb::DateAdd("d", 1, jetzt);
        plan.TmNextStart = DateVarToTm(vb::Variant(vb::Format(morgen, "dd.mm.yyyy") + zeit));
      }
      break;
    }
    case kLeseplanStaendig:
      plan.timer = Timer2Schaltung::kAn;
      plan.TmNextStart = now + 10;
      break;
    case kLeseplanEinmalig: {
      vb::VbDate datum;
      // The timer is switched on for any valid date, including a past one. Such a date still gets
      // no start time from this case, only the status "Kein gültiges Datum".
      if (vb::IsDate(vb::Variant(felder.EinmaligAm))) plan.timer = Timer2Schaltung::kAn;
      if (DatumNach(felder.EinmaligAm, jetzt, datum)) {
        plan.TmNextStart = DateVarToTm(vb::Variant(datum));
      } else {
        plan.lbstatus = kKeinGueltigesDatum;
      }
      break;
    }
    case kLeseplanMonatsErster: {
      plan.timer = Timer2Schaltung::kAn;
      // The month addition keeps the day where it can (31.01. gives the last of February);
      // only month and year of it are used.
      const std::string text =
          "01." + vb::Format(vb::DateAdd("m", 1, jetzt), "mm.yyyy") + " " + felder.StartMonUhrzeit;
      vb::VbDate datum;
      if (DatumNach(text, jetzt, datum)) {
        plan.TmNextStart = DateVarToTm(vb::Variant(datum));
      } else {
        plan.lbstatus = kKeinGueltigesDatum;
      }
      break;
    }
    // An unknown choice returns the plan as it was constructed.
    default:
      break;
  }
  // Only a positive start replaces the status; otherwise the status keeps whatever the case set.
  if (plan.TmNextStart > 0) {
    int32_t start = plan.TmNextStart;
    plan.lbstatus = kStarteDatenholenAm + TmToText(start);
  }
  return plan;
}

void LeseplanSpeichern(const LeseplanFelder& felder) {
  // Each Mandant has its own section, named from MandantSuffix.
  const std::string sektion = "ADOMaster" + MandantSuffix;
  namespace ini = platform::ini;
  ini::WritePrivateProfileString(sektion, "Autostart", std::to_string(felder.AutostartWahl),
                                 kOrvoIni);
  ini::WritePrivateProfileString(sektion, "StartTgUhrzeit", felder.StartTgUhrzeit, kOrvoIni);
  ini::WritePrivateProfileString(sektion, "StartMonUhrzeit", felder.StartMonUhrzeit, kOrvoIni);
}

}  // namespace orvo
