// The factory of layer-1 ports and the mapping of port numbers to devices.
#include "mbuscontrol/engine/mb_port.h"

#include <cstdlib>
#include <mutex>

#include "mbuscontrol/engine/termios_port.h"
#include "platform/serial/serial_device.h"

namespace mbus {

namespace {
std::mutex factoryMutex;
MBPortFactory& Factory() {
  static MBPortFactory factory;
  return factory;
}
}  // namespace

void SetMBPortFactory(MBPortFactory factory) {
  std::lock_guard<std::mutex> lock(factoryMutex);
  Factory() = std::move(factory);
}

std::unique_ptr<MBPort> MakeMBPort() {
  std::lock_guard<std::mutex> lock(factoryMutex);
  if (Factory()) return Factory()();
  return std::make_unique<TermiosPort>();
}

std::string MBusPortDevice(int port) {
  const char* ini = std::getenv(kMBusSerialIniSetting);
  return platform::serial::SerialDevicePath(port, ini ? ini : "");
}

}  // namespace mbus
