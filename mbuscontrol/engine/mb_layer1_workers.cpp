// Layer 1's worker threads: the transmit thread writes a frame, drains it and swallows the echo;
// the receive thread waits for the answer, collects it until the line is quiet and classifies
// UART errors. Each waits on the layer's condition variable until a start request sets its
// pending flag, does one unit of work and clears its active flag under the same mutex, so that
// no start request is lost and the thread never spins while idle.
#include <cmath>
#include <thread>

#include "mbuscontrol/engine/deadline.h"
#include "mbuscontrol/engine/mb_layer1.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/telegram_log.h"

namespace mbus {

void MBLayer1::WorkerLoop(bool& pending, std::atomic<int32_t>& active, void (MBLayer1::*work)()) {
  std::unique_lock<std::mutex> lock(workMutex_);
  for (;;) {
    workCv_.wait(lock, [&] { return pending || stopFlag != 0; });
    if (stopFlag) return;
    lock.unlock();
    (this->*work)();
    lock.lock();
    pending = false;
    active = 0;
  }
}

void MBLayer1::Transmit() {
  if (!PortIsOpen()) return;
  AppendTelegramLog("SND", slotNumber, sendBuffer, sendByteNum, sendMaskStart_, sendMaskCount_);
  {
    std::lock_guard<std::mutex> echo(echoMutex_);
    echoHeld_ = 0;
    earlyCount_ = 0;
    echoOpen_ = echoOption == 0;
    // Bytes still waiting are older than the request: neither its echo nor its answer.
    if (echoOpen_) comHandle->Read(receiveBuffer, kMBL1BufferSize);
  }
  // termios has no write time-out: write and drain get the time the bytes need on the line.
  const int bound = sendByteNum * writeTimeoutPerByte;
  if (sendByteNum > 0) {
    comHandle->TakeErrors();
    if (rtsMode == 3) comHandle->SetLine(MBPortLine::kRTS, true);
    bytesWritten = static_cast<uint32_t>(comHandle->Write(sendBuffer, sendByteNum, bound));
  }
  comHandle->Drain(bound);
  if (rtsMode == 3 && sendByteNum > 0) comHandle->SetLine(MBPortLine::kRTS, false);
  if (echoOption == 0) {
    const uint64_t now = MBClockNow();
    const uint64_t deadline = MBClockAfter(now, echoWaitMs);
    // An echo that has not begun within the echo time or the time a byte may sit in the UART's
    // FIFO, whichever is longer, is none.
    {
      std::lock_guard<std::mutex> echo(echoMutex_);
      echoUntil_ =
          MBClockAfter(now, echoWaitMs > interByteTimeoutMs ? echoWaitMs : interByteTimeoutMs);
    }
    for (;;) {
      {
        std::lock_guard<std::mutex> echo(echoMutex_);
        FollowEcho();
        if (earlyCount_ > 0) break;  // an answer has begun: its time runs from now
      }
      if (DeadlineReached(deadline) || stopFlag) break;
      std::this_thread::yield();
    }
  }
  transmitEndTime = MBClockNow();
  Pause(1);
}

void MBLayer1::FollowEcho() {
  if (echoOpen_ && DeadlineReached(echoUntil_)) echoOpen_ = false;
  if (!echoOpen_) return;
  const int request = sendByteNum < kMBL1BufferSize ? sendByteNum : kMBL1BufferSize;
  int n = request > echoHeld_ ? comHandle->Read(receiveBuffer + echoHeld_, request - echoHeld_) : 0;
  if (n < 0) n = 0;
  bool differs = false;
  for (int i = echoHeld_; i < echoHeld_ + n; ++i) {
    if (receiveBuffer[i] != sendBuffer[i]) differs = true;
  }
  echoHeld_ += n;
  // A begun echo goes on while its bytes come at the inter-byte time.
  if (n > 0) echoUntil_ = MBClockAfter(MBClockNow(), interByteTimeoutMs);
  if (differs) {
    earlyCount_ = echoHeld_;
    echoOpen_ = false;
  } else if (echoHeld_ >= request) {
    echoOpen_ = false;
  }
}

void MBLayer1::PollErrors() {
  const uint32_t errors = comHandle->TakeErrors();
  if (errors == 0) return;
  if (errors == kPortErrorParity) {
    errorFlags |= kMBL1ErrorParity;
  } else if (errors == kPortErrorFrame) {
    errorFlags |= kMBL1ErrorFrame;
  } else {
    errorFlags |= kMBL1ErrorUART;
  }
}

void MBLayer1::Receive() {
  if (!PortIsOpen()) return;
  const bool breakTest = MBusTestOption.OPXTestOptionsEnable != 0;
  const int32_t breakMode = MBusTestOption.OPXBreakOption;
  if (breakTest && breakMode == 1) comHandle->SetBreak(true);
  const uint64_t answerDeadline = MBClockAfter(transmitEndTime, answerTimeoutMs);

  // While the echo of the request may still come, what arrives is compared with the request
  // first: a late echo is dropped, an answer is kept as early bytes.
  int waiting = 0;
  do {
    if (!Pause(1)) return;
    PollErrors();
    std::lock_guard<std::mutex> echo(echoMutex_);
    FollowEcho();
    waiting = earlyCount_ + (echoOpen_ ? 0 : comHandle->BytesWaiting());
  } while (waiting == 0 && !DeadlineReached(answerDeadline) && errorFlags == 0);
  // Answer bytes read while the echo was followed stand at the start of receiveBuffer.
  int early = 0;
  {
    std::lock_guard<std::mutex> echo(echoMutex_);
    early = earlyCount_;
    echoOpen_ = false;
    earlyCount_ = 0;
  }
  // Reads what waits in the port behind the early bytes; the whole count, or -1 when the read
  // failed.
  const auto readBehindEarly = [&] {
    const int n = comHandle->Read(receiveBuffer + early, kMBL1BufferSize - early);
    return n < 0 ? -1 : early + n;
  };

  if (waiting > 0 && errorFlags == 0) {
    if (breakTest && breakMode == 2) comHandle->SetBreak(true);
    int previous = -1;
    uint64_t quietDeadline = 0;
    do {
      if (!Pause(1)) return;
      PollErrors();
      const int now = comHandle->BytesWaiting();
      if (now != previous) {
        quietDeadline = MBClockAfter(MBClockNow(), interByteTimeoutMs);
        previous = now;
      }
    } while (!DeadlineReached(quietDeadline) && errorFlags == 0);
    int n = readBehindEarly();
    if (n < 0) {
      errorFlags = kMBL1ErrorTimeout;
      n = early;
    }
    PollErrors();
    receivedCount = n;
    lastReceivedCount = n;
    if (errorFlags == 0 && (waitMode == 1 || waitMode == 2)) {
      uint64_t quietEnd = MBClockAfter(transmitEndTime, answerTimeoutMs);
      if (waitMode == 2) {
        const int64_t answerMs = static_cast<int64_t>(std::trunc(n * 11 * 1000.0 / baudRate));
        quietEnd = MBClockAfter(MBClockNow(), answerWindowMs - answerMs) - 1;
      }
      while (!DeadlineReached(quietEnd)) {
        if (!Pause(1)) return;
      }
      comHandle->TakeErrors();
      unsigned char discard[kMBL1BufferSize];
      const int extra = comHandle->Read(discard, kMBL1BufferSize);
      comHandle->TakeErrors();
      if (extra > 0) errorFlags |= kMBL1ErrorCollision;
    }
  } else {
    int n = readBehindEarly();
    if (n < 0) n = early;
    receivedCount = n;
    lastReceivedCount = n;
    if (errorFlags == 0) errorFlags = kMBL1ErrorTimeout;
    comHandle->PurgeInput();
  }
  if (breakMode != 0) comHandle->SetBreak(false);
}

}  // namespace mbus
