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
    comHandle->Read(receiveBuffer, kMBL1BufferSize);
    const uint64_t deadline = MBClockAfter(MBClockNow(), echoWaitMs);
    while (!DeadlineReached(deadline) && !stopFlag) {
      comHandle->Read(receiveBuffer, kMBL1BufferSize);
      std::this_thread::yield();
    }
  }
  transmitEndTime = MBClockNow();
  Pause(1);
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

  int waiting = 0;
  do {
    if (!Pause(1)) return;
    PollErrors();
    waiting = comHandle->BytesWaiting();
  } while (waiting == 0 && !DeadlineReached(answerDeadline) && errorFlags == 0);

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
    int n = comHandle->Read(receiveBuffer, kMBL1BufferSize);
    if (n < 0) {
      errorFlags = kMBL1ErrorTimeout;
      n = 0;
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
    int n = comHandle->Read(receiveBuffer, kMBL1BufferSize);
    if (n < 0) n = 0;
    receivedCount = n;
    lastReceivedCount = n;
    if (errorFlags == 0) errorFlags = kMBL1ErrorTimeout;
    comHandle->PurgeInput();
  }
  if (breakMode != 0) comHandle->SetBreak(false);
}

}  // namespace mbus
