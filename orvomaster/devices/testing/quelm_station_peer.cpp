/*
 * Builds a simulated Quelm station that the program can reach two ways. It is served on a
 * pseudo-terminal whose serial port is opened at once, and on a loopback TCP port to which the
 * Winsock connects. The collector record is filled to match that station. A test clock is also
 * provided that runs on with real time from a given start.
 */
#include "orvomaster/devices/testing/quelm_station_peer.h"

#include "orvomaster/devices/testing/link_peers.h"
#include "platform/vb/dates.h"
#include "tests/peers/v2_frame.h"

namespace orvo::testing {

QuelmStationPeer::QuelmStationPeer(std::string address, std::chrono::milliseconds delay)
    : address_(std::move(address)) {
  peers::V2StationConfig config;
  config.family = peers::V2Family::kQuelm;
  config.address = address_;
  config.answer_delay = delay;
  station_ = std::make_shared<peers::V2Station>(config);
  line_ = std::make_unique<PeerSerialLine>(station_);
  line_->port().SetPortOpen(true);
  const int port = server_.ServeOnTcp(station_);
  server_.Start();
  // A failed connect is not raised; it is only kept in connected_, so callers must check
  // connected().
  connected_ = ConnectOnLoopback(tcp_, port);
  collector_.iername = "Z" + address_;
  collector_.KNOTENADR = address_;
  collector_.IERTyp = "Quelm";
  collector_.VERBINDUNG = "TCP/IP";
  collector_.Status = "Ok";
  collector_.TmOutRead = 1;
  collector_.TmOutSend = 2;
}

QuelmStationPeer::~QuelmStationPeer() {
  // Teardown reverses setup: the socket closes before its server stops, and the serial line goes
  // last.
  tcp_.Close();
  server_.Stop();
  line_.reset();
}

std::string QuelmStationPeer::Answer(const std::vector<std::string>& fields) const {
  return peers::V2AnswerFrame(address_, fields);
}

void SetRunningClock(platform::vb::VbDate start) {
  const auto started = std::chrono::steady_clock::now();
  platform::vb::SetClockForTesting([start, started] {
    const std::chrono::duration<double> passed = std::chrono::steady_clock::now() - started;
    // Elapsed seconds are divided by 86400, the divisor of the clock's serial; 43200 s passed adds
    // 0.5 to start.
    return platform::vb::VbDate{start.serial + passed.count() / 86400.0};
  });
}

}  // namespace orvo::testing
