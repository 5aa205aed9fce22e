// The listen thread of a channel: it collects the answer of a command from the link layer,
// decodes and logs it, repeats the request while it times out and tries remain, and stores the
// job result when the command is over. Between commands it waits on the channel's condition
// variable.
#include <algorithm>

#include "mbuscontrol/engine/channel_handlers.h"
#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

// Entry point of the listen thread; returns 0 once ListenLoop ends on the stop flag.
int MBChannelListenThread(MBChannel* channel) {
  channel->ListenLoop();
  return 0;
}

namespace {

// Sends the repeat of `command` by its listen state on the layer (caller holds MBusLockLayer).
void SendRepeat(MBLayer2& layer2, const MBListenCommand& command,
                std::atomic<int32_t>& receivedSomething) {
  const auto address = static_cast<unsigned char>(command.repeatAddress);
  // States 1, 2 and 4 resend a short frame with C 0x5A, 0x5B or 0x40, state 3 a long frame, state
  // 5 raw bytes; every other state, 6 included, only listens again.
  switch (command.listenState) {
    case 1:
    case 2:
    case 4: {
      MBusLockGuard lock(MBusLockSendShortFrame);
      receivedSomething = 0;
      const unsigned char c = command.listenState == 1   ? 0x5A
                              : command.listenState == 2 ? 0x5B
                                                         : 0x40;
      layer2.SendShortFrame(c, address);
      break;
    }
    case 3: {
      MBusLockGuard lock(MBusLockSendLongFrame);
      receivedSomething = 0;
      // sendBuffer holds CI first and the data after it. The length is limited to the bytes
      // present: sendLength 10 with a 4-byte buffer sends 3 data bytes, and an empty buffer sends
      // none.
      const unsigned char ci = command.sendBuffer.empty() ? 0 : command.sendBuffer[0];
      const int n =
          std::min<int>(command.sendLength, static_cast<int>(command.sendBuffer.size()) - 1);
      layer2.layer1.logMaskStart = command.logMaskStart;
      layer2.layer1.logMaskCount = command.logMaskCount;
      layer2.SendLongFrame(0x53, address, ci, command.sendBuffer.data() + 1, std::max(n, 0), 0);
      break;
    }
    case 5: {
      MBusLockGuard lock(MBusLockSendHex);
      receivedSomething = 0;
      // Raw repeats send the buffer from its first byte, limited to its size.
      const int n = std::min<int>(command.sendLength, static_cast<int>(command.sendBuffer.size()));
      layer2.SendHex(command.sendBuffer.data(), n);
      break;
    }
    default: {
      MBusLockGuard lock(MBusLockSendNothing);
      receivedSomething = 0;
      layer2.SendNothing();
    }
  }
}

}  // namespace

