#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "orvomaster/virtualmeters/script_control.h"
#include "orvomaster/virtualmeters/virtual_meter_list.h"
#include "orvomaster/virtualmeters/virtual_meter_row.h"

// Computing the rows of the virtual-meter list: one pass over the marked rows, and the passes of
// "Alle berechnen" that mark every row and repeat once for rows with a backlog left.
namespace orvo {

// Most slots one row computes in a pass (52 days and 2 hours).
constexpr int32_t kVbzSlotsProDurchlauf = 5000;

// What a window shows while the rows are computed; each member may stay empty.
struct VbzRueckmeldung {
  // Row `index` (0-based in the list) was taken by a pass: its mark, file and colour are set.
  std::function<void(size_t index)> ZeileBerechnet;
  // Row `zeile` (1-based, as the list window counts) is still marked after a pass.
  std::function<void(int32_t zeile)> ZeileNochmal;
};

// One pass: every row whose mark (column 6) reads 1 is taken (VBZ_In_GridEintragen; a row whose
// number is 0 is skipped and keeps its mark), its periods derived, its mark set to "0" and it is
// computed from the end of its stored data (or the needed start) to the needed end, at most
// 5000 slots, the mark back at "1" when more remain. A formula that does not compile is refused
// before anything is derived, read or written, and a virtual meter whose own file cannot be read
// is left alone: both rows red with the mark "0". Otherwise the row is red when the computation
// reports missing data or a refused block, green else. Stops after the row during which
// AlleBerechnenAbbrechen became 1. Errors end the pass (LetzterFehler; with AdminLog the log line
// "Fehler in VBZ_PeakBerechnenAlle : "). Each row taken is reported as it is done.
void VBZ_PeakBerechnenAlle(VbzListe& liste, VbzAuswahl& auswahl, ScriptControl& ScriptControl1,
                           const VbzRueckmeldung& rueckmeldung = {});

// "Alle berechnen": nothing when the first row holds no meter (column 1 reads 0); otherwise
// clears AlleBerechnenAbbrechen, marks every row "1" and runs passes while a row is still marked
// after its first pass, so at most two. After each pass every row still marked is reported
// (ZeileNochmal) until the check meets a cancel. The number of passes run.
int32_t AlleBerechnen(VbzListe& liste, VbzAuswahl& auswahl, ScriptControl& ScriptControl1,
                      const VbzRueckmeldung& rueckmeldung = {});

}  // namespace orvo
