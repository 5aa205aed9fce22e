#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform::ui {

// VB's DoEvents: handles the events that are waiting (timers that are due, posted events, input,
// repaints) and returns at once; it never waits for new ones. Does nothing when no Qt
// application exists. Handlers run inside the call, so callers guard against re-entry as the
// program's busy flags do. They run outside the caller's unattended chain (unattended.h).
void DoEvents();

// DoEvents for loops that yield on every row of a long walk: the first call handles the waiting
// events, later ones only once `interval` has passed since the last pass. An event-loop pass
// costs more than a row of the walk, and an operator does not notice a cancel button answered
// 10 ms later.
class EventPacer {
 public:
  explicit EventPacer(std::chrono::milliseconds interval = std::chrono::milliseconds(10));
  void DoEvents();

 private:
  std::chrono::steady_clock::duration interval_;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

// Win32 Sleep: blocks the calling thread for `milliseconds` without handling events; the
// program's wait loops call DoEvents themselves between sleeps. Zero or a negative value only
// gives up the rest of the time slice.
void Sleep(int32_t milliseconds);

// For tests: Sleep calls `sleep` (with the milliseconds asked for) instead of blocking, e.g.
// to advance an injected clock; an empty function puts the real wait back.
void SetSleepForTesting(std::function<void(int32_t milliseconds)> sleep);

}  // namespace platform::ui
