#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/vb/vb_date.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo::testing {

// A simulated Quelm station behind both links of the program: its pseudo-terminal opened as
// serial port 1 and a loopback port to which `tcp()` is connected. `collector()` is the
// station's record: node `address`, link "TCP/IP", "Ok", read time-out 1 s.
class QuelmStationPeer {
 public:
  explicit QuelmStationPeer(std::string address = "0012",
                            std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  ~QuelmStationPeer();

  peers::V2Station& station() { return *station_; }
  platform::net::Winsock& tcp() { return tcp_; }
  platform::serial::SerialPort& comm() { return line_->port(); }
  TolvTyp& collector() { return collector_; }
  bool connected() const { return connected_; }
  // The answer frame this station sends for `fields`.
  std::string Answer(const std::vector<std::string>& fields) const;

 private:
  std::string address_;
  std::shared_ptr<peers::V2Station> station_;
  std::unique_ptr<PeerSerialLine> line_;
  peers::PeerServer server_;
  platform::net::Winsock tcp_;
  TolvTyp collector_;
  bool connected_ = false;
};

// Sets the program's clock to `start` and lets it run on with the real time from now, so that
// the waits of an exchange, which read that clock, still end.
void SetRunningClock(platform::vb::VbDate start);

}  // namespace orvo::testing
