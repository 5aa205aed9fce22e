/*
 * Walks the collector list for central stations, adds a start line to the log grid for each, and
 * runs the station M-Bus job for the selected ones. ergebnis holds the stage, so a caught
 * exception returns -1 before the loop and -2 within it.
 */
#include "orvomaster/program/station_mbus_pass.h"

#include <exception>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/station_read_job.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

bool IstQuelmStation(const TolvTyp& tolv) {
  // The test is case-sensitive, so "z6801" and "AZ01" are not stations.
  return !tolv.iername.empty() && tolv.iername[0] == 'Z';
}

std::string ZeitplanJetzt() {
  return platform::vb::Format(platform::vb::Now(), "dd.mm.yyyy hh:nn:ss");
}

int32_t Quelm_MBus_LetzteAuslesungAlle(Datenholen& d, const std::string& QuelmName) {
  int32_t ergebnis = -1;
  try {
    // One reconnect attempt; a basis that is still not open (State 1) gives -1.
    if (adobasis.State() != 1) ADO_ConnectBasis();
    if (adobasis.State() != 1) return -1;
    ergebnis = -2;
    for (size_t i = 1; i < TolvListe.size(); ++i) {
      if (!IstQuelmStation(TolvListe[i])) continue;
      const std::string name = TolvListe[i].iername;
      // Every station gets its line, selected or not, and DoEvents lets the grid update before the
      // job runs.
      d.Grid1.AddItem(ZeitplanJetzt() + "\t" + name + " Starte Quelm_MBus Auslesen", 1);
      platform::ui::DoEvents();
      if (QuelmName.empty() || name == QuelmName) {
        Quelm_MBus_LetzteAuslesungStation(rohdaten, d.Winsock1, d.Comm1, TolvListe[i], d.lbstatus);
      }
    }
    return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler: Quelm_MBus_LetzteAuslesungAlle > " + LetzterFehler);
    return ergebnis;
  }
}

}  // namespace orvo
