#include "platform/ui/event_pump.h"

#include <QtCore/QCoreApplication>
#include <chrono>
#include <thread>

namespace platform::ui {

void DoEvents() {
  if (QCoreApplication::instance() == nullptr) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Sleep(int32_t milliseconds) {
  if (milliseconds <= 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform::ui
