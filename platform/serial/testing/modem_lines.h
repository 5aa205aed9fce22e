#pragma once

#include <chrono>
#include <functional>
#include <mutex>

namespace platform::serial::testing {

// The modem lines between a port under test and a simulated modem on a pseudo-terminal, which
// carries no modem lines of its own: the modem sets carrier detect, CTS, DSR and RI, the port
// reads them; the port sets DTR and RTS, the modem sees them. Shared by both sides; all members
// lock.
class ModemLines {
 public:
  using Clock = std::chrono::steady_clock;

  // Carrier detect comes on at `from` (a modem raises it when its CONNECT goes out).
  void RaiseCarrierAt(Clock::time_point from);
  void DropCarrier();
  bool Carrier();
  void SetCts(bool on);
  void SetDsr(bool on);
  void SetRi(bool on);
  bool Cts();
  bool Dsr();
  bool Ri();

  // Output lines of the port. Dropping DTR calls the modem's hook (outside the lock).
  void SetDtr(bool on);
  void SetRts(bool on);
  bool Dtr();
  bool Rts();
  // How often DTR was dropped so far.
  int DtrDrops();
  void OnDtrDrop(std::function<void()> hook);

 private:
  std::mutex mutex_;
  bool carrier_ = false;
  Clock::time_point carrier_from_{};
  bool cts_ = true;
  bool dsr_ = true;
  bool ri_ = false;
  bool dtr_ = false;
  bool rts_ = false;
  int dtr_drops_ = 0;
  std::function<void()> on_dtr_drop_;
};

}  // namespace platform::serial::testing
