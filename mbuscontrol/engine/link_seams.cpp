// The REC line of the debug telegram log, and placeholders for the YMODEM block store and the
// central unit's slave list. They keep link-layer receiving complete until those parts exist.
#include "mbuscontrol/engine/link_seams.h"

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/mb_layer2.h"
#include "mbuscontrol/engine/telegram_log.h"

namespace mbus {

void LogReceivedTelegram(int slotNumber, const unsigned char* bytes, int count) {
  AppendTelegramLog("REC", slotNumber, bytes, count);
}

int MBLayer2::YMODEMStoreAndTestBlock() { return kReceiveYmodemBad; }

void MBLayer2::PrepareHauszentraleSlaveList() {}

}  // namespace mbus
