/*
 * Clears the collector list, its selection and both cancel texts, and renews AktTolv.
 */
#include "orvomaster/acquisition/state.h"

namespace orvo {

void ResetAcquisitionState() {
  TolvListe.clear();
  TolvListeAuswahl = CollectorListSelection{};
  AktTolv = TolvTyp{};
  AbbruchTage.clear();
  AbbruchAlle.clear();
}

}  // namespace orvo
