// Devices on pseudo-terminals for the channel tests.
#include "mbuscontrol/engine/testing/peer_ports.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "mbuscontrol/engine/mb_port.h"

namespace mbus::testing {

PeerPorts::PeerPorts(const std::vector<std::shared_ptr<peers::PeerDevice>>& devices) {
  // The process id and a per-process counter keep each instance's folder apart, within one process
  // and across processes.
  static int made = 0;
  dir_ = std::filesystem::temp_directory_path() /
         ("orvo_mbus_peers_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  std::filesystem::create_directories(dir_);
  std::ofstream ini(dir_ / "mbus.ini");
  ini << "[Serial]\r\n";
  for (size_t i = 0; i < devices.size(); ++i) {
    // Device i is written as COM(i + 1) with the pseudo-terminal path the server returns.
    ini << "COM" << i + 1 << "=" << server_.ServeOnPty(devices[i]) << "\r\n";
  }
  ini.close();
  ::setenv(kMBusSerialIniSetting, (dir_ / "mbus.ini").c_str(), 1);
  // Serving starts only after the INI file is complete and closed.
  server_.Start();
}

PeerPorts::~PeerPorts() {
  server_.Stop();
  ::unsetenv(kMBusSerialIniSetting);
  // Errors from removing the folder are ignored, so the destructor never throws.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace mbus::testing
