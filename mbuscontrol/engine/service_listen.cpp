// The YMODEM exchange and the record download on the listen thread.
//
// As receiver the control sends "C" to start, ACK and "C" after a 128-byte block, ACK after a
// 1024-byte block or EOT and NAK (after 1 s) after a bad block or a time-out; as sender it sends
// block 0 on "C" and the next 1024-byte block on each ACK, the same block again (after 500 ms)
// on anything else, and EOT when the file is exhausted. Twenty failures in a row, a CAN or a
// break end the transfer. Waits return at once when the channel stops; no lock is held across
// them.
#include "mbuscontrol/engine/service_listen.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "mbuscontrol/engine/channel_handlers.h"
#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/service_downloads.h"
#include "mbuscontrol/engine/ymodem.h"

namespace mbus {

namespace {

// The code after the state's judgement of a reception (the state may change the code).
int32_t JudgeYmodemAnswer(MBLayer2& l, int32_t m) {
  if (m == kYmodemCancel) return m;
  const auto fail = [&l](int32_t next) {
    ++l.ymodemErrorCount;
    return next;
  };
  switch (l.ymodemState) {
    case 10:
      if (m == kYmodemShortStored || m == kYmodemReady) {
        l.ymodemErrorCount = 0;
        return m;
      }
      return fail(kYmodemStartSignal);
    case 11:
    case 12:
      if (m == kReceiveNothing || m == kYmodemBad) return fail(kYmodemBad);
      l.ymodemErrorCount = 0;
      return m;
    case 13:
      return kYmodemCancel;
    case 14:
      return m == kReceiveNothing || m == kYmodemBad ? kYmodemNakReceived : kYmodemCancel;
    case 16:
      if (m == kYmodemAckReceived) {
        l.ymodemErrorCount = 0;
        return m;
      }
      return fail(kYmodemNakReceived);
    case 18:
      if (m == kYmodemReady) {
        l.ymodemErrorCount = 0;
        return m;
      }
      return fail(kYmodemReady);
    case 19:
      if (m == kYmodemAckReceived || m == kYmodemReady || m == kYmodemAckReady) {
        l.ymodemErrorCount = 0;
        return kYmodemAckReceived;
      }
      return fail(kYmodemReady);
    default:
      return m;
  }
}

// Builds the next 1024-byte block from the file into `ymodemBuffer`, or EOT when the file is
// exhausted; returns the bytes to send.
int BuildNextBlock(MBLayer2& l) {
  l.ymodemState = 16;
  ++l.ymodemBlockNumber;
  if (l.ymodemBuffer.size() < static_cast<size_t>(kYmodemLongBlock)) {
    l.ymodemBuffer.resize(kYmodemLongBlock);
  }
  unsigned char data[1024];
  int count = 0;
  if (l.ymodemFile >= 0) {
    while (count < 1024) {
      const ssize_t r = read(l.ymodemFile, data + count, static_cast<size_t>(1024 - count));
      if (r <= 0) break;
      count += static_cast<int>(r);
    }
  }
  l.ymodemFileBytes += count;
  if (count == 0) {
    l.ymodemBuffer[0] = kYmodemEot;
    l.ymodemState = 14;
    return 1;
  }
  BuildYmodemBlock(static_cast<unsigned char>(l.ymodemBlockNumber & 0xFF), data, count, 1024,
                   kYmodemPad, l.ymodemBuffer.data());
  return kYmodemLongBlock;
}

// The bytes of the block kept in `ymodemBuffer` to send again.
int KeptBlockLength(const MBLayer2& l) {
  if (l.ymodemBuffer.empty()) return 0;
  return l.ymodemBuffer[0] == kYmodemEot ? 1 : kYmodemLongBlock;
}

// Closes the transfer: keeps or removes a downloaded file, logs a memory image, clears the
// fields and leaves YMODEM mode. Returns the job result. A download's file holds no more than
// the announced size (the block store writes no padding past it), so it is never cut or
// stretched here; a download that did not end regularly, or whose file could not be created,
// written, closed or put in place, ends with 4, leaves no part behind and an older file of its
// name as it was. Caller holds MBusLockLayer.
int32_t EndYmodemTransfer(MBChannel& channel, MBLayer2& l) {
  int32_t result = 0;
  if (!l.ymodemFileName.empty()) {
    const bool ended = l.ymodemState == 13 || l.ymodemState == 14;
    const bool kept = l.EndYmodemFile(ended);
    if (!ended || !kept) result = 4;
  } else {
    MBusLockGuard lock(MBusLockLog);
    const int32_t length =
        std::min<int32_t>(l.ymodemBufferPos, static_cast<int32_t>(l.ymodemBuffer.size()));
    LogDownloadedRecords(channel, l.ymodemBuffer.data(), length);
  }
  l.ymodemFileName.clear();
  l.ymodemFileBytes = 0;
  l.ymodemFileSize = 0;
  l.ymodemFile = -1;
  std::vector<unsigned char>().swap(l.ymodemBuffer);
  l.ymodemBufferPos = 0;
  l.layer1.ymodemMode = 0;
  return result;
}

// What the YMODEM state does after judging a reception.
enum class Act { kListen, kSend, kEnd };

// Sends `n` bytes of `bytes`, or listens again when n is 0. Caller holds MBusLockLayer.
void SendOrListen(MBLayer2& l, const unsigned char* bytes, int n) {
  if (n > 0) {
    MBusLockGuard lock(MBusLockSendHex);
    l.SendHex(bytes, n);
  } else {
    MBusLockGuard lock(MBusLockSendNothing);
    l.SendNothing();
  }
}

}  // namespace

int32_t YmodemListenStep(MBChannel& channel, int32_t code) {
  int32_t m = code;
  int delayMs = 0;
  {
    MBusLockGuard layerLock(MBusLockLayer);
    if (!channel.layer) return kReceiveNothing;
    MBLayer2& l = channel.layer->layer2;
    m = JudgeYmodemAnswer(l, m);
    if (l.ymodemErrorCount >= 20 || channel.listenBreakFlag) m = kYmodemCancel;
    switch (m) {
      case kYmodemStartSignal:
        if (l.ymodemBufferPos != 0) {
          SendOrListen(l, nullptr, 0);
          return kListenGoOn;
        }
        delayMs = 1000;
        break;
      case kYmodemBad:
        delayMs = 1000;
        break;
      case kYmodemNakReceived:
        delayMs = 500;
        break;
      case kYmodemShortStored:
      case kYmodemLongStored:
      case kYmodemEndOfFile:
      case kYmodemAckReceived:
      case kYmodemAckReady:
      case kYmodemReady:
        break;
      default:
        return EndYmodemTransfer(channel, l);
    }
  }
  if (delayMs > 0 && !channel.Sleep(delayMs)) return kReceiveNothing;
  MBusLockGuard layerLock(MBusLockLayer);
  if (!channel.layer) return kReceiveNothing;
  MBLayer2& l = channel.layer->layer2;
  switch (m) {
    case kYmodemStartSignal: {
      const unsigned char c = kYmodemC;
      SendOrListen(l, &c, 1);
      break;
    }
    case kYmodemShortStored: {
      const unsigned char ackC[] = {kYmodemAck, kYmodemC};
      SendOrListen(l, ackC, 2);
      l.ymodemState = 12;
      break;
    }
    case kYmodemLongStored: {
      const unsigned char ack = kYmodemAck;
      SendOrListen(l, &ack, 1);
      break;
    }
    case kYmodemEndOfFile: {
      const unsigned char ack = kYmodemAck;
      SendOrListen(l, &ack, 1);
      l.ymodemState = 13;
      break;
    }
    case kYmodemBad: {
      const unsigned char nak = kYmodemNak;
      SendOrListen(l, &nak, 1);
      break;
    }
    case kYmodemAckReceived:
    case kYmodemAckReady: {
      const int n = BuildNextBlock(l);
      SendOrListen(l, l.ymodemBuffer.data(), n);
      break;
    }
    case kYmodemNakReceived:
      SendOrListen(l, l.ymodemBuffer.data(), KeptBlockLength(l));
      break;
    case kYmodemReady:
      if (l.ymodemBuffer.size() >= static_cast<size_t>(kYmodemShortBlock)) {
        SendOrListen(l, l.ymodemBuffer.data(), kYmodemShortBlock);
      } else {
        SendOrListen(l, nullptr, 0);
      }
      l.ymodemState = 19;
      break;
    default:
      break;
  }
  return kListenGoOn;
}

int32_t RecordLineListenStep(MBChannel& channel, int32_t code) {
  constexpr int32_t kIdleLimit = 175;
  constexpr int32_t kEndCounter = 1000000;
  channel.tryCounter = 1;
  MBusLockGuard layerLock(MBusLockLayer);
  if (!channel.layer) return kReceiveNothing;
  MBLayer2& l = channel.layer->layer2;
  if (channel.listenBreakFlag) l.ymodemBlockNumber = kEndCounter;
  int32_t m = code;
  if (l.ymodemBlockNumber > kIdleLimit) m = kReceiveNothing;
  if (l.ymodemBlockNumber < kEndCounter) ++l.ymodemBlockNumber;

  const int length = std::clamp<int>(l.receivedLength, 0, kMBL1BufferSize - 1);
  std::vector<unsigned char> echo(l.layer1.receiveBuffer, l.layer1.receiveBuffer + length);
  echo.push_back(0x0A);
  switch (m) {
    case kReceiveTextStart:
      SendOrListen(l, echo.data(), static_cast<int>(echo.size()));
      break;
    case kReceiveTextAbbruch:
    case kReceiveTextEnde:
      l.ymodemBlockNumber = kEndCounter;
      SendOrListen(l, echo.data(), static_cast<int>(echo.size()));
      break;
    case kReceiveTextLine: {
      bool fresh = false;
      {
        MBusLockGuard lock(MBusLockTelegram);
        fresh = length == kRecordLineLength &&
                std::memcmp(echo.data() + 3, channel.receiveBuffer.data() + 3,
                            kRecordLineLength - 3) != 0;
      }
      if (fresh) {
        MBusLockGuard lock(MBusLockLog);
        if (LogRecordLine(channel, echo.data()) != 0) l.ymodemBlockNumber = 0;
      }
      {
        MBusLockGuard lock(MBusLockTelegram);
        std::copy(echo.begin(), echo.end() - 1, channel.receiveBuffer.begin());
      }
      SendOrListen(l, echo.data(), static_cast<int>(echo.size()));
      break;
    }
    default:
      if (l.ymodemBlockNumber > kIdleLimit) {
        l.ymodemBlockNumber = 0;
        l.ymodemBufferPos = 0;
        l.layer1.textMode = 0;
        return 0;
      }
      SendOrListen(l, nullptr, 0);
      break;
  }
  {
    MBusLockGuard lock(MBusLockTelegram);
    channel.receiveBuffer[0] = 'X';
  }
  return kListenGoOn;
}

}  // namespace mbus
