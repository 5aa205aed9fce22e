// Simulated devices of any kind on pseudo-terminals for the channel tests, named as COM1, COM2,
// ... through the serial INI setting.
#ifndef MBUSCONTROL_ENGINE_TESTING_PEER_PORTS_H_
#define MBUSCONTROL_ENGINE_TESTING_PEER_PORTS_H_

#include <filesystem>
#include <memory>
#include <vector>

#include "tests/peers/peer_server.h"

namespace mbus::testing {

// Device i is served on port i + 1 from construction to destruction.
class PeerPorts {
 public:
  explicit PeerPorts(const std::vector<std::shared_ptr<peers::PeerDevice>>& devices);
  ~PeerPorts();
  PeerPorts(const PeerPorts&) = delete;
  PeerPorts& operator=(const PeerPorts&) = delete;

  // A temporary folder of the test (removed with the ports).
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  peers::PeerServer server_;
  std::filesystem::path dir_;
};

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_PEER_PORTS_H_
