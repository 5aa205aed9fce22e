// How the members reach the current channel's shared parts: its layer object under
// MBusLockLayer and its decoded answer under MBusLockTelegram, so that no member uses either
// while another thread replaces it.
#ifndef MBUSCONTROL_INTERFACE_CHANNEL_ACCESS_H_
#define MBUSCONTROL_INTERFACE_CHANNEL_ACCESS_H_

#include <mutex>

#include "mbuscontrol/interface/control_state.h"

namespace mbus {

// Runs `use` on the current channel's layer object when it has one.
template <typename Use>
void WithLayer(Use use) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(MBusLockLayer);
  if (channel->layer != nullptr) use(*channel->layer);
}

// Runs `read` on the decoded answer of the current channel when it holds one and its last
// receive code is 3 (a long frame with data). The channel is looked up under MBusLockTelegram,
// so a getter bound as answer_only (member_call.h) needs no MemberScope.
template <typename Read>
void WithAnswer(Read read) {
  std::lock_guard<std::recursive_mutex> lock(MBusLockTelegram);
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr || channel->telegram == nullptr || channel->lastReceiveCode != 3) return;
  read(*channel->telegram);
}

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_CHANNEL_ACCESS_H_
