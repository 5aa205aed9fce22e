// The clock of the serial layer and the test whether a deadline is reached.
#ifndef MBUSCONTROL_ENGINE_DEADLINE_H_
#define MBUSCONTROL_ENGINE_DEADLINE_H_

#include <cstdint>

namespace mbus {

// Counts per second of MBClockNow (the high-resolution counter).
constexpr int64_t kMBClockFrequency = 1000000000;

// The high-resolution counter: steady_clock in nanoseconds. It never wraps in practice.
uint64_t MBClockNow();

// The clock value `ms` milliseconds after `base` (ms × frequency / 1000, truncated).
uint64_t MBClockAfter(uint64_t base, int64_t ms);

// True when the high-resolution counter is at or past `deadline`.
bool DeadlineReached(uint64_t deadline);

// The rule for a 32-bit millisecond tick that wraps every 49.7 days: reached when the tick is
// at or past the deadline, except across the wrap. A tick above F0000000h with a deadline below
// 10000000h is still pending (the deadline lies after the wrap); a deadline above F0000000h with
// a tick below 10000000h is reached (the tick has wrapped past it).
bool TickDeadlineReached(uint32_t tick, uint32_t deadline);

// The 32-bit millisecond tick count: the steady clock in ms, wrapping every 49.7 days.
uint32_t MBTickCount();
// Replaces the tick source (tests); nullptr restores the clock.
void SetMBTickSource(uint32_t (*source)());

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_DEADLINE_H_
