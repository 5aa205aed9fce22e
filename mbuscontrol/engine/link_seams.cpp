// Placeholders for the debug telegram log, the YMODEM block store and the central unit's slave
// list. They keep link-layer receiving complete until those parts exist.
#include "mbuscontrol/engine/link_seams.h"

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/mb_layer2.h"

namespace mbus {

void LogReceivedTelegram(int /*slotNumber*/, const unsigned char* /*bytes*/, int /*count*/) {}

int MBLayer2::YMODEMStoreAndTestBlock() { return kReceiveYmodemBad; }

void MBLayer2::PrepareHauszentraleSlaveList() {}

}  // namespace mbus
