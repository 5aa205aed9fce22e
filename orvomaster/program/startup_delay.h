#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The wait of a start delay ("-W"), after the databases are open and the window is filled and
// before the road is chosen: the window shown, a countdown in the status label, events handled
// every 100 ms. The elapsed time comes from the monotonic clock, so neither midnight nor a
// change of the wall clock lengthens or shortens the wait; the pauses go through platform/ui's
// Sleep.
namespace orvo {

// What the wait does to the window.
struct StartWarteFenster {
  std::function<void()> Zeigen;                          // normal state, visible
  std::function<void(const std::string&)> StatusSetzen;  // the caption of lbstatus
};

// Waits out `sekunden` (nothing for 0 or less): "Timeout Start Warte " & the whole seconds left
// while at least half a second is left, then "Bereit".
void StartVerzoegerungAbwarten(int32_t sekunden, const StartWarteFenster& fenster);

}  // namespace orvo
