/*
 * Runs the two maintenance loops over the collector list and its grid. Each loop catches an
 * exception of one row, stores its text in LetzterFehler, writes it to the log and the status
 * label, and goes on with the next row, so one failing collector does not end the run.
 */
#include "orvomaster/program/maintenance_runs.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/memory_reread.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/version_pass.h"

namespace orvo {

void SpeicherAuslesenAlle(Datenholen& d, int32_t erste, bool alle,
                          const std::function<bool()>& abgebrochen) {
  if (erste < 1) erste = 1;
  // With `alle`, the run goes to the last index of TolvListe; without it, only the start row is
  // read. For a list of 4 entries and a start of 2, rows 2 and 3 are read.
  const int32_t letzte = alle ? static_cast<int32_t>(TolvListe.size()) - 1 : erste;
  for (int32_t zeile = erste; zeile <= letzte; ++zeile) {
    // Cancellation is checked only between rows, so a collector already being read is finished
    // first.
    if (abgebrochen && abgebrochen()) {
      d.lbstatus.SetCaption("Speicher auslesen Alle abbgebrochen");
      LogZeile(d, "Speicher auslesen Alle abbgebrochen");
      return;
    }
    // A start past the end of the list returns without reading and without a status text.
    if (static_cast<size_t>(zeile) >= TolvListe.size()) return;
    try {
      ADO_Tolv_FehlendeSaetzeNachlesen(d.Winsock1, d.Comm1, TolvListe[static_cast<size_t>(zeile)],
                                       d.lbstatus, d.Grid1);
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
      const std::string text = "Fehler in SpeicherAuslesenAlle : " + LetzterFehler;
      LogSchreiben(text);
      d.lbstatus.SetCaption(text);
    }
  }
}

void VersionAbfrage(Datenholen& d, const std::function<int32_t(int32_t)>& auswaehlen) {
  const int32_t zeilen = d.MSFlexGrid1.Rows();
  // Row 0 is skipped; with 4 grid rows, rows 1 to 3 are queried.
  for (int32_t zeile = 1; zeile < zeilen; ++zeile) {
    // rc starts at -99, so a row whose call throws is coloured as failed.
    int32_t rc = -99;
    try {
      d.MSFlexGrid1.SetRow(zeile);
      // Without a selector, the grid row is used unchanged as the collector row.
      const int32_t akt = auswaehlen ? auswaehlen(zeile) : zeile;
      rc = Alle_Tolv_GetVersionUndRTCTime(d, akt, 0);
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
      const std::string text = "Fehler in Alle_Tolv_GetVersionUndRTCTime : " + LetzterFehler;
      LogSchreiben(text);
      d.lbstatus.SetCaption(text);
    }
    FlexGridZeileFaerben(d.MSFlexGrid1, rc == 0 ? 65280 : 255, zeile);
  }
}

}  // namespace orvo
