#pragma once

#include "platform/vb/dates.h"

namespace orvo::testing {

// The program's clock for a test: it runs `step` seconds at every look, starting at `start`
// seconds after midnight, and goes on past midnight into the next day. Reset when it ends.
class SteppingClock {
 public:
  SteppingClock(double start, double step) : seconds_(start), step_(step) {
    platform::vb::SetClockForTesting([this] {
      const double now = seconds_;
      seconds_ += step_;
      if (seconds_ >= 86400) seconds_ -= 86400;
      return platform::vb::VbDate{46000 + now / 86400};
    });
  }
  ~SteppingClock() { platform::vb::ResetClock(); }
  SteppingClock(const SteppingClock&) = delete;
  SteppingClock& operator=(const SteppingClock&) = delete;

 private:
  double seconds_;
  double step_;
};

}  // namespace orvo::testing
