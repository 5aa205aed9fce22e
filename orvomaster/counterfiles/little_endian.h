#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Little-endian integers in byte strings, the encoding of every counter data file whatever the
// machine's own byte order.
namespace orvo {

inline void PutLittle(std::string& out, size_t at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline uint64_t GetLittle(std::string_view in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    value |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  }
  return value;
}

inline void PutLong(std::string& out, size_t at, int32_t value) {
  PutLittle(out, at, static_cast<uint32_t>(value), 4);
}

inline int32_t GetLong(std::string_view in, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(GetLittle(in, at, 4)));
}

}  // namespace orvo
