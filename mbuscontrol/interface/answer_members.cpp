// The answer members that need no listen thread: the interpret members, which feed a telegram
// given as text through the receive classification and decoding of an answer from the bus,
// APPReceiveTest and the raw-data and error members, which hand back the result, and APPExit.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/interface/channel_access.h"
#include "mbuscontrol/interface/cooked_text.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

constexpr int32_t kReceiveBusy = 255;
constexpr std::size_t kInterpretTextMax = 65536;

// A telegram longer than layer 1 holds is refused: receive code 4 and no decoded answer, so
// no getter reads the previous telegram as if it were this one.
void RefuseTelegram(MBChannel* channel) {
  channel->lastReceiveCode = kReceiveNothing;
  channel->jobResult = kReceiveNothing;
  channel->receivedSomething = 0;
  std::lock_guard<std::recursive_mutex> lock(MBusLockTelegram);
  channel->receiveLength = 0;
  channel->telegram.reset();
}

// Classifies the bytes of a whole frame given as text as if layer 1 had received them, and
// decodes the answer at once; the listen thread is not involved.
void InterpretTelegram(const MemberArgs& args, bool hex) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr || !args[0].present || !channel->HasListenThread()) return;
  std::string converted;
  const std::string_view text = LowBytesView(args[0].text, kInterpretTextMax, &converted);
  if (text.size() < 2) return;
  // The bytes and the answer go through buffers this thread keeps from call to call.
  thread_local std::vector<unsigned char> bytes;
  if (hex) {
    ReadHexBytesInto(text, &bytes);
  } else {
    bytes = ReadDecBytes(text);
  }
  if (bytes.size() > static_cast<std::size_t>(kMBL1BufferSize)) {
    RefuseTelegram(channel);
    return;
  }
  unsigned char c = 0;
  unsigned char a = 0;
  unsigned char ci = 0;
  int code = kReceiveNothing;
  thread_local std::vector<unsigned char> answer;
  answer.clear();
  {
    std::lock_guard<std::recursive_mutex> layer_lock(MBusLockLayer);
    if (channel->layer == nullptr) return;
    std::lock_guard<std::recursive_mutex> receive_lock(MBusLockReceive);
    MBLayer1& layer1 = channel->layer->layer2.layer1;
    layer1.transmitActive = 0;
    layer1.receiveActive = 0;
    if (!bytes.empty()) std::memcpy(layer1.receiveBuffer, bytes.data(), bytes.size());
    layer1.receivedCount = static_cast<int32_t>(bytes.size());
    unsigned char* data = nullptr;
    int length = 0;
    int received_something = channel->receivedSomething;
    code = channel->layer->layer2.ReceiveTelegram(&c, &a, &ci, &data, &length, &received_something);
    channel->receivedSomething = received_something;
    length = std::clamp(length, 0, kMBChannelReceiveMax);
    if (data != nullptr) answer.assign(data, data + length);
  }
  channel->lastReceiveCode = code;
  channel->answerC = c;
  channel->answerA = a;
  channel->answerCI = ci;
  channel->jobResult = code;
  std::lock_guard<std::recursive_mutex> lock(MBusLockTelegram);
  channel->receiveLength = static_cast<int32_t>(answer.size());
  std::copy(answer.begin(), answer.end(), channel->receiveBuffer.begin());
  if (channel->telegram == nullptr) {
    channel->telegram = std::make_unique<MBTelegram>();
  } else {
    channel->telegram->Reset();  // as new, its buffers reused
  }
  channel->telegram->InterpretAnswer(code, c, a, ci, channel->receiveBuffer.data(),
                                     channel->receiveLength);
}

void APPInterpretTelegramHex(const MemberArgs& args, MemberResult*) {
  InterpretTelegram(args, true);
}

void APPInterpretTelegramDec(const MemberArgs& args, MemberResult*) {
  InterpretTelegram(args, false);
}

void APPReceiveTest(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  result->number = channel->jobResult;
  if (result->number != kReceiveBusy) {
    WithLayer([](MBLayer7& layer) { layer.layer2.layer1.passThrough = 0; });
  }
}

// The last answer as raw values: receive code, long-frame type, received-something flag, C, A
// and CI, then the received bytes; empty while a command runs.
void RetrieveRawData(MemberResult* result, bool decimal) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr || channel->lastReceiveCode == kReceiveBusy) return;
  std::string text = LinkFieldsText(ChannelLinkFields(*channel), decimal);
  std::lock_guard<std::recursive_mutex> lock(MBusLockTelegram);
  text += ByteDigits(channel->receiveBuffer.data(),
                     static_cast<std::size_t>(std::max(channel->receiveLength, 0)), decimal);
  result->text = std::move(text);
}

void APPRetrieveRawDataDec(const MemberArgs&, MemberResult* result) {
  RetrieveRawData(result, true);
}

void APPRetrieveRawDataHex(const MemberArgs&, MemberResult* result) {
  RetrieveRawData(result, false);
}

// The layer-1 error flags of the channel's layer object; 256 without one.
void APPReceiveError(const MemberArgs&, MemberResult* result) {
  result->number = 256;
  WithLayer([&](MBLayer7& layer) { result->number = layer.layer2.layer1.errorFlags; });
}

void APPRetry(const MemberArgs&, MemberResult* result) {
  if (MBChannel* channel = CurrentChannel()) result->number = channel->tryCounter;
}

// Asks the listen side to give up the running command; nothing while none runs.
void APPBreak(const MemberArgs&, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel != nullptr && channel->jobResult == kReceiveBusy) channel->listenBreakFlag = 1;
}

void APPExit(const MemberArgs&, MemberResult*) { ScheduleExit(); }

}  // namespace

const std::vector<MemberBinding>& AnswerMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"APPInterpretTelegramHex", MemberKind::kMethod, APPInterpretTelegramHex},
      {"APPInterpretTelegramDec", MemberKind::kMethod, APPInterpretTelegramDec},
      {"APPReceiveTest", MemberKind::kGet, APPReceiveTest},
      {"APPRetrieveRawDataDec", MemberKind::kGet, APPRetrieveRawDataDec},
      {"APPRetrieveRawDataHex", MemberKind::kGet, APPRetrieveRawDataHex},
      {"APPReceiveError", MemberKind::kGet, APPReceiveError},
      {"ML1ReceiveError", MemberKind::kGet, APPReceiveError},
      {"APPRetry", MemberKind::kGet, APPRetry},
      {"APPBreak", MemberKind::kMethod, APPBreak},
      {"APPExit", MemberKind::kMethod, APPExit},
  };
  return bindings;
}

}  // namespace mbus
