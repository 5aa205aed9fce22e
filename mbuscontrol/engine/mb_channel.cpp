// The channel object: construction, destruction, the port, the hand-over to the listen thread.
#include "mbuscontrol/engine/mb_channel.h"

#include <chrono>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/deadline.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/port_description.h"

namespace mbus {

// The saved settings start zeroed apart from COMPort, which is -1; receiveBuffer gets one byte
// more than kMBChannelReceiveMax.
MBChannel::MBChannel(int32_t index)
    : channelIndex(index), currentSettings(DefaultPortSettings()), savedSettings{} {
  savedSettings.COMPort = -1;
  receiveBuffer.resize(kMBChannelReceiveMax + 1);
  {
    MBusLockGuard lock(MBusLockLayer);
    RenewLayer();
  }
  // Only indexes 0 to kMBusChannelCount - 1 get a listen thread; other channels never run
  // ListenLoop.
  if (index >= 0 && index < kMBusChannelCount) {
    listenThread = std::thread(MBChannelListenThread, this);
  }
}

// The stop flag is set under threadMutex_ so every wait in ListenLoop, FinishCommand and Sleep
// sees it. Both threads are joined before the layer and the telegram they use are freed.
MBChannel::~MBChannel() {
  {
    std::lock_guard<std::mutex> lock(threadMutex_);
    listenStopFlag = 1;
  }
  threadCv_.notify_all();
  // The script thread steps under MBusLockJobQueue and the layer lock; neither is held here.
  if (scriptThread.joinable()) scriptThread.join();
  if (listenThread.joinable()) listenThread.join();
  {
    MBusLockGuard lock(MBusLockResultList);
    ClearResultList(0);
  }
  {
    MBusLockGuard lock(MBusLockJobQueue);
    ClearJobQueue();
  }
  {
    MBusLockGuard lock(MBusLockLog);
    ClearLog();
  }
  {
    MBusLockGuard lock(MBusLockLayer);
    layer.reset();
  }
  MBusLockGuard lock(MBusLockTelegram);
  telegram.reset();
}

void MBChannel::RenewLayer() {
  layer.reset();
  layer = std::make_unique<MBLayer7>();
  // The FCB state belongs to the channel, so each new layer points at the same entries and the FCB
  // bits survive reopening the port.
  layer->layer2.fcbState = &fcb;
  layer->additionalTelegramTimeout = TELAdditionalTelegramTimeout;
  layer->additionalTimeoutByte = TELAdditionalTimeoutByte;
  layer->connectTimeout = TELConnectTimeout;
  layer->toneOrPulseDial = TELToneOrPulseDial;
  layer->modemMode = TELMode;
}

// Returns 1 without settings, 2 if no layer was made, otherwise layer 1's openState; a fresh layer
// is made even if CInit then fails.
int32_t MBChannel::OpenPort(std::string* text, const MBPortSettings* settings, int32_t mode) {
  if (!settings) return 1;
  const MBPortSettings s = *settings;
  if (text) *text = PortDescriptionText(s, mode);
  MBusLockGuard lock(MBusLockLayer);
  RenewLayer();
  if (!layer) return 2;
  MBLayer1& l1 = layer->layer2.layer1;
  if (l1.CInit(s.COMPort, s.COMBaudrate, s.COMDatabits, s.COMStopbits, s.COMParity, s.COMRTSOption,
               s.COMDTROption, s.COMHighSpeed, mode)) {
    // A dead time above 1000 selects an echo option instead: 1001 gives echoOption 1, for example
    // 1002 gives 2, and both use 11 as the dead time.
    const int32_t dt = s.COMDeadtime > 1000 ? 11 : s.COMDeadtime;
    l1.MInit(s.COMTimeout, s.COMTimeoutOffset, s.COMTimeoutByte, dt, s.COMTimeoutParam,
             s.COMFIFOOn);
    if (s.COMDeadtime > 1000) l1.echoOption = s.COMDeadtime == 1001 ? 1 : 2;
  }
  return l1.openState;
}

void MBChannel::SetListenCommand(MBListenCommand command) {
  std::lock_guard<std::mutex> lock(commandMutex_);
  command_ = std::move(command);
  // Each new command gets a new generation, so FinishCommand clears only the command it finished.
  command_.generation = ++commandGeneration_;
}

void MBChannel::ContinueListenCommand(MBListenCommand command) {
  std::lock_guard<std::mutex> lock(commandMutex_);
  // The generation is kept, so this command counts as the one already running.
  command.generation = command_.generation;
  command_ = std::move(command);
}

MBListenCommand MBChannel::ListenCommand() {
  std::lock_guard<std::mutex> lock(commandMutex_);
  return command_;
}

void MBChannel::ResumeListenThread() {
  {
    std::lock_guard<std::mutex> lock(threadMutex_);
    // The result and the wake-up change together, so the listen thread cannot store the
    // result of an earlier command over this one's 255 or miss the wake-up.
    jobResult = 255;
    ++resumes_;
  }
  threadCv_.notify_all();
}

// Returns true when the time ran out and false as soon as the stop flag is set.
bool MBChannel::Sleep(int ms) {
  std::unique_lock<std::mutex> lock(threadMutex_);
  return !threadCv_.wait_for(lock, std::chrono::milliseconds(ms),
                             [this] { return listenStopFlag != 0; });
}

// Accepts any two characters from '0' to 'f' in character order and returns 1; digits and A to E
// (either case) map to their values, and every other accepted character maps to 15, so "4b" gives
// 0x4B. On refusal *out stays 0 and 0 is returned.
int32_t MBChannel::HexAscToByte(const char* text, unsigned char* out) {
  *out = 0;
  const auto in = [](char c) { return c >= '0' && c <= 'f'; };
  if (!in(text[0]) || !in(text[1])) return 0;
  const auto nibble = [](char c) -> unsigned char {
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
    switch (c) {
      case 'A':
      case 'a':
        return 10;
      case 'B':
      case 'b':
        return 11;
      case 'C':
      case 'c':
        return 12;
      case 'D':
      case 'd':
        return 13;
      case 'E':
      case 'e':
        return 14;
      default:
        return 15;
    }
  };
  *out = static_cast<unsigned char>(nibble(text[0]) << 4 | nibble(text[1]));
  return 1;
}

int32_t MBChannel::TickDeadlineReached(uint32_t deadline) {
  return mbus::TickDeadlineReached(MBTickCount(), deadline) ? 1 : 0;
}

}  // namespace mbus
