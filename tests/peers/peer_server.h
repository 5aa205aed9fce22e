#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/peers/peer_device.h"

namespace peers {

// Serves simulated devices on pseudo-terminal masters and on TCP ports of 127.0.0.1 from one
// thread of its own: it hands arriving bytes to the device of their line and writes the
// device's answers when they are due. Lines are added before Start; the destructor stops.
class PeerServer {
 public:
  PeerServer();
  ~PeerServer();
  PeerServer(const PeerServer&) = delete;
  PeerServer& operator=(const PeerServer&) = delete;

  // A pseudo-terminal whose slave (the returned path) the program opens as its serial port.
  // Closing the port is seen as the line dropping (a modem's DTR).
  std::string ServeOnPty(std::shared_ptr<PeerDevice> device);
  // A listening port on 127.0.0.1 (0: a free one); returns the port. Each connection is
  // served by the same device, whose state outlives the connection.
  int ServeOnTcp(std::shared_ptr<PeerDevice> device, int port = 0);

  void Start();
  void Stop();

 private:
  struct Line;
  struct Listener;
  void Run();

  std::vector<std::unique_ptr<Line>> lines_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace peers
