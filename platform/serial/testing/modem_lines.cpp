/*
 * Implements the line state that the simulated modem and the port under test share. Every setter
 * and getter takes the one mutex, so the two sides may call from different threads. Carrier detect
 * counts as up only once the clock has reached the time given to RaiseCarrierAt, so a raise can be
 * scheduled ahead. Dropping DTR counts the drop and runs the registered hook after the lock is
 * released.
 */
#include "platform/serial/testing/modem_lines.h"

#include <utility>

namespace platform::serial::testing {

void ModemLines::RaiseCarrierAt(Clock::time_point from) {
  std::lock_guard<std::mutex> lock(mutex_);
  carrier_ = true;
  carrier_from_ = from;
}

void ModemLines::DropCarrier() {
  std::lock_guard<std::mutex> lock(mutex_);
  carrier_ = false;
}

bool ModemLines::Carrier() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A carrier raised for a later time reads false until steady_clock reaches that time.
  // DropCarrier clears it whatever the time.
  return carrier_ && Clock::now() >= carrier_from_;
}

void ModemLines::SetCts(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  cts_ = on;
}

void ModemLines::SetDsr(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  dsr_ = on;
}

void ModemLines::SetRi(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  ri_ = on;
}

bool ModemLines::Cts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return cts_;
}

bool ModemLines::Dsr() {
  std::lock_guard<std::mutex> lock(mutex_);
  return dsr_;
}

bool ModemLines::Ri() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ri_;
}

void ModemLines::SetDtr(bool on) {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only an on-to-off change counts. Setting DTR off while it is already off neither counts a
    // drop nor calls the hook.
    if (dtr_ && !on) {
      ++dtr_drops_;
      // The hook is copied while the lock is held and called only after it is released. A hook
      // that calls back into ModemLines therefore does not block on the non-recursive mutex.
      hook = on_dtr_drop_;
    }
    dtr_ = on;
  }
  if (hook) hook();
}

void ModemLines::SetRts(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  rts_ = on;
}

bool ModemLines::Dtr() {
  std::lock_guard<std::mutex> lock(mutex_);
  return dtr_;
}

bool ModemLines::Rts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return rts_;
}

int ModemLines::DtrDrops() {
  std::lock_guard<std::mutex> lock(mutex_);
  return dtr_drops_;
}

void ModemLines::OnDtrDrop(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  on_dtr_drop_ = std::move(hook);
}

}  // namespace platform::serial::testing
