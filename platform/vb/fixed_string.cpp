/*
 * Pads or cuts text to a character count for FixedString, through the character-counting Len, Left
 * and Space.
 */
#include "platform/vb/fixed_string.h"

#include "platform/vb/strings.h"

namespace platform::vb {

std::string FitToLength(std::string_view text, int32_t length) {
  int32_t have = Len(text);
  if (have >= length) return Left(text, length);
  return std::string(text) + Space(length - have);
}

}  // namespace platform::vb
