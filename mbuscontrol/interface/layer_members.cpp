// The layer pass-through members: the line states, the raw send and receive buffers and single
// frames of every kind on layer 1 and 2 of the current channel, without the job logic.
//
// Each use of the layer object happens under MBusLockLayer, so a port job or a port member
// cannot replace the layer meanwhile. The buffers are not guarded beyond that: reading one while
// a worker thread fills it gives whatever is there at that moment.
#include <algorithm>
#include <string>
#include <vector>

#include "mbuscontrol/interface/channel_access.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

constexpr int32_t kReceiveBufferLimit = 0x10000;

unsigned char Low(const MemberArg& arg) { return static_cast<unsigned char>(arg.number & 0xFF); }

// A layer-1 value, -1 without a layer object.
template <typename Read>
void LayerNumber(MemberResult* result, Read read) {
  WithLayer([&](MBLayer7& layer) { result->number = read(layer.layer2.layer1); });
}

void ML1IsReceiveActive(const MemberArgs&, MemberResult* result) {
  LayerNumber(result, [](MBLayer1& l1) { return l1.receiveActive.load(); });
}

void ML1IsTransmitActive(const MemberArgs&, MemberResult* result) {
  LayerNumber(result, [](MBLayer1& l1) { return l1.transmitActive.load(); });
}

void ML1SendBufferGet(const MemberArgs& args, MemberResult* result) {
  const int32_t index = args[0].number;
  if (index < 0 || index >= kMBL1BufferSize) return;
  LayerNumber(result, [&](MBLayer1& l1) { return static_cast<int32_t>(l1.sendBuffer[index]); });
}

void ML1SendBufferPut(const MemberArgs& args, MemberResult*) {
  const int32_t index = args[0].number;
  if (index < 0 || index >= kMBL1BufferSize) return;
  WithLayer([&](MBLayer7& layer) { layer.layer2.layer1.sendBuffer[index] = Low(args[1]); });
}

void ML1SendBufferStrGet(const MemberArgs&, MemberResult* result) {
  result->text.clear();
  WithLayer([&](MBLayer7& layer) {
    const MBLayer1& l1 = layer.layer2.layer1;
    if (l1.sendByteNum < 0 || l1.sendByteNum > kMBL1BufferSize) return;
    result->text = BytesToHexAsc(l1.sendBuffer, static_cast<std::size_t>(l1.sendByteNum));
  });
}

// The bytes of the text go to the start of the send buffer; the byte count stays.
void ML1SendBufferStrPut(const MemberArgs& args, MemberResult*) {
  std::vector<unsigned char> bytes = ReadHexBytes(LowBytes(args[0].text));
  if (bytes.size() > static_cast<std::size_t>(kMBL1BufferSize)) bytes.resize(kMBL1BufferSize);
  WithLayer([&](MBLayer7& layer) {
    std::copy(bytes.begin(), bytes.end(), layer.layer2.layer1.sendBuffer);
  });
}

void ML1SendByteNumGet(const MemberArgs&, MemberResult* result) {
  LayerNumber(result, [](MBLayer1& l1) { return l1.sendByteNum; });
}

void ML1SendByteNumPut(const MemberArgs& args, MemberResult*) {
  const int32_t count = args[0].number;
  if (count < 0 || count > kMBL1BufferSize) return;
  WithLayer([&](MBLayer7& layer) { layer.layer2.layer1.sendByteNum = count; });
}

// The first ByteNum bytes of the receive buffer, or the last reception's bytes for 0.
void ML1ReceiveBuffer(const MemberArgs& args, MemberResult* result) {
  result->text.clear();
  const int32_t wanted = args[0].number;
  if (wanted > kReceiveBufferLimit) return;
  WithLayer([&](MBLayer7& layer) {
    const MBLayer1& l1 = layer.layer2.layer1;
    const int32_t count = std::min(wanted == 0 ? l1.lastReceivedCount : wanted, kMBL1BufferSize);
    if (count <= 0) return;
    result->text = BytesToHexAsc(l1.receiveBuffer, static_cast<std::size_t>(count));
  });
}

// Line inputs: 1 when on; 0 when off, without a port and without a layer object.
void LineStatus(MemberResult* result, int (MBLayer1::*status)()) {
  result->number = 0;
  WithLayer([&](MBLayer7& layer) { result->number = (layer.layer2.layer1.*status)() ? 1 : 0; });
}

void ML1DCDStatus(const MemberArgs&, MemberResult* result) {
  LineStatus(result, &MBLayer1::GetDCDStatus);
}
void ML1DSRStatus(const MemberArgs&, MemberResult* result) {
  LineStatus(result, &MBLayer1::GetDSRStatus);
}
void ML1RIStatus(const MemberArgs&, MemberResult* result) {
  LineStatus(result, &MBLayer1::GetRIStatus);
}
void ML1CTSStatus(const MemberArgs&, MemberResult* result) {
  LineStatus(result, &MBLayer1::GetCTSStatus);
}

void ML2Data(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  result->text.clear();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockTelegram);
  const int32_t length = channel->receiveLength;
  if (length < 0 || length > kMBChannelReceiveMax) return;
  result->text = BytesToHexAsc(channel->receiveBuffer.data(), static_cast<std::size_t>(length));
}

