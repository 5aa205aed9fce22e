// The central unit's test line.
#include "mbuscontrol/engine/testing/central_unit_line.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "mbuscontrol/engine/mb_port.h"

namespace mbus::testing {

CentralUnitLine::CentralUnitLine() : unit_(std::make_shared<peers::CentralUnit>()) {
  static int made = 0;
  dir_ = std::filesystem::temp_directory_path() /
         ("orvo_mbus_central_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
  std::filesystem::create_directories(dir_);
  std::ofstream ini(dir_ / "mbus.ini");
  ini << "[Serial]\r\nCOM1=" << server_.ServeOnPty(unit_) << "\r\n";
  ini.close();
  ::setenv(kMBusSerialIniSetting, (dir_ / "mbus.ini").c_str(), 1);
  server_.Start();
}

CentralUnitLine::~CentralUnitLine() {
  server_.Stop();
  ::unsetenv(kMBusSerialIniSetting);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace mbus::testing
