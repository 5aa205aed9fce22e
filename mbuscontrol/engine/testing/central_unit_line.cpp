// The central unit's test line.
#include "mbuscontrol/engine/testing/central_unit_line.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace mbus::testing {

// unit_ is initialised before ports_ (declaration order), so the unit exists when PeerPorts starts
// serving it on COM1.
CentralUnitLine::CentralUnitLine()
    : unit_(std::make_shared<peers::CentralUnit>()), ports_({unit_}) {}

std::string ImageRecord(const std::string& stamp, const std::vector<unsigned char>& telegram) {
  // The length counts the two length bytes, the 10-character stamp and the telegram, low byte
  // first: a 5-byte telegram gives 17, written as 0x11, 0x00.
  const size_t w = 12 + telegram.size();
  return std::string{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)} + stamp +
         std::string(telegram.begin(), telegram.end());
}

std::string ReadingLine(int minutes, const std::string& value) {
  // With minutes 0 the sum is 841105573, printed as "00841105573"; 5 + minutes sits in the six
  // bits below bit 11, so minutes up to 58 leave the higher fields unchanged.
  const unsigned long long packed = (25ull << 25) | (1ull << 21) | (2ull << 16) | (8ull << 11) |
                                    (static_cast<unsigned>(5 + minutes) << 5) | 5;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%011llu", packed);
  std::string line =
      "001" + std::string("12345678") + digits + ";" + value + "003" + "11" + "0442" + "07";
  // 3 + 8 + 11 + 1 + 11 fixed characters leave 13 for the value; shorter lines are padded with
  // spaces, longer ones cut.
  line.resize(47, ' ');
  return line;
}

std::string TransferPattern(size_t size) {
  std::string data(size, '\0');
  // Byte 0 is 0 and byte 1 is 7, while byte 256 is 1 rather than 0, so consecutive 256-byte blocks
  // differ.
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return data;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that fails to open yields an empty string rather than an exception.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace mbus::testing
