// The REC line of the debug telegram log.
#include "mbuscontrol/engine/link_seams.h"

#include "mbuscontrol/engine/telegram_log.h"

namespace mbus {

void LogReceivedTelegram(int slotNumber, const unsigned char* bytes, int count) {
  AppendTelegramLog("REC", slotNumber, bytes, count);
}

}  // namespace mbus
