/*
 * Resets each device-link global to its start value; AktTolv is left untouched.
 */
#include "orvomaster/devices/state.h"

namespace orvo {

void ResetDevicesState() {
  AbbruchWahl.clear();
  TCPCloseStatus.clear();
  V2SendeStatus.clear();
  TolvLeseFrei = false;
  QuelmSommerOffset = 0;
  UhrzeitMESZ = -1;
  QuelmMP = QuelmMPTyp();
  QuelmOnlineLogDatei.clear();
  QuelmOnlineLogVerbindung = platform::db::Connection();
}

}  // namespace orvo
