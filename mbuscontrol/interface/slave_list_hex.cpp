#include "mbuscontrol/interface/slave_list_hex.h"

#include <cstdlib>

#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// The decimal number at the start of a field: leading blanks and a sign allowed, the first
// other character ends it, no digits give 0.
unsigned char FieldNumber(const std::string& field) {
  return static_cast<unsigned char>(std::strtol(field.c_str(), nullptr, 10) & 0xFF);
}

}  // namespace

std::string SlaveListToHex(std::string text) {
  const std::size_t lines = text.size() / kSlaveListLineLength;
  for (std::size_t k = 0; k < lines; ++k) {
    const std::size_t at = k * kSlaveListLineLength;
    text.replace(at, 3, "0" + ByteToHexAsc(FieldNumber(text.substr(at, 3))));
    text.replace(at + 17, 2, ByteToHexAsc(FieldNumber(text.substr(at + 17, 2))));
  }
  return text;
}

}  // namespace mbus
