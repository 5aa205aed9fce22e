#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "orvomaster/foundation/state.h"

// For tests of what the event loop serves while a raw-data import holds its block of raw rows
// open (an operator's click between the import's rows): the action runs once from the event
// loop as soon as a block is open (RohdatenBloeckeOffen). The import serves the loop at its
// rows only every few milliseconds, so the first pass before its block opens waits a little:
// the loop is then served again at its next row, the first one written and the block open.
namespace orvo::testing {

class ServedInsideOpenBlock {
 public:
  // Starts watching; `action` runs at most once, while this object lives.
  explicit ServedInsideOpenBlock(std::function<void()> action) : action_(std::move(action)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Pass(); });
    timer_.start();
  }
  ServedInsideOpenBlock(const ServedInsideOpenBlock&) = delete;
  ServedInsideOpenBlock& operator=(const ServedInsideOpenBlock&) = delete;

  // True once the action has run inside an open block.
  bool served() const { return served_; }

 private:
  void Pass() {
    if (served_) return;
    if (RohdatenBloeckeOffen == 0) {
      if (!waited_) std::this_thread::sleep_for(std::chrono::milliseconds(30));
      waited_ = true;
      return;
    }
    served_ = true;
    timer_.stop();
    action_();
  }

  std::function<void()> action_;
  QTimer timer_;
  bool waited_ = false;
  bool served_ = false;
};

}  // namespace orvo::testing
