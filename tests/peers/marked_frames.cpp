/*
 * Cuts "y…x" frames out of a receive buffer, sums byte codes modulo a value and formats
 * zero-padded numbers. TakeMarkedFrames leaves in the buffer only what may still become a frame.
 */
#include "tests/peers/marked_frames.h"

#include <cstdio>

namespace peers {

std::vector<std::string> TakeMarkedFrames(std::string& buffer, size_t head,
                                          const std::function<bool(std::string_view)>& plausible) {
  std::vector<std::string> frames;
  size_t pos = 0;
  while (true) {
    size_t start = buffer.find('y', pos);
    if (start == std::string::npos) {
      // No "y" is left, so everything held is noise.
      buffer.clear();
      return frames;
    }
    if (buffer.size() < start + 1 + head) break;
    if (!plausible(std::string_view(buffer).substr(start + 1, head))) {
      pos = start + 1;
      continue;
    }
    size_t end = buffer.find('x', start + 1 + head);
    if (end == std::string::npos) break;
    frames.push_back(buffer.substr(start, end - start + 1));
    pos = end + 1;
  }
  // After a break, find returns the pending frame's "y", so only that frame stays for later.
  buffer.erase(0, buffer.find('y', pos));
  return frames;
}

long ByteSum(std::string_view text, long modulus) {
  long sum = 0;
  // Taking the modulus at each step keeps the sum small; "AB" modulo 100 gives 65, then (65+66) %
  // 100 = 31.
  for (char c : text) sum = (sum + static_cast<unsigned char>(c)) % modulus;
  return sum;
}

std::string ZeroPadded(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, value);
  return text;
}

}  // namespace peers
