// Clock and deadline rules of the serial layer.
#include "mbuscontrol/engine/deadline.h"

#include <atomic>
#include <chrono>

namespace mbus {

uint64_t MBClockNow() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

uint64_t MBClockAfter(uint64_t base, int64_t ms) {
  // Multiplies before dividing, so 85 ms becomes 85,000,000 counts.
  return base + static_cast<uint64_t>(ms * kMBClockFrequency / 1000);
}

bool DeadlineReached(uint64_t deadline) { return MBClockNow() >= deadline; }

bool TickDeadlineReached(uint32_t tick, uint32_t deadline) {
  constexpr uint32_t kHigh = 0xF0000000u;
  constexpr uint32_t kLow = 0x10000000u;
  // A tick of F0000010h against a deadline of 00000005h counts as pending, even though the tick is
  // numerically larger.
  if (tick > kHigh && deadline < kLow) return false;
  if (deadline > kHigh && tick < kLow) return true;
  return tick >= deadline;
}

namespace {
// Atomic, so a test can swap the source while other threads read ticks.
std::atomic<uint32_t (*)()> tickSource{nullptr};
}  // namespace

uint32_t MBTickCount() {
  if (auto source = tickSource.load()) return source();
  // Nanoseconds divided by 10⁶ give milliseconds, and the cast to 32 bits makes the count wrap.
  return static_cast<uint32_t>(MBClockNow() / 1000000u);
}

void SetMBTickSource(uint32_t (*source)()) { tickSource = source; }

}  // namespace mbus
