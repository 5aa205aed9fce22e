/*
 * Wraps a QTimer so that Enabled and Interval are kept as stored values, and Apply starts or stops
 * the timer from both together. A tick calls OnTimer, and an exception it throws is reported under
 * the name plus "_Timer" and does not leave the Qt slot.
 */
#include "orvomaster/program/forms/vb_timer.h"

#include <exception>
#include <utility>

#include "platform/ui/handler_errors.h"

namespace orvo {

VbTimer::VbTimer(std::string name) : name_(std::move(name)) {
  timer_.setObjectName(QString::fromStdString(name_));
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (!OnTimer) return;
    try {
      OnTimer();
    } catch (const std::exception& error) {
      platform::ui::ReportHandlerError(name_ + "_Timer", error.what());
    } catch (...) {
      platform::ui::ReportHandlerError(name_ + "_Timer", "unbekannter Fehler");
    }
  });
}

void VbTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}

void VbTimer::SetInterval(int32_t milliseconds) {
  // A negative interval is stored as 0, which Apply treats as stopped.
  interval_ = milliseconds < 0 ? 0 : milliseconds;
  Apply();
}

void VbTimer::Apply() {
  if (enabled_ && interval_ > 0) {
    // QTimer::start restarts the countdown, so setting either value while the timer runs delays
    // the next tick by a full interval.
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

}  // namespace orvo
