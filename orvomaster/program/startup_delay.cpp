/*
 * Waits out a start delay on the monotonic clock while keeping the window responsive. Each round
 * handles events, pauses 100 ms and shows the whole seconds left, until the time elapsed is past
 * the delay.
 */
#include "orvomaster/program/startup_delay.h"

#include <chrono>
#include <cmath>

#include "platform/ui/event_pump.h"

namespace orvo {

void StartVerzoegerungAbwarten(int32_t sekunden, const StartWarteFenster& fenster) {
  if (sekunden <= 0) return;
  using Uhr = std::chrono::steady_clock;
  const Uhr::time_point beginn = Uhr::now();
  if (fenster.Zeigen) fenster.Zeigen();
  for (;;) {
    platform::ui::DoEvents();
    platform::ui::Sleep(100);
    const double vergangen = std::chrono::duration<double>(Uhr::now() - beginn).count();
    const double rest = sekunden - vergangen;
    // At 0.4 s left no status is set, and lround(0.5) rounds up, so the last countdown shown is 1,
    // never 0.
    if (rest >= 0.5 && fenster.StatusSetzen) {
      fenster.StatusSetzen("Timeout Start Warte " + std::to_string(std::lround(rest)));
    }
    if (vergangen > sekunden) break;
  }
  if (fenster.StatusSetzen) fenster.StatusSetzen("Bereit");
}

}  // namespace orvo
