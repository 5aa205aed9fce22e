#ifndef MBUSCONTROL_ENGINE_TOOLS_FRAME_DECODE_H_
#define MBUSCONTROL_ENGINE_TOOLS_FRAME_DECODE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mbuscontrol/engine/mb_layer7.h"
#include "mbuscontrol/engine/mb_telegram.h"

namespace mbus {

// Reads a frame written as hexadecimal byte pairs; blanks and line ends between the pairs are
// optional. Nothing when the text holds anything else or an odd number of digits.
std::optional<std::vector<unsigned char>> ParseHexFrame(std::string_view text);

// Hands `frame` to the link layer of `layer` as a reception, classifies it and decodes what it
// delivers into `answer`. Returns the receive code.
int ClassifyAndDecode(const std::vector<unsigned char>& frame, MBLayer7* layer, MBTelegram* answer);

// The decoded answer as the test tool prints it: a "frame" line with the receive code, for a
// decoded answer a "slave" line and one "rec" line per data record.
std::string DescribeAnswer(int receiveCode, const MBTelegram& answer);

// True when the answer was decoded from a long frame (fixed or variable data).
bool AnswerDecoded(int receiveCode, const MBTelegram& answer);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_TOOLS_FRAME_DECODE_H_
