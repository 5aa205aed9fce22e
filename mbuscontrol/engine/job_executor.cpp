// The job executor: one step of a channel's script. A step waits where a job asks for waiting,
// checks that the previous command is finished, picks the next job and executes it; frame jobs
// hand their answer to the listen thread and never wait for it here.
#include <ctime>

#include "mbuscontrol/engine/channel_handlers.h"
#include "mbuscontrol/engine/job_frames.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

namespace {

// Minute of the day of the local time.
int MinuteOfDay() {
  // For example, 13:45 local time gives 825.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 60 + local.tm_min;
}

// Codes listed here go to FrameJob before any other dispatch, so a handler registered for one of
// them is never called.
bool IsFrameJob(int32_t code) {
  switch (code) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 13:
    case 20:
    case 28:
    case 103:
    case 104:
    case 105:
    case 107:
    case 108:
    case 109:
    case 113:
    case 120:
    case 323:
    case 324:
    case 9000:
    case 9001:
    case 9005:
    case 9006:
    case 9007:
    case 9008:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Result while the previous command still runs. A script break requested meanwhile is passed on
// through listenBreakFlag.
int32_t MBChannel::Busy() {
  if (scriptBreakFlag) listenBreakFlag = 1;
  return 100;
}

// The result list is cleared only when publishing, with the layer lock taken before the
// result-list lock. The job queue is always emptied, and the 0 returned is the result that ends
// the stepping.
int32_t MBChannel::EndScript(bool publish) {
  if (publish) {
    MBusLockGuard layerLock(MBusLockLayer);
    MBusLockGuard lock(MBusLockResultList);
    ClearResultList(1);
  }
  ClearJobQueue();
  return 0;
}

// The text is shortened before the log lock is taken, so the lock covers only the insertion.
void MBChannel::LogCommand(const std::string& text, int32_t result) {
  const std::string limited = LimitedCommandText(text);
  MBusLockGuard lock(MBusLockLog);
  AddLogEntry(limited.c_str(), static_cast<int32_t>(limited.size()), nullptr, 0, result, 0, 0, 0, 0,
              0);
}

int32_t MBChannel::ExecuteScriptStep() {
  // FrameJob sets this with result 300 for the pass-through pause. The next step re-executes the
  // same job, which then sends, unless a break came in between.
  if (executePending_) {
    executePending_ = false;
    if (scriptBreakFlag) {
      passThroughDelayDone_ = false;
      return EndScript(true);
    }
    return ExecuteCurrentJob();
  }
  // Each step here returns 95 and uses up one count. Wait job 14 with parameter 10 gives ten such
  // steps after its own 95.
  if (waitCounter >= 1) {
    if (scriptBreakFlag) {
      waitCounter = 0;
      return EndScript(false);
    }
    --waitCounter;
    return 95;
  }
  if (waitUntilMinute >= 0) {
    if (scriptBreakFlag) {
      waitUntilMinute = -1;
      return EndScript(false);
    }
    // Returns 100 on every step until the local minute equals the target exactly.
    if (MinuteOfDay() != waitUntilMinute) return 100;
    waitUntilMinute = -1;
  }
  // No current job means the first step of the script, taken from stepNumber.
  if (!currentJob) {
    int32_t modem = 0;
    {
      MBusLockGuard lock(MBusLockLayer);
      if (layer) modem = layer->modemStatus;
    }
    // Waits while the last result is still 255 or the modem is in a state other than 0 or 4.
    if (jobResult == 255 || (modem != 0 && modem != 4)) return Busy();
    if (scriptBreakFlag) return EndScript(false);
    const int32_t step = stepNumber;
    if (step < 1 || step > static_cast<int32_t>(jobQueue.size())) return EndScript(false);
    currentJob = jobQueue[static_cast<size_t>(step - 1)].get();
    return ExecuteCurrentJob();
  }
  const int32_t c = currentJob->code;
  const auto& checks = MBChannelHandlers().jobChecks;
  const auto check = checks.find(c);
  // Codes 0, 2, 14, 15 and 16 finish within their own step and need no completion check. Any other
  // code either has a registered check or waits for jobResult to leave 255.
  if (c == 0 || c == 2 || c == 14 || c == 15 || c == 16) {
    if (scriptBreakFlag) return EndScript(false);
  } else if (check != checks.end()) {
    const int32_t r = check->second(*this);
    // A check returning anything but kJobCheckAdvance makes that value this step's result, and the
    // job is not left.
    if (r != kJobCheckAdvance) return r;
  } else {
    if (jobResult == 255) return Busy();
    {
      MBusLockGuard lock(MBusLockLayer);
      if (layer) layer->layer2.layer1.passThrough = 0;
    }
    if (scriptBreakFlag) return EndScript(true);
  }
  // While a port-open or modem retry is pending, stepNumber stays put and the same job runs again.
  if (portOpenRetryCounter == 0 && modemRetryCounter == 0) {
    ++stepNumber;
    if (c < 9000) {
      {
        MBusLockGuard lock(MBusLockTelegram);
        if (telegram) {
          // After a code ending in 05 whose telegram reports more records, the step is taken back
          // so the same job repeats, at most SCRAutoREQUD2on1F times in a row. moreRecords is
          // cleared every time.
          if (c % 100 == 5 && followUpCounter < SCRAutoREQUD2on1F && telegram->moreRecords) {
            ++followUpCounter;
            if (stepNumber > 1) --stepNumber;
          } else {
            followUpCounter = 0;
          }
          telegram->moreRecords = 0;
        } else {
          followUpCounter = 0;
        }
      }
      const int32_t step = stepNumber;
      // Stepping past the last job ends the script without publishing.
      if (step == 0 || step > static_cast<int32_t>(jobQueue.size())) return EndScript(false);
      currentJob = jobQueue[static_cast<size_t>(step - 1)].get();
    } else if (c == 9001) {
      return EndScript(true);
    } else if (c == 9000 || (c >= 9005 && c <= 9008)) {
      return SearchAdvance(c);
    } else {
      return 0;
    }
  }
  return ExecuteCurrentJob();
}

int32_t MBChannel::ExecuteCurrentJob() {
  if (!currentJob) return EndScript(false);
  MBChannelJob& job = *currentJob;
  const int32_t p = job.parameter;
  if (IsFrameJob(job.code)) return FrameJob(job);
  switch (job.code) {
    case 0:
    case 2:
      return PortJob(job);
    case 1: {
      MBusLockGuard lock(MBusLockLayer);
      // A parameter outside 1..999, or a missing layer, leaves the retries unchanged, but the job
      // still reports 1.
      if (layer && p >= 1 && p <= 999) currentSettings.COMRetries = p;
      return 1;
    }
    case 14:
      // An out-of-range parameter sets no wait, yet the step still reports 95.
      if (p >= 1 && p <= 29999) waitCounter = p;
      return 95;
    case 15:
      // A parameter below 1 has no multiple to wait for; past the last minute of the day the
      // next multiple is midnight.
      if (p >= 1) {
        // The next multiple of p minutes after now. With p 15 at 10:07, minute 607 gives (40 + 1)
        // * 15 = 615, i.e. 10:15.
        const int32_t minute = (MinuteOfDay() / p + 1) * p;
        waitUntilMinute = minute >= 1440 ? 0 : minute;
      }
      return 100;
    case 16: {
      {
        MBusLockGuard lock(MBusLockLayer);
        // The layer is renewed under the layer lock, so no other thread sees it half replaced.
        RenewLayer();
      }
      LogCommand("16|||", 0);
      return 1;
    }
    default:
      break;
  }
  const auto& jobs = MBChannelHandlers().jobs;
  const auto handler = jobs.find(job.code);
  if (handler != jobs.end()) return handler->second(*this);
  return 100;
}

int32_t MBChannel::PortJob(const MBChannelJob& job) {
  // A port job without settings succeeds without opening anything.
  if (!job.portSettings) return 1;
  {
    MBusLockGuard lock(MBusLockLayer);
    // With a connected modem and SCRNoBaudChangeWhileConnected set, the settings are kept and the
    // job succeeds.
    if (layer && layer->modemStatus == 4 && SCRNoBaudChangeWhileConnected) return 1;
    currentSettings = *job.portSettings;
  }
  std::string text;
  const int32_t state = OpenPort(&text, job.portSettings.get(), job.code);
  if (state != 0) {
    ++portOpenRetryCounter;
    // Result 500 while trials remain; the non-zero counter keeps stepNumber, so the next step
    // retries the open. After SCRComOpenTrial failures the counter is reset and the failing state
    // is logged.
    if (portOpenRetryCounter < SCRComOpenTrial) return 500;
  }
  portOpenRetryCounter = 0;
  LogCommand(text, state);
  return 1;
}

}  // namespace mbus
