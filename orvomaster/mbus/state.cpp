/*
 * Puts every program-wide station value back to its start value, and replaces the control with a
 * new default Object.
 */
#include "orvomaster/mbus/state.h"

namespace orvo {

void ResetMBusState() {
  P_Sicherheit = 0;
  P_SicherheitMom = 0;
  GM_Status20mA = 0;
  G5StatusFlag = 0;
  GM_Motoren = {};
  GM_TmAktStatus = {};
  GM_PMomTxt.clear();
  MBusSatz = MBusSatzTyp{};
  MBusCtrl = platform::automation::Object();
}

}  // namespace orvo