// `handled` counts the resumes this thread has taken up; the loop starts only after the first
// ResumeListenThread or a stop.
void MBChannel::ListenLoop() {
  uint64_t handled = 0;
  {
    std::unique_lock<std::mutex> lock(threadMutex_);
    threadCv_.wait(lock, [&] { return resumes_ != handled || listenStopFlag != 0; });
    handled = resumes_;
  }
  std::vector<unsigned char> bytes;
  while (!listenStopFlag) {
    // Sleep returns false once the stop flag is set, which ends the loop without another receive.
    if (!Sleep(1)) break;
    // The command is copied under commandMutex_, so a new command set meanwhile does not change
    // this pass.
    const MBListenCommand command = ListenCommand();
    const int32_t state = command.listenState;
    int code = kReceivePending;
    unsigned char C = 0, A = 0, CI = 0;
    int something = receivedSomething;
    bool ordinary = false;
    int32_t retries = 0;
    {
      MBusLockGuard layerLock(MBusLockLayer);
      if (!layer) continue;
      MBLayer2& layer2 = layer->layer2;
      {
        MBusLockGuard lock(MBusLockReceive);
        unsigned char* data = nullptr;
        int len = 0;
        code = layer2.ReceiveTelegram(&C, &A, &CI, &data, &len, &something);
        bytes.clear();
        if (code != kReceivePending && data && len > 0) {
          // At most kMBChannelReceiveMax bytes are kept; receiveBuffer has one more byte than
          // that, so the copies below fit.
          bytes.assign(data, data + std::min(len, kMBChannelReceiveMax));
        }
      }
      answerC = C;
      answerA = A;
      answerCI = CI;
      // Any error flag other than bit 0 counts as having received something: errorFlags 1 does
      // not, 2 does.
      if (code != kReceivePending && something == 0 && (layer2.layer1.errorFlags & ~1) != 0) {
        something = 1;
      }
      receivedSomething = something;
      // No result yet: sleep and poll again.
      if (code == kReceivePending) continue;
      const int32_t modem = layer->modemStatus;
      // Only ordinary answers are decoded, logged and finished here; the listed modem statuses,
      // states and the YMODEM and text modes are left to their state handlers.
      ordinary = (modem == 0 || modem == 4) && state != 104 && !(state >= 400 && state <= 402) &&
                 !layer2.layer1.ymodemMode && !layer2.layer1.textMode;
      retries = currentSettings.COMRetries;
      if (!ordinary && !layer2.layer1.ymodemMode && !layer2.layer1.textMode) {
        // The modem and stored-telegram sequences read the answer from the receive buffer; the
        // file and text downloads collect their bytes themselves.
        MBusLockGuard lock(MBusLockTelegram);
        receiveLength = static_cast<int32_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), receiveBuffer.begin());
      }
      if (code != kReceiveNothing && ordinary) {
        lastReceiveCode = code;
        {
          MBusLockGuard lock(MBusLockTelegram);
          receiveLength = static_cast<int32_t>(bytes.size());
          std::copy(bytes.begin(), bytes.end(), receiveBuffer.begin());
          telegram = std::make_unique<MBTelegram>();
          telegram->InterpretAnswer(code, C, A, CI, receiveBuffer.data(), receiveLength);
          longFrameType = telegram->status;
        }
        MBusLockGuard lock(MBusLockLog);
        if (layer2.slaveListReady) {
          layer2.slaveListReady = 0;
          static const unsigned char kSlaveListText[] = "slaveList";
          // 9 is the length of "slaveList"; the log gets that text instead of the answer bytes.
          CompleteLogEntry(nullptr, 0, kSlaveListText, 9, code, C, A, CI, 0, 1);
        } else {
          CompleteLogEntry(nullptr, 0, bytes.data(), static_cast<int32_t>(bytes.size()), code, C, A,
                           CI, longFrameType, something);
        }
      }
    }
    // A repeat needs a command, a timeout, no break request and tries left. After FinishCommand
    // has set tryCounter to 1, COMRetries 3 allows repeats at counts 1 and 2, so the request goes
    // out three times in all.
    const bool repeat =
        state != 0 && code == kReceiveNothing && listenBreakFlag == 0 && tryCounter < retries;
    if (!repeat && ordinary) {
      FinishCommand(code, handled, command.generation);
      continue;
    }
    ++tryCounter;
    // States 1 to 6 resend through SendRepeat and go back to listening instead of finishing.
    if (state >= 1 && state <= 6) {
      MBusLockGuard layerLock(MBusLockLayer);
      if (layer) SendRepeat(layer->layer2, command, receivedSomething);
      continue;
    }
    const auto& handlers = MBChannelHandlers().listenStates;
    const auto handler = handlers.find(state);
    if (handler != handlers.end()) {
      // A handler returns kListenGoOn to keep the command running; any other value becomes the job
      // result.
      const int32_t r = handler->second(*this, code);
      if (r != kListenGoOn) FinishCommand(r, handled, command.generation);
    } else {
      // A state that is registered but has no handler ends with kReceiveNothing, an unregistered
      // one with kReceivePending.
      FinishCommand(IsRegisteredListenState(state) ? kReceiveNothing : kReceivePending, handled,
                    command.generation);
    }
  }
}

// If a resume came in while the command ran, the result is dropped and the new command is taken up
// at once. Otherwise the command is cleared unless a newer one has been set, the result is stored,
// and the thread waits for the next resume or a stop.
void MBChannel::FinishCommand(int32_t result, uint64_t& handled, uint64_t generation) {
  tryCounter = 1;
  listenBreakFlag = 0;
  std::unique_lock<std::mutex> lock(threadMutex_);
  if (resumes_ != handled) {
    // A new command was given while this one ran: it goes on with the new one.
    handled = resumes_;
    return;
  }
  {
    // A command set but not yet resumed is the next one's: it stays.
    std::lock_guard<std::mutex> commandLock(commandMutex_);
    if (command_.generation == generation) {
      command_ = MBListenCommand{};
      command_.generation = generation;
    }
  }
  // jobResult is written under threadMutex_, the same lock ResumeListenThread holds when it sets
  // 255, so the two writes cannot interleave.
  jobResult = result;
  threadCv_.wait(lock, [&] { return resumes_ != handled || listenStopFlag != 0; });
  handled = resumes_;
}

}  // namespace mbus
