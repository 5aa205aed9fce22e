/*
 * Runs the operator's single fetch for the collector row selected in the window.
 * cmdASCIIDatenholen stops Timer2, marks the program busy and reads the collector through
 * Alle_Tolv_Datenholen. Only when that returns a non-negative code does it enter the readings and
 * the portal read times. It then gives the busy state and Timer2 back. Each step is wrapped so
 * that an exception is logged and the next step still runs, while Lumio_AlleDatensammerEintragen
 * repeats the entering half without a read and lets exceptions through.
 */
#include "orvomaster/program/single_run.h"

#include <exception>
#include <functional>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/read_time_bookkeeping.h"
#include "orvomaster/program/collector_read.h"
#include "orvomaster/program/readings_after_read.h"
#include "platform/vb/convert.h"

namespace orvo {

void cmdASCIIDatenholen(Datenholen& d, ZyklusFenster& f, ZyklusFelder& z) {
  // Stays -1 until the read's outcome is known, then becomes -3 for a failed read or -2 for the
  // entering branch; the trap logs whatever value is current when it fires.
  int32_t status = -1;
  // Runs one step; an error is logged with the status reached and the run goes on.
  auto schritt = [&](const std::function<void()>& s) {
    try {
      s();
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
      LogSchreiben("Fehler fehlercmdASCIIDatenholen_Click err=" + LetzterFehler +
                   " Status = " + std::to_string(status));
    }
  };
  const int32_t zeile = f.AktTolvZeile;
  // Gives an empty name for a row outside TolvListe, so the log lines never throw for a bad
  // selection; the entering step uses at() instead, whose throw the trap catches.
  auto name = [&]() -> std::string {
    return zeile >= 0 && static_cast<size_t>(zeile) < TolvListe.size()
               ? TolvListe[static_cast<size_t>(zeile)].iername
               : std::string();
  };
  bool timer2_war_an = false;
  int32_t rc = 0;
  schritt([&] {
    // Timer2's state is taken before it is stopped, so the closing step restarts it only if it
    // ran; an unset Timer2Aktiv counts as off.
    timer2_war_an = f.Timer2Aktiv && f.Timer2Aktiv();
    if (f.Timer2Setzen) f.Timer2Setzen(false);
  });
  schritt([&] {
    Beschaeftigt = 1;
    z.laeuft = true;
    AbbruchAlle = "";
  });
  schritt([&] {
    if (f.TastenEinzellauf) f.TastenEinzellauf();
  });
  schritt([&] { LogZeile(d, "Starte Connect " + name()); });
  // If this throws, rc keeps its initial 0 and the entering branch below still runs.
  schritt([&] { rc = Alle_Tolv_Datenholen(d, zeile, f.Uhrzeitsetzen, z.MaxDatensaetzeProLauf); });
  if (rc < 0) {
    status = -3;
    LogSchreibenAdmin("Fehler in Alle_Tolv_Datenholen : rc = " + std::to_string(rc) + "   " +
                      LetzterFehler);
  } else {
    status = -2;
    LogSchreibenAdmin("Starte Tolv_ZaehlerstaendeEintragen");
    schritt([&] {
      const platform::vb::Variant eintrag = ZaehlerstaendeNachLesen(
          d, TolvListe.at(static_cast<size_t>(zeile)), f.ImportZStand ? 1 : 0);
      LogSchreibenAdmin("Beendet Tolv_ZaehlerstaendeEintragen : rc = " +
                        platform::vb::CStr(eintrag) + "   " + LetzterFehler);
    });
    schritt([&] {
      LogZeile(d, "Starte Lumio_Alle_TabellenMaxTmEintragen " + name());
      LogSchreibenAdmin("Starte Alle_TabellenMaxTmEintragen");
    });
    schritt([&] {
      // Cleared right before the table step, so the log line after it shows only what this step or
      // its trap left.
      LetzterFehler = "";
      Lumio_Alle_TabellenMaxTmEintragen(rohdaten, adoExport, MandantNr);
    });
    LogSchreibenAdmin("Fertig Alle_TabellenMaxTmEintragen errorcode = " + LetzterFehler);
  }
  schritt([&] {
    // Runs after success and failure alike, before the busy state is cleared.
    if (f.DatenholenAbbrechenClick) f.DatenholenAbbrechenClick();
  });
  // The busy flag is given back also when Timer2 was off, so the scheduler is never barred.
  schritt([&] {
    z.laeuft = false;
    Beschaeftigt = 0;
    if (timer2_war_an && f.Timer2Setzen) f.Timer2Setzen(true);
  });
  schritt([&] {
    LogZeile(d, "Fertig mit Datenholen " + name());
    d.lbstatus.SetCaption("Fertig");
    LogSchreibenAdmin("Fertig cmdASCIIDatenholen_Click");
  });
  z.laeuft = false;
}

void Lumio_AlleDatensammerEintragen(Datenholen& d, const ZyklusFenster& f) {
  const int32_t zeile = f.AktTolvZeile;
  // at() throws for a row outside the list; with no trap here the exception reaches the caller.
  TolvTyp& record = TolvListe.at(static_cast<size_t>(zeile));
  const platform::vb::Variant eintrag = ZaehlerstaendeNachLesen(d, record, f.ImportZStand ? 1 : 0);
  LogSchreibenAdmin("Beendet Tolv_ZaehlerstaendeEintragen : rc = " + platform::vb::CStr(eintrag) +
                    "   " + LetzterFehler);
  // Widens the grid to 10 columns so columns 8 and 9 exist before they are written.
  if (d.MSFlexGrid1.Cols() < 10) d.MSFlexGrid1.SetCols(10);
  // Only the first HS_Datei entry supplies the shown read time and position.
  int32_t gelesen_bis = record.HS_Datei[0].HS_PosLastReadTm;
  d.MSFlexGrid1.SetTextMatrix(zeile, 8, TmToText(gelesen_bis));
  d.MSFlexGrid1.SetTextMatrix(zeile, 9, std::to_string(record.HS_Datei[0].HS_PosLastRead));
  LogZeile(d, "Starte Lumio_Alle_TabellenMaxTmEintragen " + record.iername);
  LogSchreibenAdmin("Starte Alle_TabellenMaxTmEintragen");
  Lumio_Alle_TabellenMaxTmEintragen(rohdaten, adoExport, MandantNr);
  LogSchreibenAdmin("Fertig Alle_TabellenMaxTmEintragen");
}

}  // namespace orvo
