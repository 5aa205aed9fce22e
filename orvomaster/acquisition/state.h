#pragma once

#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"

// The program-wide state of the acquisition: the collector list of the main window's grid and
// the selected collector. Tests reset what they touch (ResetAcquisitionState).
namespace orvo {

// One collector record per row of the collector grid; element i belongs to grid row i.
inline std::vector<TolvTyp> TolvListe;
// The selected collector; callers copy a whole element of TolvListe into it.
inline TolvTyp AktTolv;

// The cancel text of the raw-data import: "Abbrechen" asks the running grid import to stop
// (set by the cancel button of the day-file import).
inline std::string AbbruchTage;

// The cancel text of the collection runs and the readings entry: "Abbrechen" stops a single
// run, "AbbrechenAlle" every running collection; emptied at the start of a run.
inline std::string AbbruchAlle;

// The selection TolvListe was last filled with (name prefixes and extra condition), so that a
// later rebuild keeps each grid row naming its collector.
struct CollectorListSelection {
  std::string prefixes;
  std::string condition;
};
inline CollectorListSelection TolvListeAuswahl;

// Empties TolvListe, its selection, AbbruchTage and AbbruchAlle and gives AktTolv a new record.
void ResetAcquisitionState();

}  // namespace orvo
