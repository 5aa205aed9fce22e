// The script thread of a channel: it runs the executor's steps one after another and sleeps as
// each step asks, outside the job-queue lock, so that the interface can change the queue or
// break the script between steps.
#include <system_error>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

int MBChannelScriptThread(MBChannel* channel) {
  channel->RunScript();
  return 0;
}

void MBChannel::RunScript() {
  for (;;) {
    int32_t ms = 0;
    {
      MBusLockGuard lock(MBusLockJobQueue);
      ms = ExecuteScriptStep();
    }
    if (ms != 0 && !Sleep(ms)) break;
    const int32_t lineDelay = SCRLineDelay;
    if (lineDelay >= 1 && lineDelay <= 1000 && !Sleep(lineDelay)) break;
    if (ms == 0) break;
  }
  stepNumber = 0;
  scriptBreakFlag = 0;
}

int32_t MBChannel::StartScriptThread() {
  waitUntilMinute = -1;
  modemRetryCounter = 0;
  portOpenRetryCounter = 0;
  followUpCounter = 0;
  waitCounter = 0;
  scriptBreakFlag = 0;
  currentJob = nullptr;
  executePending_ = false;
  passThroughDelayDone_ = false;
  {
    MBusLockGuard lock(MBusLockResultList);
    ClearResultList(0);
  }
  // The last script has ended (its step number is 0); its thread takes no lock any more.
  if (scriptThread.joinable()) scriptThread.join();
  if (channelIndex >= 0 && channelIndex < kMBusChannelCount && listenStopFlag == 0) {
    try {
      scriptThread = std::thread(MBChannelScriptThread, this);
    } catch (const std::system_error&) {
      stepNumber = 0;
    }
  } else {
    stepNumber = 0;
  }
  return stepNumber != 0 ? 1 : 0;
}

}  // namespace mbus
