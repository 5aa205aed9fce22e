// Layer 1: construction and the start of a reception.
#include "mbuscontrol/engine/mb_layer1.h"

#include <cstring>

namespace mbus {

namespace {
constexpr int32_t kNoSlot = 130;
}  // namespace

MBLayer1::MBLayer1()
    : slotNumber(kNoSlot),
      sendByteNum(0),
      transmitActive(0),
      receivedCount(-1),
      lastReceivedCount(-1),
      receiveActive(0),
      errorFlags(0),
      discardNextReception(0),
      ymodemMode(0),
      textMode(0),
      echoOption(0) {
  std::memset(sendBuffer, 0, sizeof sendBuffer);
  std::memset(receiveBuffer, 0, sizeof receiveBuffer);
}

MBLayer1::~MBLayer1() = default;

int MBLayer1::ReceiveBufferContent() {
  if (receiveActive) return 0;
  receivedCount = 0;
  lastReceivedCount = 0;
  // Without an open port nothing can arrive: the next classification finds no bytes.
  return 0;
}

}  // namespace mbus
