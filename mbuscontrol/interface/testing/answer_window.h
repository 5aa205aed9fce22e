// The answer window the interface tests give a channel that talks to an emulated M-Bus line.
#ifndef MBUSCONTROL_INTERFACE_TESTING_ANSWER_WINDOW_H_
#define MBUSCONTROL_INTERFACE_TESTING_ANSWER_WINDOW_H_

#include <cstdint>

namespace mbus::testing {

// Milliseconds a test channel adds to its answer window (TO). The emulated slaves answer within
// 50 ms, but on a busy machine the line's thread may hear a frame or write its answer much
// later. An answer that misses the window is not only lost: it arrives during the next try and
// spoils that one too, so the retries never catch up. A window this wide never takes a late
// answer for silence.
inline constexpr int32_t kWideTimeoutOffset = 1000;

// The offset of a new channel, for tests that walk many silent addresses and would wait out the
// wide window at each of them.
inline constexpr int32_t kShortTimeoutOffset = 50;

}  // namespace mbus::testing

#endif  // MBUSCONTROL_INTERFACE_TESTING_ANSWER_WINDOW_H_
