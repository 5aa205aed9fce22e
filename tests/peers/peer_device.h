#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

namespace peers {

using PeerClock = std::chrono::steady_clock;

// Where a simulated device puts what it sends back on its line. The server behind it writes
// each piece when its time has come, so a device answers with pauses without blocking.
class Sink {
 public:
  virtual ~Sink() = default;
  // Sends `bytes` `delay` after now (after the pieces queued before it, when they are later).
  virtual void Send(std::chrono::milliseconds delay, std::string bytes) = 0;
  // Forgets the pieces not yet sent and stops a trickle.
  virtual void CancelPending() = 0;
  // Sends `bytes` every `every` from `delay` on, until the next request or the line drops.
  virtual void Trickle(std::chrono::milliseconds delay, std::chrono::milliseconds every,
                       std::string bytes) = 0;
  // Ends the connection after the pieces queued before (TCP: closed; a serial line: silence).
  virtual void Drop() = 0;
  // Sends `bytes` every `every` (below a millisecond too) from `delay` on, for `lasting` (0:
  // until the next request or the line drops). A sink without a finer clock trickles instead.
  virtual void Stream(std::chrono::milliseconds delay, std::chrono::microseconds every,
                      std::string bytes, std::chrono::milliseconds lasting) {
    (void)lasting;
    Trickle(delay,
            std::max(std::chrono::milliseconds(1),
                     std::chrono::duration_cast<std::chrono::milliseconds>(every)),
            std::move(bytes));
  }
};

// A simulated device on one line: it is given the bytes that arrive, in whatever pieces the
// line delivers them, and answers through the sink. Implementations guard their own state,
// because tests change it from another thread while the server runs.
class PeerDevice {
 public:
  virtual ~PeerDevice() = default;
  // Bytes arrived at `now`.
  virtual void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) = 0;
  // The line went down: the serial port was closed (the modem's DTR drop) or the TCP client
  // closed. Partial requests are forgotten.
  virtual void LineDropped() {}
};

}  // namespace peers
