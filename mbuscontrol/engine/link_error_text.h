// Texts of the link layer: bytes as hexadecimal digits and the layer-1 error flags as words.
#ifndef MBUSCONTROL_ENGINE_LINK_ERROR_TEXT_H_
#define MBUSCONTROL_ENGINE_LINK_ERROR_TEXT_H_

#include <string>

namespace mbus {

// Room MBL1ErrorCodeToASC needs: every flag word of the longest user texts and " ERROR".
constexpr int kMBL1ErrorTextSize = 1024;

// Writes the two upper-case hexadecimal digits of value and a terminating zero into out (3 bytes).
void MBHexToAsciiB(unsigned char value, char* out);

// The words of the set flags (kMBL1Error... bits, lowest first) in the current language, joined
// and followed by " ERROR", e.g. "Timeout, Checksum ERROR"; with no flag the no-error text.
std::string MBL1ErrorText(unsigned short flags);

// Writes MBL1ErrorText(flags) into text, which must hold kMBL1ErrorTextSize bytes; a longer text
// is cut. Nothing happens when text is null.
void MBL1ErrorCodeToASC(unsigned short flags, char* text);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_LINK_ERROR_TEXT_H_
