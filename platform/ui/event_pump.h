#pragma once

#include <cstdint>

namespace platform::ui {

// VB's DoEvents: handles the events that are waiting (timers that are due, posted events, input,
// repaints) and returns at once; it never waits for new ones. Does nothing when no Qt
// application exists. Handlers run inside the call, so callers guard against re-entry as the
// program's busy flags do.
void DoEvents();

// Win32 Sleep: blocks the calling thread for `milliseconds` without handling events; the
// program's wait loops call DoEvents themselves between sleeps. Zero or a negative value only
// gives up the rest of the time slice.
void Sleep(int32_t milliseconds);

}  // namespace platform::ui
