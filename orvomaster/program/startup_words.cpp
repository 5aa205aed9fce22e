/*
 * Reads the start switches from Kommandozeile by substring search in any letter case, and parses
 * the "-W" start delay into whole seconds, logging any value given.
 */
#include "orvomaster/program/startup_words.h"

#include <cmath>
#include <string>

#include "orvomaster/foundation/command_line.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

bool KommandozeileEnthaelt(std::string_view wort) {
  // InStr counts from 1, so any hit is above 0: "-M600 auto" upper-cased holds "AUTO" at 7.
  return platform::vb::InStr(platform::vb::UCase(Kommandozeile),
                             platform::vb::UCase(std::string(wort))) > 0;
}

bool AutoStart() { return KommandozeileEnthaelt("AUTO"); }
bool OhneMail() { return KommandozeileEnthaelt("NOMAIL"); }
bool NurZStaende() { return KommandozeileEnthaelt("ZSTANDEINTRAGEN"); }
bool MehrfachStart() { return KommandozeileEnthaelt("MULTISTART"); }

int32_t StartVerzoegerungLesen() {
  const platform::vb::Variant wert = GetCommandParameterQ("-W");
  if (wert.IsEmpty()) return 0;
  const std::string text = platform::vb::CStr(wert);
  if (text.empty()) return 0;
  LogSchreiben("Orvo Master " + MandantSuffix + " Timeout Start " + text);
  const double sekunden = platform::vb::Val(text);
  // A value of "x" gives 0 here and so no delay.
  if (!std::isfinite(sekunden) || sekunden <= 0) return 0;
  // Capped at 366 days (31622400 seconds), which keeps the result inside int32_t.
  if (sekunden > 86400.0 * 366) return 86400 * 366;
  // Rounded to the nearest second: "2.6" gives 3.
  return static_cast<int32_t>(std::lround(sekunden));
}

}  // namespace orvo
