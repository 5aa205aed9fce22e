#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

#include "platform/serial/serial_port.h"

namespace orvo::testing {

// Closes `port` `after` from now, from the event loop that the program's waits pump: the port
// is closed under a running read, as a hang-up from the window would. Nothing happens once
// the closer is gone.
class PortCloser {
 public:
  PortCloser(platform::serial::SerialPort& port, std::chrono::milliseconds after) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [&port] { port.SetPortOpen(false); });
    timer_.start(after);
  }

 private:
  QTimer timer_;
};

}  // namespace orvo::testing
