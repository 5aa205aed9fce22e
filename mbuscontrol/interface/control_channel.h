// One channel of the control as the interface members see it: its layer object and the last
// answer (receive codes, address bytes, raw bytes and the decoded telegram). The fields carry
// the names of the channel object of the engine, whose port, job and listen parts are not
// part of this object.
#ifndef MBUSCONTROL_INTERFACE_CONTROL_CHANNEL_H_
#define MBUSCONTROL_INTERFACE_CONTROL_CHANNEL_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "mbuscontrol/engine/mb_layer7.h"
#include "mbuscontrol/engine/mb_telegram.h"

namespace mbus {

// Longest answer the channel keeps as raw bytes.
constexpr int kChannelReceiveBufferMax = 65551;

struct ControlChannel {
  ControlChannel();
  ~ControlChannel();

  std::unique_ptr<MBLayer7> layer;  // created with the channel (under MBusLockLayer)
  int32_t lastReceiveCode = 4;      // receive code of the last answer
  int32_t longFrameType = 255;      // status of the last answer the listen side decoded
  int32_t jobResult = 4;            // what APPReceiveTest returns
  int32_t answerC = 0;              // C, A and CI field of the last answer
  int32_t answerA = 0;
  int32_t answerCI = 0;
  std::vector<unsigned char> receiveBuffer;  // bytes of the last answer
  int32_t receivedSomething = 0;
  std::unique_ptr<MBTelegram> decodedAnswer;  // replaced and read under MBusLockTelegram
};

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_CONTROL_CHANNEL_H_
