#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_record.h"

// For tests of 15-minute files: header and slots read straight from a file's bytes.
namespace orvo::testing {

inline Header15p KopfAus(const std::string& bytes) { return DecodeHeader15p(bytes); }

// The three Longs of slot j of a 15-minute series.
inline std::array<int32_t, 3> SlotAus(const std::string& bytes, int64_t j) {
  const size_t at = 64 + static_cast<size_t>(j) * 12;
  return {GetLong(bytes, at), GetLong(bytes, at + 4), GetLong(bytes, at + 8)};
}

// Puts (tm, laenge, wert) into slot j of a 15-minute series.
inline void SlotSetzen(std::string& bytes, int64_t j, int32_t tm, int32_t laenge, int32_t wert) {
  const size_t at = 64 + static_cast<size_t>(j) * 12;
  PutLong(bytes, at, tm);
  PutLong(bytes, at + 4, laenge);
  PutLong(bytes, at + 8, wert);
}

inline void KopfSetzen(std::string& bytes, const Header15p& header) {
  bytes.replace(0, 64, EncodeHeader15p(header));
}

}  // namespace orvo::testing
