/*
 * Helpers for link tests. QuickModem shortens the modem's guard time and dial delay and puts a
 * Tolv logger behind it. ClosedLoopbackPort returns a port whose listener is already gone.
 * ConnectOnLoopback polls a connect for up to 5 s.
 */
#include "orvomaster/devices/testing/link_peers.h"

#include <chrono>

#include "platform/net/testing/loopback_listener.h"
#include "tests/peers/tolv_logger.h"

namespace orvo::testing {

std::shared_ptr<peers::HayesModem> QuickModem(peers::HayesModemConfig config) {
  config.guard_time = std::chrono::milliseconds(100);
  config.dial_delay = std::chrono::milliseconds(50);
  return std::make_shared<peers::HayesModem>(
      config, std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
}

int ClosedLoopbackPort() {
  // The listener is destroyed on return, so nothing listens on the port it returns.
  platform::net::testing::LoopbackListener listener;
  return listener.port();
}

bool ConnectOnLoopback(platform::net::Winsock& socket, int port) {
  socket.Connect("127.0.0.1", port);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls in 5 ms steps until the connection stands or 5 s have passed.
  while (socket.State() != platform::net::Winsock::sckConnected &&
         std::chrono::steady_clock::now() < end) {
    socket.WaitForData(5);
  }
  return socket.State() == platform::net::Winsock::sckConnected;
}

}  // namespace orvo::testing
