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
#include "mbuscontrol/engine/port_settings.h"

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
  int32_t tryCounter = 1;                     // try of the current request, 1 = first
  int32_t listenBreak = 0;                    // asks the listen side to give up the request
  // The settings the port is opened with: COM2, 2400 baud, 8 data bits, 1 stop bit, even
  // parity, RTS and DTR reset, TA 330, TO 50, TB 4, part wait, DT 11, 3 tries, FIFO on.
  MBPortSettings portSettings{2, 2400, 8, 1, 1, 0, 0, 330, 50, 4, 2, 11, 3, 1, 0};
};

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_CONTROL_CHANNEL_H_
