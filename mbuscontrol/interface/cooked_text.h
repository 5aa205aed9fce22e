// The cooked text of a decoded answer: a header of fixed-width numbers with the link-layer
// fields and the data header, closed by the medium text and "|", then one block per data
// record. Containers read it by position. The answer members format the channel's last
// answer, the telegram-log members every logged answer decoded anew.
#ifndef MBUSCONTROL_INTERFACE_COOKED_TEXT_H_
#define MBUSCONTROL_INTERFACE_COOKED_TEXT_H_

#include <cstdint>
#include <string>

#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/mb_telegram.h"

namespace mbus {

// The six link-layer values of an answer, as the channel or a log entry holds them.
struct LinkFields {
  int32_t receiveCode = 4;
  int32_t longFrameType = 0;
  int32_t receivedSomething = 0;
  int32_t C = 0;
  int32_t A = 0;
  int32_t CI = 0;
};

// What a record block shows besides its three numbers: kBase the data-field, function and VIB
// words; kCodes the data-field and function numbers and the VIB bytes; kCodesAndText both the
// VIB words and bytes; kScaled the function word, the unit-aware VIB words and the scaled value.
enum class CookedVariant { kBase, kCodes, kCodesAndText, kScaled };

// The channel's values of its last answer, each read once without a lock: a reception that
// completes meanwhile may already have replaced some of them.
LinkFields ChannelLinkFields(const MBChannel& channel);

// The six values, each of its low byte as three decimal digits or two hexadecimal digits.
std::string LinkFieldsText(const LinkFields& link, bool decimal);

// The whole cooked text of `answer` with the link fields of `link`. For a channel's answer the
// caller holds MBusLockTelegram, which keeps it alive; an answer of the caller's own needs none.
std::string CookedText(const LinkFields& link, const MBTelegram& answer, bool decimal,
                       CookedVariant variant);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_COOKED_TEXT_H_
