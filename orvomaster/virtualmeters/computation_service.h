#pragma once

#include <cstdint>

#include "orvomaster/virtualmeters/list_computation.h"
#include "orvomaster/virtualmeters/script_control.h"
#include "orvomaster/virtualmeters/virtual_meter_list.h"
#include "orvomaster/virtualmeters/virtual_meter_row.h"

// The computation of all virtual meters without a window, as the collection run makes it after
// its collectors: the list built from the basis database, then the passes of "Alle berechnen".
namespace orvo {

struct VbzLauf {
  bool belegt = false;      // another computation ran: nothing was done
  int32_t durchlaeufe = 0;  // passes run (at most two)
  int32_t berechnet = 0;    // rows computed without fault (green)
  int32_t abgelehnt = 0;    // rows refused or with missing data (red)
  int32_t markiert = 0;     // rows still marked: their backlog goes on in the next run
};

// Builds the list (ListeInGrid) and computes it (AlleBerechnen), holding the busy mark. When the
// mark is held already it returns at once with `belegt` and LetzterFehler "VBZ Berechnung läuft
// bereits". It connects the basis database when it is closed (nothing done when that fails,
// LetzterFehler "Keine Verbindung Basis Datenbank"), loads no window, shows nothing and stops
// after the row during which AlleBerechnenAbbrechen became 1.
VbzLauf VirtuelleZaehlerBerechnen();

// "Alle berechnen" on a list already built (the one a window shows), holding the busy mark as
// above; the basis database is connected when closed. The rows keep their marks and colours;
// `rueckmeldung` hears of each row as it is done and of the rows a second pass takes up.
VbzLauf ListeBerechnen(VbzListe& liste, VbzAuswahl& auswahl, ScriptControl& ScriptControl1,
                       const VbzRueckmeldung& rueckmeldung = {});

}  // namespace orvo
