/*
 * Serves the device on a pseudo-terminal, writes an INI naming that terminal as COM1 into a fresh
 * temporary folder, and builds the serial port from that INI; the destructor tears these down in
 * reverse order.
 */
#include "orvomaster/devices/testing/peer_serial_line.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace orvo::testing {

PeerSerialLine::PeerSerialLine(std::shared_ptr<peers::PeerDevice> device) {
  // This counts lines across the process, so folders of lines made in one process never share a
  // name.
  static std::atomic<int> serial{0};
  const std::string device_path = server_.ServeOnPty(std::move(device));
  server_.Start();
  dir_ = std::filesystem::temp_directory_path() /
         ("orvo_line_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
  std::filesystem::create_directories(dir_);
  ini_file_ = dir_ / "Orvo.INI";
  std::ofstream(ini_file_) << "[Serial]\r\nCOM1=" << device_path << "\r\n";
  port_ = std::make_unique<platform::serial::PosixSerialPort>(ini_file_.string());
}

PeerSerialLine::~PeerSerialLine() {
  // The port closes first, while the server still serves the terminal; errors from removing the
  // folder are ignored.
  port_.reset();
  server_.Stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

}  // namespace orvo::testing
