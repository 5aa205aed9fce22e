/*
 * Picks the channel that takes a command and writes its log job code, reading the pass-through
 * flag under MBusLockLayer.
 */
#include "mbuscontrol/interface/command_text.h"

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/interface/control_state.h"

namespace mbus {

MBChannel* CommandChannel() {
  MBChannel* channel = CurrentChannel();
  return channel != nullptr && channel->HasListenThread() ? channel : nullptr;
}

std::string CommandCode(MBChannel& channel, int32_t code) {
  MBusLockGuard lock(MBusLockLayer);
  // No layer object means no pass-through.
  const bool passThrough = channel.layer && channel.layer->layer2.layer1.passThrough != 0;
  return std::to_string(passThrough ? code + 100 : code);
}

}  // namespace mbus
