// The YMODEM block layout, its CRC and the target-name rule.
#include "mbuscontrol/engine/ymodem.h"

#include <array>
#include <cstring>

namespace mbus {

namespace {

// The standard 256-entry table of the CCITT polynomial, most significant bit first.
std::array<uint16_t, 256> MakeCrcTable() {
  std::array<uint16_t, 256> table{};
  for (int i = 0; i < 256; ++i) {
    // Each table entry is the CRC of the single byte i: it starts in the high byte and goes
    // through eight shift steps, XORing 1021h whenever a 1 bit leaves the top.
    uint16_t crc = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
    }
    table[static_cast<size_t>(i)] = crc;
  }
  return table;
}

}  // namespace

uint16_t YmodemCrc16(const unsigned char* data, size_t n) {
  // Built once, on the first call, and then shared by every later call.
  static const std::array<uint16_t, 256> kTable = MakeCrcTable();
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    // Each step combines the CRC's high byte with the next data byte and looks up the result,
    // which handles eight bits at a time.
    crc = static_cast<uint16_t>((crc << 8) ^ kTable[((crc >> 8) ^ data[i]) & 0xFF]);
  }
  return crc;
}

void BuildYmodemBlock(unsigned char number, const unsigned char* data, int count, int size,
                      unsigned char fill, unsigned char* out) {
  // Clamping count to 0..size keeps memcpy and memset inside the block; for example, count 200
  // with size 128 copies 128 bytes and fills none.
  if (count > size) count = size;
  if (count < 0) count = 0;
  out[0] = size == 128 ? kYmodemSoh : kYmodemStx;
  out[1] = number;
  out[2] = static_cast<unsigned char>(255 - number);
  if (count > 0) std::memcpy(out + 3, data, static_cast<size_t>(count));
  std::memset(out + 3 + count, fill, static_cast<size_t>(size - count));
  // The CRC covers only the data bytes, not the lead byte or the two number bytes.
  const uint16_t crc = YmodemCrc16(out + 3, static_cast<size_t>(size));
  out[3 + size] = static_cast<unsigned char>(crc >> 8);
  out[4 + size] = static_cast<unsigned char>(crc & 0xFF);
}

std::string YmodemTargetName(const std::string& announced) {
  const size_t slash = announced.find_last_of("/\\");
  std::string name = slash == std::string::npos ? announced : announced.substr(slash + 1);
  if (name.size() > 255) name.resize(255);
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '_';
  }
  // A trailing separator leaves nothing usable; for example, "dir/" gives an empty name.
  if (name.empty() || name == "." || name == "..") return "";
  return name;
}

}  // namespace mbus
