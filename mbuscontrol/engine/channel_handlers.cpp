// The handler table of the channels.
#include "mbuscontrol/engine/channel_handlers.h"

#include "mbuscontrol/engine/modem_steps.h"
#include "mbuscontrol/engine/service_steps.h"
#include "mbuscontrol/engine/stored_telegrams.h"

namespace mbus {

namespace {

// The table of the channel jobs and listen states: modem, central-unit service and stored telegrams.
MBChannelHandlerTable BuiltTable() {
  MBChannelHandlerTable table;
  AddModemSteps(table);
  RegisterServiceSteps(table);
  AddStoredTelegramSteps(table);
  return table;
}

}  // namespace

MBChannelHandlerTable& MBChannelHandlers() {
  static MBChannelHandlerTable table = BuiltTable();
  return table;
}

bool IsRegisteredListenState(int32_t state) {
  return (state >= 100 && state <= 104) || state == 200 || state == 300 ||
         (state >= 400 && state <= 402);
}

}  // namespace mbus
