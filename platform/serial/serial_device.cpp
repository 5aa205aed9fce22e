/*
 * Maps a port number to a device file. Ports below 1 give an empty path. Otherwise key COM<port>
 * of section Serial in the INI file is used, with /dev/ttyS<port-1> as the default, for example
 * /dev/ttyS0 for port 1. An empty INI name skips the lookup and gives the default directly.
 */
#include "platform/serial/serial_device.h"

#include "platform/ini/ini_file.h"

namespace platform::serial {

std::string SerialDevicePath(int port, std::string_view ini_file) {
  if (port < 1) return {};
  std::string fallback = "/dev/ttyS" + std::to_string(port - 1);
  if (ini_file.empty()) return fallback;
  return ini::ReadIniString("Serial", "COM" + std::to_string(port), ini_file, fallback);
}

}  // namespace platform::serial
