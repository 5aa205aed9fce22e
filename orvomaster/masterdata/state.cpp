/*
 * Returns the company globals and AktZaehler to their start values, so each test begins from the
 * same state.
 */
#include "orvomaster/masterdata/state.h"

namespace orvo {

void ResetMasterdataState() {
  FirmenNr = 0;
  FirmenName.clear();
  FirmenStrasse.clear();
  FirmenBuLaNr = 0;
  FirmenSpMo = 0;
  FirmenGJahr = platform::vb::Variant();
  FirmenOrt.clear();
  FirmenPLZ.clear();
  FirmenWerkName.clear();
  AktZaehler = ZaehlerTyp{};
}

}  // namespace orvo
