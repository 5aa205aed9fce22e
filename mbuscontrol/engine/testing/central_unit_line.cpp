// The central unit's test line.
#include "mbuscontrol/engine/testing/central_unit_line.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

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

std::string ImageRecord(const std::string& stamp, const std::vector<unsigned char>& telegram) {
  const size_t w = 12 + telegram.size();
  return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)} + stamp +
         std::string(telegram.begin(), telegram.end());
}

std::string ReadingLine(int minutes, const std::string& value) {
  const unsigned long long packed = (25ull << 25) | (1ull << 21) | (2ull << 16) | (8ull << 11) |
                                    (static_cast<unsigned>(5 + minutes) << 5) | 5;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%011llu", packed);
  std::string line =
      "001" + std::string("12345678") + digits + ";" + value + "003" + "11" + "0442" + "07";
  line.resize(47, ' ');
  return line;
}

std::string TransferPattern(size_t size) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return data;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace mbus::testing
