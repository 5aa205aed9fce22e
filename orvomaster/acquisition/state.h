#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/tolv_typ.h"

// The program-wide state of the acquisition: the collector list of the main window's grid and
// the selected collector. Tests reset what they touch (ResetAcquisitionState).
namespace orvo {

// One collector record per row of the collector grid; element i belongs to grid row i.
inline std::vector<TolvTyp> TolvListe;

// The cancel text of the raw-data import: "Abbrechen" asks the running grid import to stop
// (set by the cancel button of the day-file import).
inline std::string AbbruchTage;

// The cancel text of the readouts and collection runs: "Abbrechen" from the cancel button of a
// single readout, "AbbrechenAlle" from that of a collection run (also set by the summer-time
// guard); the collector walk, the readouts and the readings entry stop on it. Emptied when a
// run starts.
inline std::string AbbruchAlle;

// The portal databox of the station being read: the station readout takes its databox
// argument into it while it is 0, and the slave-information read gives it to a collector
// record whose Databox_id is 0.
inline int32_t AktDataboxId = 0;

// The selection TolvListe was last filled with (name prefixes and extra condition), so that a
// later rebuild keeps each grid row naming its collector.
struct CollectorListSelection {
  std::string prefixes;
  std::string condition;
};
inline CollectorListSelection TolvListeAuswahl;

// Empties TolvListe, its selection, AbbruchTage, AbbruchAlle and AktDataboxId and gives AktTolv
// (devices/state.h) a new record.
void ResetAcquisitionState();

}  // namespace orvo
