// The telegram log, the job queue and the result list of a channel.
#include <ctime>

#include "mbuscontrol/engine/channel_handlers.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

namespace {

// "YYYYMMDDhhmmss" of the local time.
std::string LogTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Fourteen digits and the terminator fit in the buffer; localtime_r fills the local struct
  // rather than a shared one.
  char text[24];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

}  // namespace

// Any CI other than the three listed gives type 1; for example, CI 0x72 gives 1.
uint8_t LongFrameTypeOfCI(unsigned char ci) {
  switch (ci) {
    case 0x73:
      return 0;
    case 0x76:
      return 3;
    case 0x77:
      return 2;
    default:
      return 1;
  }
}

void MBChannel::AddLogEntry(const char* command, int32_t commandLength,
                            const unsigned char* received, int32_t receivedLength, int32_t result,
                            int32_t C, int32_t A, int32_t CI, int32_t longFrameType,
                            int32_t receivedSomething) {
  // A limit below 1 turns the log off, so nothing is stored.
  if (LOGMaxEntries < 1) return;
  auto entry = std::make_unique<MBChannelLogEntry>();
  entry->timeStamp = LogTimeStamp();
  // A null or empty command leaves the entry's command text empty, and the same holds for the
  // received bytes below.
  if (command && commandLength >= 1) entry->command.assign(command, commandLength);
  if (received && receivedLength >= 1) {
    entry->received.assign(reinterpret_cast<const char*>(received), receivedLength);
  }
  entry->result = result;
  entry->C = static_cast<uint8_t>(C);
  entry->A = static_cast<uint8_t>(A);
  entry->CI = static_cast<uint8_t>(CI);
  entry->longFrameType = static_cast<uint8_t>(longFrameType);
  entry->receivedSomething = receivedSomething;
  log.push_back(std::move(entry));
  // Drops the oldest entry once the log holds more than the limit. With a limit of 20, the 21st
  // push makes the size 21; 21 − 1 ≥ 20 erases one, leaving 20.
  if (static_cast<int32_t>(log.size()) - 1 >= LOGMaxEntries) log.erase(log.begin());
}

// Completes the newest entry. A -1 in any numeric argument keeps that field's current value.
// Returns 0 when the log is off or bytes were received, -1 when there is no entry, and otherwise
// receivedSomething as passed.
int32_t MBChannel::CompleteLogEntry(const char* command, int32_t commandLength,
                                    const unsigned char* received, int32_t receivedLength,
                                    int32_t result, int32_t C, int32_t A, int32_t CI,
                                    int32_t longFrameType, int32_t receivedSomething) {
  if (LOGMaxEntries < 1) return 0;
  if (log.empty()) return -1;
  MBChannelLogEntry& entry = *log.back();
  entry.timeStamp = LogTimeStamp();
  if (command && commandLength > 0) entry.command.assign(command, commandLength);
  if (received && receivedLength > 0) {
    entry.received.assign(reinterpret_cast<const char*>(received), receivedLength);
  }
  // -1 means the field stays unchanged.
  if (result != -1) entry.result = result;
  if (C != -1) entry.C = static_cast<uint8_t>(C);
  if (A != -1) entry.A = static_cast<uint8_t>(A);
  if (CI != -1) entry.CI = static_cast<uint8_t>(CI);
  if (longFrameType != -1) entry.longFrameType = static_cast<uint8_t>(longFrameType);
  if (receivedSomething != -1) entry.receivedSomething = receivedSomething;
  if (received && receivedLength > 0) {
    // The unpacker runs only when bytes arrived, and only if a handler was registered. The header
    // has the caller hold MBusLockLog.
    if (auto unpack = MBChannelHandlers().unpackStoredTelegram) unpack(*this, entry);
    return 0;
  }
  return receivedSomething;
}

void MBChannel::ClearLog() {
  while (!log.empty()) log.pop_back();
}

void MBChannel::ClearJobQueue() {
  while (!jobQueue.empty()) jobQueue.pop_back();
  // The current job pointed into the queue; no caller uses it again before setting a new one.
  currentJob = nullptr;
}

// With publish set and a layer present, the lines are joined without separators into the layer's
// slaveList, replacing its old text. The list is emptied in either case.
void MBChannel::ClearResultList(int32_t publish) {
  if (publish && layer) {
    std::string& text = layer->layer2.slaveList;
    text.clear();
    for (const std::string& line : resultList) text += line;
  }
  while (!resultList.empty()) resultList.pop_back();
}

}  // namespace mbus
