#include "platform/ui/event_pump.h"

#include <QtCore/QCoreApplication>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/ui/unattended.h"

namespace platform::ui {

void DoEvents() {
  if (QCoreApplication::instance() == nullptr) return;
  // The handlers served here are not part of the chain that yields: an operator's click during
  // the scheduler's cycle is attended.
  ChainMarkLifted lifted;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

EventPacer::EventPacer(std::chrono::milliseconds interval) : interval_(interval) {}

void EventPacer::DoEvents() {
  const auto now = std::chrono::steady_clock::now();
  if (started_ && now - last_ < interval_) return;
  started_ = true;
  last_ = now;
  platform::ui::DoEvents();
}

namespace {

std::function<void(int32_t)>& SleepForTesting() {
  static std::function<void(int32_t)> sleep;
  return sleep;
}

}  // namespace

void SetSleepForTesting(std::function<void(int32_t milliseconds)> sleep) {
  SleepForTesting() = std::move(sleep);
}

void Sleep(int32_t milliseconds) {
  if (SleepForTesting()) {
    SleepForTesting()(milliseconds);
    return;
  }
  if (milliseconds <= 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform::ui