void ML2DataLen(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockTelegram);
  result->number = channel->receiveLength;
}

void ML2FCBitHandling(const MemberArgs& args, MemberResult*) {
  WithLayer([&](MBLayer7& layer) { layer.layer2.FCBitHandling(Low(args[0]), Low(args[1])); });
}

void ML2GetLastCField(const MemberArgs&, MemberResult* result) {
  WithLayer([&](MBLayer7& layer) { result->number = layer.layer2.lastCField; });
}

void ML2ReceivedSomething(const MemberArgs&, MemberResult* result) {
  if (MBChannel* channel = CurrentChannel()) result->number = channel->receivedSomething;
}

void ML2ReceiveTelegram(const MemberArgs&, MemberResult* result) {
  if (MBChannel* channel = CurrentChannel()) result->number = channel->jobResult;
}

// The send sequence of the ML2 members: marks the answer pending, runs `send` on layer 2 and,
// when the frame started, lets the listen thread receive the answer under the listen state the
// last command set. No log entry is written. A frame is not built while layer 1 still
// transmits the previous one, whose bytes its transmit thread is writing.
template <typename Send>
void PassThroughSend(Send send) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr || !channel->HasListenThread()) return;
  channel->lastReceiveCode = 4;
  channel->receivedSomething = 0;
  int started = 0;
  WithLayer([&](MBLayer7& layer) {
    if (!layer.layer2.layer1.transmitActive) started = send(layer.layer2);
  });
  if (started == 1) channel->ResumeListenThread();
}

void ML2SendControlFrame(const MemberArgs& args, MemberResult*) {
  PassThroughSend([&](MBLayer2& l2) {
    return l2.SendControlFrame(Low(args[0]), Low(args[1]), Low(args[2]), 0);
  });
}

void ML2SendE5(const MemberArgs&, MemberResult*) {
  PassThroughSend([](MBLayer2& l2) { return l2.SendE5(); });
}

void ML2SendHex(const MemberArgs& args, MemberResult*) {
  const std::vector<unsigned char> bytes = ReadHexBytes(LowBytes(args[0].text));
  PassThroughSend(
      [&](MBLayer2& l2) { return l2.SendHex(bytes.data(), static_cast<int>(bytes.size())); });
}

void ML2SendLongFrame(const MemberArgs& args, MemberResult*) {
  const std::vector<unsigned char> bytes = ReadHexBytes(LowBytes(args[3].text));
  PassThroughSend([&](MBLayer2& l2) {
    return l2.SendLongFrame(Low(args[0]), Low(args[1]), Low(args[2]), bytes.data(),
                            static_cast<int>(bytes.size()), 0);
  });
}

void ML2SendNothing(const MemberArgs&, MemberResult*) {
  PassThroughSend([](MBLayer2& l2) { return l2.SendNothing(); });
}

void ML2SendShortFrame(const MemberArgs& args, MemberResult*) {
  PassThroughSend([&](MBLayer2& l2) { return l2.SendShortFrame(Low(args[0]), Low(args[1])); });
}

}  // namespace

const std::vector<MemberBinding>& LayerMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"ML1IsReceiveActive", MemberKind::kGet, ML1IsReceiveActive},
      {"ML1IsTransmitActive", MemberKind::kGet, ML1IsTransmitActive},
      {"ML1SendBuffer", MemberKind::kGet, ML1SendBufferGet},
      {"ML1SendBuffer", MemberKind::kPut, ML1SendBufferPut},
      {"ML1SendBufferStr", MemberKind::kGet, ML1SendBufferStrGet},
      {"ML1SendBufferStr", MemberKind::kPut, ML1SendBufferStrPut},
      {"ML1SendByteNum", MemberKind::kGet, ML1SendByteNumGet},
      {"ML1SendByteNum", MemberKind::kPut, ML1SendByteNumPut},
      {"ML1ReceiveBuffer", MemberKind::kGet, ML1ReceiveBuffer},
      {"ML1DCDStatus", MemberKind::kGet, ML1DCDStatus},
      {"ML1DSRStatus", MemberKind::kGet, ML1DSRStatus},
      {"ML1RIStatus", MemberKind::kGet, ML1RIStatus},
      {"ML1CTSStatus", MemberKind::kGet, ML1CTSStatus},
      {"ML2Data", MemberKind::kGet, ML2Data},
      {"ML2DataLen", MemberKind::kGet, ML2DataLen},
      {"ML2FCBitHandling", MemberKind::kMethod, ML2FCBitHandling},
      {"ML2GetLastCField", MemberKind::kGet, ML2GetLastCField},
      {"ML2ReceivedSomething", MemberKind::kGet, ML2ReceivedSomething},
      {"ML2ReceiveTelegram", MemberKind::kGet, ML2ReceiveTelegram},
      {"ML2SendControlFrame", MemberKind::kMethod, ML2SendControlFrame},
      {"ML2SendE5", MemberKind::kMethod, ML2SendE5},
      {"ML2SendHex", MemberKind::kMethod, ML2SendHex},
      {"ML2SendLongFrame", MemberKind::kMethod, ML2SendLongFrame},
      {"ML2SendNothing", MemberKind::kMethod, ML2SendNothing},
      {"ML2SendShortFrame", MemberKind::kMethod, ML2SendShortFrame},
  };
  return bindings;
}

}  // namespace mbus
