/*
 * Writes bytes above 7Fh as two-byte UTF-8 sequences.
 */
#include "mbuscontrol/engine/meter_text.h"

namespace mbus {

void AppendMeterCharacter(std::string& text, unsigned char byte) {
  if (byte < 0x80) {
    text += static_cast<char>(byte);
  } else {
    // For example, B0h gives C2h B0h.
    text += static_cast<char>(0xC0 | (byte >> 6));
    text += static_cast<char>(0x80 | (byte & 0x3F));
  }
}

}  // namespace mbus
