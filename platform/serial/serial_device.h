#pragma once

#include <string>
#include <string_view>

namespace platform::serial {

// The device file that stands for port `port`: key "COM<port>" of section "Serial" in the INI
// file `ini_file` (the program names its Orvo.INI, the M-Bus control its own), by default
// /dev/ttyS<port - 1>. Empty for a port number below 1.
std::string SerialDevicePath(int port, std::string_view ini_file);

}  // namespace platform::serial
