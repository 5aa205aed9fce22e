// The slot table of the serial layers: which of the control's channel numbers are in use.
#ifndef MBUSCONTROL_ENGINE_CHANNEL_SLOTS_H_
#define MBUSCONTROL_ENGINE_CHANNEL_SLOTS_H_

#include <cstdint>

// Number of channels of the control: 130, or 4 in the four-channel build.
#ifndef MBUS_CHANNEL_COUNT
#define MBUS_CHANNEL_COUNT 130
#endif

namespace mbus {

constexpr int kMBusChannelCount = MBUS_CHANNEL_COUNT;

// 1 where a serial layer holds the slot. The slot number is the one its log lines show.
extern int32_t MBusChannel[kMBusChannelCount];

// Marks the first free slot taken and returns it; kMBusChannelCount when all are taken.
int32_t ClaimChannelSlot();

// Frees a slot taken by ClaimChannelSlot; other numbers are ignored.
void FreeChannelSlot(int32_t slot);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_CHANNEL_SLOTS_H_
