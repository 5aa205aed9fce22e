#pragma once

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

// The overall limit of one device read in seconds: a peer that keeps sending without an end
// mark is cut off after it, as a time-out. Setting ORVO_LINK_READ_LIMIT, default 60.
double LinkReadLimitSeconds();

}  // namespace orvo
