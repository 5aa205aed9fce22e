// Job 329 and the listen states of the stored-telegram readout.
#include "mbuscontrol/engine/stored_telegrams.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/stored_container.h"

namespace mbus {

namespace {

// A block answer: an extended long frame with a 12-byte header, the DIF 0Fh and 512 bytes.
constexpr int kBlockAnswerLength = 536;
constexpr int kBlockDataStart = 22;
// The longest stored record (high length byte at most 3).
constexpr int kLongestRecord = 0x3FF;
// The walk buffer: the block just read and, above it, the unconsumed end of a record from the
// newer blocks. A record of up to 1023 bytes can begin two blocks before the one it ends in, so
// the buffer holds three blocks.
constexpr int kWalkBufferSize = 3 * kStoredBlockSize;
static_assert(kLongestRecord + kStoredBlockSize <= kWalkBufferSize,
              "a record's carried end and the block before it fit the walk buffer");

// Sends a long frame C 53h to the command's repeat address: CI and data from the command's send
// buffer, as a repeat of listen state 3 does.
bool SendLongRequest(MBChannel& channel, const MBListenCommand& command) {
  MBusLockGuard layerLock(MBusLockLayer);
  MBusLockGuard lock(MBusLockSendLongFrame);
  channel.receivedSomething = 0;
  if (!channel.layer || command.sendBuffer.empty()) return false;
  return channel.layer->layer2.SendLongFrame(
             0x53, static_cast<unsigned char>(command.repeatAddress), command.sendBuffer[0],
             command.sendBuffer.data() + 1, command.sendLength, 0) != 0;
}

void SendReqUd2(MBChannel& channel, int32_t address) {
  MBusLockGuard layerLock(MBusLockLayer);
  MBusLockGuard lock(MBusLockSendShortFrame);
  channel.receivedSomething = 0;
  if (channel.layer)
    channel.layer->layer2.SendShortFrame(0x5B, static_cast<unsigned char>(address));
}

// Asks for the memory block at `blockAddress` (an application reset with subcode B0h) and moves
// the readout to state 402.
void RequestBlock(MBChannel& channel, int32_t blockAddress) {
  channel.tryCounter = 1;
  MBListenCommand command = channel.ListenCommand();
  command.listenState = 402;
  command.sendBuffer = {0x50, 0xB0, static_cast<unsigned char>(blockAddress >> 8 & 0xFF),
                        static_cast<unsigned char>(blockAddress & 0xFF)};
  command.sendLength = 3;
  channel.ContinueListenCommand(command);
  SendLongRequest(channel, command);
}

// Ends the readout: the walk is forgotten and the command finishes with 4.
int32_t EndReadout(MBChannel& channel) {
  MBusLockGuard lock(MBusLockLog);
  channel.storedWalk = MBStoredWalk{};
  return kReceiveNothing;
}

// A repeat is due: the request timed out with tries left and no break.
bool RepeatDue(MBChannel& channel, int32_t code) {
  int32_t retries = 0;
  {
    MBusLockGuard lock(MBusLockLayer);
    retries = channel.currentSettings.COMRetries;
  }
  return code == kReceiveNothing && channel.listenBreakFlag == 0 && channel.tryCounter < retries;
}

// The answer bytes the listen thread took for this command.
std::vector<unsigned char> AnswerBytes(MBChannel& channel) {
  MBusLockGuard lock(MBusLockTelegram);
  const int32_t n = std::clamp<int32_t>(channel.receiveLength, 0, kMBChannelReceiveMax);
  return std::vector<unsigned char>(channel.receiveBuffer.begin(),
                                    channel.receiveBuffer.begin() + n);
}

}  // namespace

void StartStoredReadout(MBChannel& channel, int32_t address) {
  if (!channel.HasListenThread()) return;
  MBListenCommand command;
  command.listenState = 400;
  command.repeatAddress = address;
  command.sendBuffer = {0x51, 0x04, 0xFD, 0x20, 0x00, 0x00, 0x00, 0x00};
  command.sendLength = 7;
  {
    MBusLockGuard layerLock(MBusLockLayer);
    if (channel.layer) channel.layer->layer2.layer1.passThrough = 0;
  }
  channel.lastReceiveCode = 4;
  channel.receivedSomething = 0;
  {
    MBusLockGuard lock(MBusLockLog);
    channel.storedWalk = MBStoredWalk{};
    channel.storedWalk.buffer.assign(kWalkBufferSize, 0xFF);
    channel.storedWalk.position = kStoredBlockSize - 1;
  }
  channel.SetListenCommand(command);
  if (SendLongRequest(channel, command)) channel.ResumeListenThread();
}

namespace {

// Job 329: the readout of the device at the job's address.
int32_t StartReadout(MBChannel& channel) {
  StartStoredReadout(channel, channel.currentJob->parameter);
  return 100;
}

// State 400: the start record was sent; then REQ_UD2.
int32_t StartRecordSent(MBChannel& channel, int32_t code) {
  MBListenCommand command = channel.ListenCommand();
  if (RepeatDue(channel, code)) {
    SendLongRequest(channel, command);
    return kListenGoOn;
  }
  command.listenState = 401;
  channel.ContinueListenCommand(command);
  channel.tryCounter = 1;
  SendReqUd2(channel, command.repeatAddress);
  return kListenGoOn;
}

// State 401: the answer to REQ_UD2 names the newest block and the limit; then the first block.
int32_t StoreInfoRead(MBChannel& channel, int32_t code) {
  const MBListenCommand command = channel.ListenCommand();
  if (RepeatDue(channel, code)) {
    SendReqUd2(channel, command.repeatAddress);
    return kListenGoOn;
  }
  const std::vector<unsigned char> answer = AnswerBytes(channel);
  if (code == kReceiveNothing || answer.size() < 10 || channel.listenBreakFlag) {
    return EndReadout(channel);
  }
  int32_t block = 0;
  {
    MBusLockGuard lock(MBusLockLog);
    MBStoredWalk& walk = channel.storedWalk;
    walk.limit = 255;
    ReadStoreInfo(answer.data(), static_cast<int32_t>(answer.size()), &walk.limit,
                  &walk.blockAddress);
    if (walk.limit >= 255) {
      walk = MBStoredWalk{};
      return kReceiveNothing;
    }
    block = walk.blockAddress;
  }
  RequestBlock(channel, block);
  return kListenGoOn;
}

// State 402: a block answer; its stored telegrams are logged, then the block before it.
int32_t BlockRead(MBChannel& channel, int32_t code) {
  if (RepeatDue(channel, code)) {
    SendLongRequest(channel, channel.ListenCommand());
    return kListenGoOn;
  }
  const std::vector<unsigned char> answer = AnswerBytes(channel);
  int32_t block = 0;
  {
    MBusLockGuard lock(MBusLockLog);
    MBStoredWalk& walk = channel.storedWalk;
    if (code == kReceiveNothing || channel.listenBreakFlag ||
        ExtractStoredTelegrams(channel, answer.data(), static_cast<int32_t>(answer.size()),
                               walk.limit, &walk.blockAddress) == 0) {
      walk = MBStoredWalk{};
      return kReceiveNothing;
    }
    block = walk.blockAddress;
  }
  RequestBlock(channel, block);
  return kListenGoOn;
}

// Logs one stored record as a container, which the log's completion unpacks at once.
void LogStoredRecord(MBChannel& channel, const unsigned char* record, int length) {
  const std::vector<unsigned char> container = StoredContainer(record, length);
  static const char kText[] = "5|253||";
  channel.AddLogEntry(kText, 7, nullptr, 0, 0, 0, 0, 0, 0, 0);
  channel.CompleteLogEntry(nullptr, 0, container.data(), static_cast<int32_t>(container.size()), 3,
                           0x08, 0xFD, 0x72, 1, 1);
}

}  // namespace

void ReadStoreInfo(const unsigned char* answer, int32_t length, int32_t* limit,
                   int32_t* blockAddress) {
  MBusLockGuard lock(MBusLockTelegram);
  MBTelegram telegram;
  telegram.InterpretAnswer(3, 0x08, 0xFD, 0x72, answer, length);
  for (const MBDataRecord& r : telegram.records) {
    if (r.subUnit != 0 || r.tariff != 0 || r.storageNumber != 0 || r.dataField != 4 ||
        r.functionField != 0 || r.vibLength != 2 || r.vib.size() < 2 || r.vib[0] != 0xFD) {
      continue;
    }
    const auto value = static_cast<uint32_t>(r.intValue);
    if (r.vib[1] == 0x21) {
      *blockAddress = static_cast<int32_t>((value >> 16 & 0xFF) * 256 + (value >> 9 & 0x7F));
    } else if (r.vib[1] == 0x2F) {
      *limit = static_cast<int32_t>(value & 0xFF);
    }
  }
}

int32_t ExtractStoredTelegrams(MBChannel& channel, const unsigned char* answer, int32_t length,
                               int32_t limit, int32_t* blockAddress) {
  MBStoredWalk& walk = channel.storedWalk;
  if (walk.buffer.size() < static_cast<size_t>(kWalkBufferSize)) return 0;
  if (length != kBlockAnswerLength || (answer[kBlockDataStart - 1] & 0x0F) != 0x0F) {
    ++walk.errorCount;
    return walk.errorCount < 3 ? 1 : 0;
  }
  unsigned char* b = walk.buffer.data();
  std::memcpy(b, answer + kBlockDataStart, kStoredBlockSize);
  int32_t& pos = walk.position;
  if (walk.firstBlock) {
    // The newest block: the records end below its erased space.
    pos = kStoredBlockSize - 1;
    while (pos > 0 && b[pos] == 0xFF) --pos;
    if (pos == 0 && b[0] == 0xFF) return 0;
    walk.firstBlock = false;
    walk.lastNumber = -1;
    walk.distinct = -1;
  }
  while (pos > 1) {
    if (b[pos] > 3) return 0;  // erased memory or no record end
    const int recordLength = b[pos] * 256 + b[pos - 1];
    if (recordLength == 0) return 0;
    if (recordLength - 1 > pos) {
      // The record begins in an older block: its end is carried over. A record is shorter than
      // two blocks, so what is carried never needs more than the buffer above the next block.
      if (pos + kStoredBlockSize >= kWalkBufferSize) return 0;
      break;
    }
    const int number = b[pos - 3] & 0x1F;
    if (number != walk.lastNumber) {
      ++walk.distinct;
      walk.lastNumber = number;
    }
    if (limit == 0 || walk.distinct < limit) {
      LogStoredRecord(channel, b + pos - recordLength + 1, recordLength);
    }
    if (limit > 0 && walk.distinct >= limit) return 0;
    pos -= recordLength;
  }
  // Keep bytes 0..pos (the end part of a record that starts in an older block) above the next
  // block.
  if (pos >= 0) std::memmove(b + kStoredBlockSize, b, static_cast<size_t>(pos) + 1);
  pos += kStoredBlockSize;
  *blockAddress = StoredBlockBefore(*blockAddress);
  return 1;
}

void AddStoredTelegramSteps(MBChannelHandlerTable& table) {
  table.jobs[329] = StartReadout;
  table.listenStates[400] = StartRecordSent;
  table.listenStates[401] = StoreInfoRead;
  table.listenStates[402] = BlockRead;
  table.unpackStoredTelegram = [](MBChannel&, MBChannelLogEntry& entry) {
    UnpackStoredTelegram(entry);
  };
}

}  // namespace mbus
