/*
 * Lets the program start with a chosen wall clock. StartUhrAusUmgebung reads ORVO_CLOCK_START and
 * passes it to StartUhrSetzen, which parses it and installs a clock that starts at that date and
 * advances with real elapsed time. An empty value changes nothing; an unparsable one is reported
 * on stderr.
 */
#include "orvomaster/program/startup_clock.h"

#include <chrono>
#include <iostream>

#include "platform/env/environment_setting.h"
#include "platform/vb/dates.h"

namespace orvo {

bool StartUhrSetzen(const std::string& text) {
  std::string datum = text;
  // The ISO form joins date and time with a "T"; the date reader takes a blank.
  const size_t t = datum.find('T');
  if (t != std::string::npos) datum[t] = ' ';
  platform::vb::VbDate start;
  if (datum.empty() || !platform::vb::ParseDateText(datum, start)) return false;
  const auto beginn = std::chrono::steady_clock::now();
  // The serial counts days, so elapsed seconds are divided by 86400: after 90 s the clock reads
  // start plus about 0.00104 day. The steady clock keeps this time from jumping when the system
  // time changes.
  platform::vb::SetClockForTesting([start, beginn] {
    const std::chrono::duration<double> vergangen = std::chrono::steady_clock::now() - beginn;
    return platform::vb::VbDate{start.serial + vergangen.count() / 86400.0};
  });
  return true;
}

void StartUhrAusUmgebung() {
  const std::string wert = platform::EnvironmentSetting("ORVO_CLOCK_START", "");
  if (wert.empty()) return;
  if (!StartUhrSetzen(wert)) {
    std::cerr << "ORVO_CLOCK_START ist kein Datum mit Uhrzeit: " << wert << "\n";
  }
}

}  // namespace orvo
