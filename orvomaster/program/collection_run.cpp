/*
 * Runs a collection pass over the collector rows of the grid, whose row numbers index TolvListe,
 * starting at the grid's current row. Switched-off rows are marked "OK" in column 10 and skipped,
 * the others are read unless column 10 already says "OK", and peak fields are computed for every
 * row that is not switched off. The pass repeats MaxDurchgang times so that failed rows are tried
 * again, and the shared AbbruchAlle flag ends it early. At the end the raw tables' read times go
 * to the portal and the readings database is closed.
 */
#include "orvomaster/program/collection_run.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/collector_inputs.h"
#include "orvomaster/acquisition/raw_tables_slots.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/read_time_bookkeeping.h"
#include "orvomaster/program/collector_read.h"
#include "orvomaster/program/readings_after_read.h"
#include "orvomaster/readings/derived_values.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::vb::InStr;
using platform::vb::UCase;
using platform::vb::Variant;

// A row that the run does not read: switched off, removed, closed or without address.
bool Abgeschaltet(const std::string& adresse) {
  const std::string a = UCase(adresse);
  // InStr counts from 1, so > 0 means the word occurs anywhere, in any letter case; an empty
  // address also counts as switched off.
  return InStr(a, "OFFLINE") > 0 || InStr(a, "AUSGEBAUT") > 0 || InStr(a, "GESCHLOSSEN") > 0 ||
         adresse.empty();
}

// The readings of the collector just read, into the readings tables and the portal.
void ZaehlerstaendeEintragen(Datenholen& d, TolvTyp& record) {
  // For S2820 the input counts are forced to 16 and its meters loaded again before the readings
  // are entered.
  if (record.iername == "S2820") {
    record.AnzEing = 16;
    record.HS_Datei[0].HS_AnzEing = 16;
    ADO_Tolv_Zaehler_Laden(record);
  }
  ZaehlerstaendeNachLesen(d, record, 1);
}

// Reads the collector of `zeile`; false when the operator cancelled the whole run.
bool ZeileLesen(Datenholen& d, SammelLaufWerte& werte, int32_t zeile) {
  TolvTyp& record = TolvListe[static_cast<size_t>(zeile)];
  // Cleared first, so that only a cancel during this row's read is seen below.
  AbbruchAlle = "";
  FlexGridZeileMarkieren(d.MSFlexGrid1, zeile);
  if (!d.MSFlexGrid1.RowIsVisible(zeile)) {
    int32_t oben = zeile;
    FlexGridTopRowSetzen(d.MSFlexGrid1, oben);
  }
  LogZeile(d, "Starte Datenholen für " + record.iername);
  MailZeile(d, "Starte Datenholen für " + record.iername);
  Alle_Tolv_Datenholen(d, zeile, werte.Uhrzeitsetzen, werte.MaxDatenSaetze);
  // The Z6801 computation runs even when the read was cancelled, and its result goes only to the
  // log.
  if (record.iername == "Z6801") {
    const int32_t rc = Modbus_Sinus_SL_Berechnen(rohdaten, "Z6801", "E015", "E016", "E020");
    if (rc < 0) {
      LogZeile(d,
               "Fehler Z6801 Sinus SL berechnen rc = " + std::to_string(rc) + "  " + LetzterFehler);
    } else {
      LogZeile(d, "Ok Z6801 Sinus SL berechnen Anz berechnet = " + std::to_string(rc));
    }
  }
  // After a cancel no readings are entered; the second check catches a cancel raised while
  // entering them.
  if (AbbruchAlle == "AbbrechenAlle") return false;
  if (werte.ZStaendeEintragen) ZaehlerstaendeEintragen(d, record);
  return AbbruchAlle != "AbbrechenAlle";
}

}  // namespace

int32_t AdressSpalte(const platform::ui::FlexGrid& grid) {
  for (int32_t col = 0; col < grid.Cols(); ++col) {
    // Only header row 0 is searched, without letter case; with -1 the run treats every row as
    // switched off.
    if (UCase(grid.TextMatrix(0, col)) == "MODEMNR") return col;
  }
  return -1;
}

bool Gelesen(const std::string& zustand) { return UCase(zustand) == "OK"; }

void ADO_Tolv_DatenHolenPeakASCIIAlle(Datenholen& d, SammelLaufWerte& werte,
                                      std::string& txtMasterMailFehler) {
  platform::ui::FlexGrid& grid = d.MSFlexGrid1;
  AbbruchAlle = "";
  const int32_t start = grid.Row();
  const int32_t letzte = static_cast<int32_t>(TolvListe.size()) - 1;
  const int32_t adresse = AdressSpalte(grid);
  // Column 10 holds each row's state, so the grid gets at least 11 columns.
  if (grid.Cols() < 11) grid.SetCols(11);

  if (werte.AktTolvZeile >= 0 && werte.AktTolvZeile <= letzte &&
      TolvListe[static_cast<size_t>(werte.AktTolvZeile)].iername == "Z5001") {
    const std::string text = "Verbindung zu MySQL Datenbank nicht benötigt " +
                             TolvListe[static_cast<size_t>(werte.AktTolvZeile)].iername;
    LogZeile(d, text);
    LogSchreiben(text);
  }

  bool abgebrochen = false;
  // A MaxDurchgang below 1 still gives one pass.
  const int32_t durchgaenge = werte.MaxDurchgang < 1 ? 1 : werte.MaxDurchgang;
  for (int32_t durchgang = 0; durchgang < durchgaenge && !abgebrochen; ++durchgang) {
    if (durchgang > 0) grid.SetRow(1);
    // Both TolvListe and the grid's row count bound the rows.
    for (int32_t zeile = start; zeile <= letzte && zeile < grid.Rows(); ++zeile) {
      if (zeile < 1) continue;  // the header row is no collector
      const std::string& name = TolvListe[static_cast<size_t>(zeile)].iername;
      if (Abgeschaltet(adresse < 0 ? "" : grid.TextMatrix(zeile, adresse))) {
        grid.SetTextMatrix(zeile, 10, "OK");
        LogZeile(d, "Keine IP " + name);
        continue;
      }
      // A row already "OK", from an earlier pass or run, is not read again, but its peak fields
      // below are still computed.
      if (!Gelesen(grid.TextMatrix(zeile, 10)) && !ZeileLesen(d, werte, zeile)) {
        abgebrochen = true;
        break;
      }
      ADO_PeakFelderBerechnen(TolvListe[static_cast<size_t>(zeile)], " Where TmPeaknr Is null");
    }
  }

  // After a cancel the unread rows are not counted and no error is set for the mail.
  if (!abgebrochen) {
    int32_t ungelesen = 0;
    for (int32_t zeile = start < 1 ? 1 : start; zeile <= letzte && zeile < grid.Rows(); ++zeile) {
      if (!Gelesen(grid.TextMatrix(zeile, 10))) ++ungelesen;
    }
    if (ungelesen > 0) txtMasterMailFehler = "_Fehler festgestellt";
  }

  LogSchreibenAdmin("Starte Lumio_Alle_TabellenMaxTmEintragen");
  // This runs after a cancel too.
  Lumio_Alle_TabellenMaxTmEintragen(rohdaten, adoExport, MandantNr);
  LogSchreibenAdmin("Beende Lumio_Alle_TabellenMaxTmEintragen");
  try {
    if (ado_ZStaende.State() != 0) ado_ZStaende.Close();
  } catch (const std::exception&) {
    // A readings database that will not close does no harm here.
  }
}

}  // namespace orvo
