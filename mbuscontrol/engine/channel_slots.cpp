// The slot table. Layers are made and destroyed on several threads, so claims take a lock.
#include "mbuscontrol/engine/channel_slots.h"

#include <mutex>

namespace mbus {

int32_t MBusChannel[kMBusChannelCount] = {};

namespace {
std::mutex slotMutex;
}  // namespace

int32_t ClaimChannelSlot() {
  std::lock_guard<std::mutex> lock(slotMutex);
  for (int32_t i = 0; i < kMBusChannelCount; ++i) {
    if (MBusChannel[i] == 0) {
      MBusChannel[i] = 1;
      return i;
    }
  }
  return kMBusChannelCount;
}

void FreeChannelSlot(int32_t slot) {
  std::lock_guard<std::mutex> lock(slotMutex);
  if (slot >= 0 && slot < kMBusChannelCount) MBusChannel[slot] = 0;
}

}  // namespace mbus
