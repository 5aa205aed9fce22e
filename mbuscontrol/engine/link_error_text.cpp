// Hexadecimal digits and the texts of the layer-1 error flags.
#include "mbuscontrol/engine/link_error_text.h"

#include <cstring>

#include "mbuscontrol/engine/language_texts.h"

namespace mbus {

namespace {
constexpr int kFlagCount = 9;  // bits 0001h..0100h, rows 0..8 of ReceiveErrorWords
constexpr int kNoErrorRow = 9;
}  // namespace

void MBHexToAsciiB(unsigned char value, char* out) {
  out[0] = HTATab[value >> 4];
  out[1] = HTATab[value & 0x0F];
  out[2] = '\0';
}

std::string MBL1ErrorText(unsigned short flags) {
  std::string text;
  for (int bit = 0; bit < kFlagCount; ++bit) {
    if (flags & (1u << bit)) text += TableText(ReceiveErrorWords, bit);
  }
  if (text.empty()) return TableText(ReceiveErrorWords, kNoErrorRow);
  // Every word ends with ", ": the last separator gives way to the closing word.
  if (text.size() > 2) text.resize(text.size() - 2);
  return text + " ERROR";
}

void MBL1ErrorCodeToASC(unsigned short flags, char* text) {
  if (text == nullptr) return;
  const std::string result = MBL1ErrorText(flags);
  const size_t length =
      result.size() < kMBL1ErrorTextSize - 1 ? result.size() : kMBL1ErrorTextSize - 1;
  std::memcpy(text, result.data(), length);
  text[length] = '\0';
}

}  // namespace mbus
