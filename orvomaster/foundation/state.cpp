/*
 * Puts the foundation's globals back to their start values. Strings and the vector are cleared,
 * and the switches, the busy flag and the weekday names are zeroed.
 */
#include "orvomaster/foundation/state.h"

namespace orvo {

void ResetFoundationState() {
  Kommandozeile.clear();
  MandantNr.clear();
  MandantSuffix.clear();
  AktVerzeichnis.clear();
  LogSchalter = {0, 0};
  RechnerWaehrung.clear();
  DBPath.clear();
  DatenPath.clear();
  ProgDir.clear();
  BasisDBName.clear();
  LetzterFehler.clear();
  Beschaeftigt = 0;
  AktBenutzer.clear();
  DBVerbindungZant.clear();
  Wochentage = {};
}

}  // namespace orvo
