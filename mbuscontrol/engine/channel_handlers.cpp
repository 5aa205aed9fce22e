// The handler table of the channels.
#include "mbuscontrol/engine/channel_handlers.h"

#include "mbuscontrol/engine/service_steps.h"

namespace mbus {

MBChannelHandlerTable& MBChannelHandlers() {
  static MBChannelHandlerTable table = [] {
    MBChannelHandlerTable parts;
    RegisterServiceSteps(parts);
    return parts;
  }();
  return table;
}

bool IsRegisteredListenState(int32_t state) {
  return (state >= 100 && state <= 104) || state == 200 || state == 300 ||
         (state >= 400 && state <= 402);
}

}  // namespace mbus
