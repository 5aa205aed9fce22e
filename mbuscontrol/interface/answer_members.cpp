// The answer members that need no listen thread: the interpret members, which feed a telegram
// given as text through the receive classification and decoding of an answer from the bus,
// APPReceiveTest, which hands back the result, and APPExit.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

constexpr int32_t kReceiveBusy = 255;
constexpr std::size_t kInterpretTextMax = 65536;

// A telegram longer than layer 1 holds is refused: receive code 4 and no decoded answer, so
// no getter reads the previous telegram as if it were this one.
void RefuseTelegram(ControlChannel* channel) {
  channel->lastReceiveCode = kReceiveNothing;
  channel->jobResult = kReceiveNothing;
  channel->receivedSomething = 0;
  channel->receiveBuffer.clear();
  std::lock_guard<std::recursive_mutex> lock(MBusLockTelegram);
  channel->decodedAnswer.reset();
}

void InterpretTelegram(const MemberArgs& args, bool hex) {
  ControlChannel* channel = CurrentChannel();
  if (channel == nullptr || !args[0].present) return;
  const std::string text = LowBytes(args[0].text, kInterpretTextMax);
  if (text.size() < 2) return;
  const std::vector<unsigned char> bytes = hex ? ReadHexBytes(text) : ReadDecBytes(text);
  if (bytes.size() > static_cast<std::size_t>(kMBL1BufferSize)) {
    RefuseTelegram(channel);
    return;
  }
  unsigned char c = 0;
  unsigned char a = 0;
  unsigned char ci = 0;
  int length = 0;
  int code = kReceiveNothing;
  {
    std::lock_guard<std::recursive_mutex> layer_lock(MBusLockLayer);
    std::lock_guard<std::recursive_mutex> receive_lock(MBusLockReceive);
    MBLayer1& layer1 = channel->layer->layer2.layer1;
    layer1.transmitActive = 0;
    layer1.receiveActive = 0;
    if (!bytes.empty()) std::memcpy(layer1.receiveBuffer, bytes.data(), bytes.size());
    layer1.receivedCount = static_cast<int32_t>(bytes.size());
    unsigned char* data = nullptr;
    int received_something = channel->receivedSomething;
    code = channel->layer->layer2.ReceiveTelegram(&c, &a, &ci, &data, &length, &received_something);
    channel->receivedSomething = received_something;
    length = std::clamp(length, 0, kChannelReceiveBufferMax);
    channel->receiveBuffer.assign(data, data + (data != nullptr ? length : 0));
  }
  channel->lastReceiveCode = code;
  channel->answerC = c;
  channel->answerA = a;
  channel->answerCI = ci;
  channel->jobResult = code;
  std::lock_guard<std::recursive_mutex> lock(MBusLockTelegram);
  channel->decodedAnswer = std::make_unique<MBTelegram>();
  channel->decodedAnswer->InterpretAnswer(code, c, a, ci, channel->receiveBuffer.data(),
                                          static_cast<int>(channel->receiveBuffer.size()));
}

void APPInterpretTelegramHex(const MemberArgs& args, MemberResult*) {
  InterpretTelegram(args, true);
}

void APPInterpretTelegramDec(const MemberArgs& args, MemberResult*) {
  InterpretTelegram(args, false);
}

void APPReceiveTest(const MemberArgs&, MemberResult* result) {
  ControlChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  result->number = channel->jobResult;
  if (result->number != kReceiveBusy) {
    std::lock_guard<std::recursive_mutex> lock(MBusLockLayer);
    channel->layer->layer2.layer1.passThrough = 0;
  }
}

void APPExit(const MemberArgs&, MemberResult*) { ScheduleExit(); }

}  // namespace

const std::vector<MemberBinding>& AnswerMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"APPInterpretTelegramHex", MemberKind::kMethod, APPInterpretTelegramHex},
      {"APPInterpretTelegramDec", MemberKind::kMethod, APPInterpretTelegramDec},
      {"APPReceiveTest", MemberKind::kGet, APPReceiveTest},
      {"APPExit", MemberKind::kMethod, APPExit},
  };
  return bindings;
}

}  // namespace mbus
