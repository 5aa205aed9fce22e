#pragma once

#include <QtCore/QTimer>
#include <cstdint>
#include <functional>
#include <string>

// A timer of the main window with the meaning its handlers were written for: it ticks every
// Interval milliseconds while it is enabled, and an interval of 0 never ticks, even when
// enabled (a Qt timer of 0 would tick on every turn of the event loop). Enabled and Interval
// are kept as set, whatever the other holds.
namespace orvo {

class VbTimer {
 public:
  // `name` is the control's name ("Timer2"); its handler is named `name` + "_Timer".
  explicit VbTimer(std::string name = "Timer");

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int32_t Interval() const { return interval_; }
  void SetInterval(int32_t milliseconds);
  // True while ticks actually come (enabled with an interval above 0).
  bool Running() const { return timer_.isActive(); }

  // The handler of the tick (the Timer event); while unset a tick does nothing.
  std::function<void()> OnTimer;

 private:
  void Apply();

  QTimer timer_;
  std::string name_;
  bool enabled_ = false;
  int32_t interval_ = 0;
};

}  // namespace orvo
