#include "orvomaster/acquisition/state.h"

namespace orvo {

void ResetAcquisitionState() {
  TolvListe.clear();
  AktTolv = TolvTyp{};
  AbbruchTage.clear();
}

}  // namespace orvo
