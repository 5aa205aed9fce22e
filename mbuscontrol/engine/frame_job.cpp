// The common frame procedure of the executor: build the frame of a job, log the command, hand
// the repeat data to the listen thread, send, and wake the listen thread when the send started.
#include <ctime>

#include "mbuscontrol/engine/job_frames.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

int32_t MBChannel::FrameJob(const MBChannelJob& job) {
  if (!HasListenThread()) return 100;
  const int32_t code = job.code;
  const bool passThroughForm = code >= 103 && code <= 120;
  if (passThroughForm && !passThroughDelayDone_) {
    // The central unit needs a pause before a pass-through frame; the script thread sleeps it
    // outside the job-queue lock and the next step sends.
    passThroughDelayDone_ = true;
    executePending_ = true;
    return 300;
  }
  passThroughDelayDone_ = false;
  const int32_t plain = passThroughForm ? code - 100 : code;
  const int32_t a = job.parameter;
  const std::string head = std::to_string(code) + "|";

  MBSendKind kind = MBSendKind::kShort;
  unsigned char C = 0x40;
  MBListenCommand command;
  command.repeatAddress = a;
  std::string text;
  int selectFlag = 0;
  switch (plain) {
    case 3:
    case 9005:
      command.listenState = 4;
      text = "3|" + std::to_string(a) + "||";
      break;
    case 4:
      C = 0x5A;
      command.listenState = 1;
      text = "4|" + std::to_string(a) + "||";
      break;
    case 5:
    case 9000:
      C = 0x5B;
      command.listenState = 2;
      text = "5|" + std::to_string(a) + "||";
      break;
    case 20:
    case 9001:
      command.listenState = 4;
      command.repeatAddress = 253;
      text = "20|||";
      break;
    case 6:
      kind = MBSendKind::kNothing;
      command.listenState = 6;
      command.repeatAddress = 0;
      text = "6|||";
      break;
    case 7:
      if (job.data.empty()) return 100;
      kind = MBSendKind::kLong;
      command.listenState = 3;
      command.sendBuffer.assign(job.data.begin(), job.data.end());
      text = "7|" + std::to_string(a) + "||" + DataBytesText(job.data, job.parameter2 != 0);
      break;
    case 13:
      kind = MBSendKind::kHex;
      command.listenState = 5;
      command.sendBuffer.assign(job.data.begin(), job.data.end());
      text = "13|||" + DataBytesText(job.data, job.parameter2 != 0);
      break;
    case 8:
    case 9006:
    case 9008:
    case 9:
    case 9007: {
      const bool byCustomer = plain == 9 || plain == 9007;
      const MBJobFrame f = byCustomer ? CustomerSelectionFrame(job.data, a, "9||")
                                      : SelectionFrame(job.data, a, "8||");
      kind = MBSendKind::kLong;
      selectFlag = 1;
      command.listenState = 3;
      command.repeatAddress = 253;
      command.sendBuffer.push_back(static_cast<unsigned char>(a));
      command.sendBuffer.insert(command.sendBuffer.end(), f.data.begin(), f.data.end());
      text = f.logText;
      break;
    }
    case 28: {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      const std::vector<unsigned char> data = ClockData(local);
      kind = MBSendKind::kLong;
      command.listenState = 3;
      command.sendBuffer.push_back(0x51);
      command.sendBuffer.insert(command.sendBuffer.end(), data.begin(), data.end());
      text = "28|" + std::to_string(a) + "||";
      break;
    }
    case 323:
    case 324: {
      const std::vector<unsigned char> data = AccessCodeData(plain, job.data);
      kind = MBSendKind::kLong;
      command.listenState = 3;
      command.sendBuffer.push_back(0x51);
      command.sendBuffer.insert(command.sendBuffer.end(), data.begin(), data.end());
      command.logMaskStart = kAccessCodeMaskStart;
      command.logMaskCount = kAccessCodeMaskCount;
      text = head + std::to_string(a) + "||" + MaskedDigits(job.data);
      break;
    }
    default:
      return 100;
  }
  if (kind == MBSendKind::kLong) {
    // The CI leads the send buffer; the frame's data follow it.
    command.sendLength = static_cast<int32_t>(command.sendBuffer.size()) - 1;
  } else if (kind == MBSendKind::kHex) {
    command.sendLength = static_cast<int32_t>(command.sendBuffer.size());
  }
  // Pass-through forms log their own code in place of the plain one.
  if (passThroughForm) text = std::to_string(code) + text.substr(text.find('|'));

  StartCommand(text, std::move(command), kind, C, selectFlag, passThroughForm ? 1 : 0);
  return 100;
}

int32_t MBChannel::StartCommand(const std::string& text, MBListenCommand command, MBSendKind kind,
                                unsigned char C, int32_t selectFlag, int32_t passThrough,
                                int32_t logResult) {
  LogCommand(text, logResult);
  const MBListenCommand sent = command;
  SetListenCommand(std::move(command));
  lastReceiveCode = 4;
  receivedSomething = 0;
  int ok = 0;
  {
    MBusLockGuard lock(MBusLockLayer);
    // While layer 1 still transmits the last frame it would refuse this one anyway; building
    // the new frame would overwrite the bytes its transmit thread is writing.
    if (layer && !layer->layer2.layer1.transmitActive) {
      MBLayer2& layer2 = layer->layer2;
      if (passThrough >= 0) layer2.layer1.passThrough = passThrough;
      switch (kind) {
        case MBSendKind::kShort:
          ok = layer2.SendShortFrame(C, static_cast<unsigned char>(sent.repeatAddress));
          break;
        case MBSendKind::kLong: {
          // A send buffer without CI gives the send length -1, which layer 2 refuses.
          const bool hasData = sent.sendBuffer.size() > 1;
          layer2.layer1.logMaskStart = sent.logMaskStart;
          layer2.layer1.logMaskCount = sent.logMaskCount;
          ok = layer2.SendLongFrame(0x53, static_cast<unsigned char>(sent.repeatAddress),
                                    sent.sendBuffer.empty() ? 0 : sent.sendBuffer[0],
                                    hasData ? sent.sendBuffer.data() + 1 : nullptr, sent.sendLength,
                                    selectFlag);
          break;
        }
        case MBSendKind::kHex:
          layer2.layer1.logMaskStart = sent.logMaskStart;
          layer2.layer1.logMaskCount = sent.logMaskCount;
          ok = layer2.SendHex(sent.sendBuffer.data(), sent.sendLength);
          break;
        case MBSendKind::kNothing:
          ok = layer2.SendNothing();
          break;
      }
    }
  }
  if (ok) ResumeListenThread();
  return ok ? 1 : 0;
}

}  // namespace mbus
