#pragma once

#include <chrono>

namespace orvo {

// A wait of the links, measured on the system timer (seconds since midnight, VB's Timer, so
// tests may set the clock). A wait has run out when the timer is more than its time-out past
// the start; when the start lies after the timer (midnight has passed), the midnight rule moves
// the start to the timer and the wait goes on. The callers test and apply the rule in the
// order each wait has them.
class LinkWait {
 public:
  LinkWait() { Restart(); }

  void Restart();
  // Seconds since the start (negative right after midnight, before the rule is applied).
  double Elapsed() const;
  // True when more than `seconds` have passed since the start.
  bool TimedOut(double seconds) const { return Elapsed() > seconds; }
  // The midnight rule: a start later than the timer becomes the timer.
  void ApplyMidnightRule();

 private:
  double start_ = 0;
};

// A wait measured on the steady clock, for the bounds that are no wall-clock rule of a
// device's dialogue (the overall read limit): neither midnight nor a clock set by hand moves
// them.
class SteadyWait {
 public:
  SteadyWait() : start_(std::chrono::steady_clock::now()) {}
  // True when more than `seconds` have passed since the start.
  bool TimedOut(double seconds) const {
    return std::chrono::steady_clock::now() - start_ > std::chrono::duration<double>(seconds);
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// The overall limit of one device read in seconds: a peer that keeps sending without an end
// mark is cut off after it, as a time-out. Setting ORVO_LINK_READ_LIMIT, default 60.
double LinkReadLimitSeconds();

}  // namespace orvo
