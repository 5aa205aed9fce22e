/*
 * Runs the "Datenholen alle" cycle as a fixed sequence of steps, each wrapped by Schritt, so an
 * exception is logged into the cycle's log and the daily log and the next step still runs. The
 * cycle marks Beschaeftigt and z.laeuft, switches Timer2 off while remembering its state, and
 * clears the status column of the collector grid. It then hands the record and pass limits to
 * ADO_Tolv_DatenHolenPeakASCIIAlle. Follow-up work on the fresh data comes next: Mandant 2500's
 * M-Bus import, the virtual meters unless cancelled, and the counter files into the table when
 * ImportZStand is set.
 */
#include "orvomaster/program/fetch_cycle.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_log.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/portal/mbus_meter_import.h"
#include "orvomaster/program/collection_run.h"
#include "orvomaster/virtualmeters/computation_service.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// Text goes through Val and then CLng, so text with no leading number gives 0; for the pass count
// that 0 is raised to 1 by the caller.
int32_t Zahl(const std::string& text) {
  return platform::vb::CLng(Variant(platform::vb::Val(text)));
}

// Runs one step of the cycle; an error is reported and the cycle goes on.
void Schritt(Datenholen& d, const std::function<void()>& schritt) {
  try {
    schritt();
  } catch (const std::exception& e) {
    // The message stays in LetzterFehler, and the counter-file entry's log line appends it later.
    LetzterFehler = e.what();
    LogZeile(d, "Fehler Alle Datenholen " + LetzterFehler);
    LogSchreiben("Fehler Alle Datenholen " + LetzterFehler);
  }
}

void MBusImport(Datenholen& d) {
  int16_t engine_type = 0;
  Lumio_MBusZaehlerImport_RB6(adoExport, engine_type, d.lbstatus, false);
}

// Mandant 2500's second import, after the busy flag was given back.
void ZweiterMBusImport(Datenholen& d) {
  // Both log lines name the import mode as the text form of false.
  const std::string falsch = platform::vb::CStr(Variant(false));
  LogSchreiben(" Start RB6_In_LumioUebertragen Neu Import = " + falsch);
  int16_t engine_type = 0;
  // A result of 0 logs LetzterFehler as it stands; any other result logs it under an error
  // heading.
  if (Lumio_MBusZaehlerImport_RB6(adoExport, engine_type, d.lbstatus, false) == 0) {
    LogSchreiben(LetzterFehler);
  } else {
    LogSchreiben("Fehler Lumio_MBusZaehlerImport_RB6 \r\n" + LetzterFehler);
  }
  LogSchreiben(" Ende RB6_In_LumioUebertragen Neu Import = " + falsch);
  LogZeile(d, "Beendet Import M-Bus Zähler");
}

void VirtuelleZaehler(Datenholen& d, ZyklusFelder& z) {
  if (z.VBZNichtberechnen != 0) {
    LogZeile(d, "VBZ NICHT berechnen");
    return;
  }
  d.lbstatus.SetCaption("Berechne virtuelle Zähler");
  LogZeile(d, "Starte VBZ berechnen");
  // When UhrzeitSetzenGesperrt(true) returns true, the computation is skipped and no "Fertig" line
  // is logged.
  if (UhrzeitSetzenGesperrt(true)) return;
  VirtuelleZaehlerBerechnen();
  LogZeile(d, "Fertig VBZ berechnen");
}

}  // namespace

void cmdASCIIDatenholenAlle(Datenholen& d, ZyklusFenster& f, ZyklusFelder& z) {
  bool timer2_war_an = false;
  int32_t durchlaeufe = 1;
  // Reset at the start, so only a cancel during this run skips the virtual meters.
  Schritt(d, [&] { z.VBZNichtberechnen = 0; });
  Schritt(d, [&] {
    // An empty Timer2Aktiv counts as off, so Timer2 is then not switched back on at the end.
    timer2_war_an = f.Timer2Aktiv && f.Timer2Aktiv();
    if (f.Timer2Setzen) f.Timer2Setzen(false);
  });
  Schritt(d, [&] {
    Beschaeftigt = 1;
    z.laeuft = true;
    AbbruchAlle = "";
  });
  Schritt(d, [&] {
    if (f.TastenLaufend) f.TastenLaufend(true);
  });
  Schritt(d, [&] {
    durchlaeufe = Zahl(f.Durchlaeufe);
    // For example, Text4(2) holding "0" or "" gives one pass.
    if (durchlaeufe < 1) durchlaeufe = 1;
  });
  Schritt(d, [&] { LogZeile(d, "Starte Datenholen alle"); });
  Schritt(d, [&] {
    d.txtMasterMail = platform::vb::CStr(Variant(platform::vb::Now())) + "\t" + f.Titel +
                      " R=" + std::to_string(kProgrammRevision) + "  " + MandantNr +
                      " Starte Datenholen alle\r";
  });
  Schritt(d, [&] {
    // Eleven columns make sure column 10 exists; its text is cleared in every row from 1, and the
    // header row is kept.
    d.MSFlexGrid1.SetCols(11);
    for (int32_t zeile = 1; zeile < d.MSFlexGrid1.Rows(); ++zeile) {
      d.MSFlexGrid1.SetTextMatrix(zeile, 10, "");
    }
  });
  Schritt(d, [&] { z.MaxDatensaetzeProLauf = Zahl(f.MaxDatensaetze); });
  Schritt(d, [&] {
    if (MandantNr == "8210") rohdaten.Execute("delete from MinMaxTm");
  });
  Schritt(d, [&] {
    SammelLaufWerte werte;
    werte.Uhrzeitsetzen = f.Uhrzeitsetzen;
    werte.MaxDatenSaetze = z.MaxDatensaetzeProLauf;
    werte.MaxDurchgang = durchlaeufe;
    werte.ZStaendeEintragen = true;
    werte.AktTolvZeile = f.AktTolvZeile;
    ADO_Tolv_DatenHolenPeakASCIIAlle(d, werte, z.txtMasterMailFehler);
    // The collection run may change the record limit, so it is written back into the shared
    // fields.
    z.MaxDatensaetzeProLauf = werte.MaxDatenSaetze;
  });
  Schritt(d, [&] {
    LogZeile(d, "Datenholen alle beendet");
    MailZeile(d, "Datenholen beendet ");
  });
  Schritt(d, [&] {
    if (MandantNr != "2500") return;
    LogZeile(d, "Starte Import M-Bus Zähler");
    if (!UhrzeitSetzenGesperrt(true)) MBusImport(d);
    LogZeile(d, "Import M-Bus Zähler beendet");
  });
  Schritt(d, [&] { VirtuelleZaehler(d, z); });
  Schritt(d, [&] {
    if (!f.ImportZStand) return;
    LogZeile(d, "Eintrag in Tabelle Zählerstände starten." + LetzterFehler);
    if (!UhrzeitSetzenGesperrt(true) && f.ZaehlerdateienInTabelle) f.ZaehlerdateienInTabelle();
  });
  // Given back here, before the second import, so Timer2 and other work may run during it.
  Schritt(d, [&] {
    Beschaeftigt = 0;
    if (timer2_war_an && f.Timer2Setzen) f.Timer2Setzen(true);
  });
  Schritt(d, [&] {
    if (MandantNr == "2500") ZweiterMBusImport(d);
  });
  Schritt(d, [&] {
    z.laeuft = false;
    if (f.TastenLaufend) f.TastenLaufend(false);
    d.lbstatus.SetCaption("Fertig");
  });
  // Set once more outside the traps, so the cycle always ends with laeuft false.
  z.laeuft = false;
}

}  // namespace orvo
