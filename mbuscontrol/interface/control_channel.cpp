/*
 * Builds and frees the layer object only under MBusLockLayer.
 */
#include "mbuscontrol/interface/control_channel.h"

#include "mbuscontrol/interface/control_state.h"

namespace mbus {

ControlChannel::ControlChannel() {
  std::lock_guard<std::recursive_mutex> lock(MBusLockLayer);
  layer = std::make_unique<MBLayer7>();
}

ControlChannel::~ControlChannel() {
  std::lock_guard<std::recursive_mutex> lock(MBusLockLayer);
  // The explicit reset frees the layer inside the lock, before the members are destroyed.
  layer.reset();
}

}  // namespace mbus
