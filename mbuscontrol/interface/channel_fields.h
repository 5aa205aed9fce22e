// Get and put members of a channel's option fields (the script and search settings): the get
// returns the current channel's value, the put stores the values its check accepts and ignores
// the others.
#ifndef MBUSCONTROL_INTERFACE_CHANNEL_FIELDS_H_
#define MBUSCONTROL_INTERFACE_CHANNEL_FIELDS_H_

#include <atomic>
#include <cstdint>

#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"

namespace mbus {

template <std::atomic<int32_t> MBChannel::*Field>
void ChannelFieldGet(const MemberArgs&, MemberResult* result) {
  if (MBChannel* channel = CurrentChannel()) result->number = channel->*Field;
}

template <std::atomic<int32_t> MBChannel::*Field, bool (*Accept)(MBChannel&, int32_t)>
void ChannelFieldPut(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel != nullptr && Accept(*channel, args[0].number)) channel->*Field = args[0].number;
}

// The check of a put that stores any value.
inline bool AnyChannelValue(MBChannel&, int32_t) { return true; }

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_CHANNEL_FIELDS_H_
