#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/serial/posix_serial_port.h"
#include "tests/peers/peer_device.h"
#include "tests/peers/peer_server.h"

namespace orvo::testing {

// A simulated device on a pseudo-terminal, reachable as serial port 1 through an Orvo.INI in
// a temporary folder: `port()` is the program's serial-port control, closed until opened.
class PeerSerialLine {
 public:
  explicit PeerSerialLine(std::shared_ptr<peers::PeerDevice> device);
  ~PeerSerialLine();
  PeerSerialLine(const PeerSerialLine&) = delete;
  PeerSerialLine& operator=(const PeerSerialLine&) = delete;

  platform::serial::PosixSerialPort& port() { return *port_; }
  const std::filesystem::path& ini_file() const { return ini_file_; }

 private:
  peers::PeerServer server_;
  std::filesystem::path dir_;
  std::filesystem::path ini_file_;
  std::unique_ptr<platform::serial::PosixSerialPort> port_;
};

}  // namespace orvo::testing
