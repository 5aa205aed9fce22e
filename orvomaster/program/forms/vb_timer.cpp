#include "orvomaster/program/forms/vb_timer.h"

namespace orvo {

VbTimer::VbTimer() {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (OnTimer) OnTimer();
  });
}

void VbTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}

void VbTimer::SetInterval(int32_t milliseconds) {
  interval_ = milliseconds < 0 ? 0 : milliseconds;
  Apply();
}

void VbTimer::Apply() {
  if (enabled_ && interval_ > 0) {
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

}  // namespace orvo
