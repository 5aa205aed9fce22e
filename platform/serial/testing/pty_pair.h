#pragma once

#include <string>

namespace platform::serial::testing {

// A pseudo-terminal pair for tests and simulated devices: the master end, held here in raw
// mode and non-blocking, plays the device; the slave's path is what a serial port opens.
// The slave is kept open here too, so that the master never reads a hang-up while the port
// under test is closed and reopened; CloseSlaveHold gives that up when a peer must see the
// port's close as the line dropping.
class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int master() const { return master_; }
  const std::string& slave_path() const { return slave_path_; }
  // The slave end held here; -1 after CloseSlaveHold. Its line settings are the port's.
  int slave_hold() const { return slave_hold_; }
  void CloseSlaveHold();

 private:
  int master_ = -1;
  int slave_hold_ = -1;
  std::string slave_path_;
};

}  // namespace platform::serial::testing
