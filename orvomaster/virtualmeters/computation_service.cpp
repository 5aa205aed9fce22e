/*
 * Runs the computation of all virtual meters, or of a list the caller already holds, without a
 * window. Each entry point first takes a VbzBelegung for the whole call and returns the busy
 * result when Erhalten fails. It then makes sure the basis database is open and hands the list to
 * AlleBerechnen. Finally it counts the rows' colours and marks into a VbzLauf.
 */
#include "orvomaster/virtualmeters/computation_service.h"

#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/virtualmeters/list_computation.h"
#include "orvomaster/virtualmeters/script_control.h"
#include "orvomaster/virtualmeters/state.h"
#include "orvomaster/virtualmeters/virtual_meter_list.h"
#include "orvomaster/virtualmeters/virtual_meter_row.h"
#include "platform/db/ado_enums.h"

namespace orvo {

namespace {

// Whether the basis database is open, connecting it when closed.
bool BasisVerbunden() {
  // Connects only when the basis is not open, then checks the state again, so a failed connect
  // falls through to the error text and false.
  if (adobasis.State() != platform::db::adStateOpen) ADO_ConnectBasis();
  if (adobasis.State() == platform::db::adStateOpen) return true;
  LetzterFehler = "Keine Verbindung Basis Datenbank";
  return false;
}

// Green rows count as computed and red rows as refused; a row of any other colour counts as
// neither. A row adds to markiert only when its Markierung cell reads 1, independent of its
// colour.
VbzLauf Berechnen(VbzListe& liste, VbzAuswahl& auswahl, ScriptControl& sc,
                  const VbzRueckmeldung& rueckmeldung = {}) {
  VbzLauf lauf;
  lauf.durchlaeufe = AlleBerechnen(liste, auswahl, sc, rueckmeldung);
  for (const VbzListenZeile& zeile : liste) {
    if (zeile.farbe == VbzFarbe::Gruen) ++lauf.berechnet;
    if (zeile.farbe == VbzFarbe::Rot) ++lauf.abgelehnt;
    if (ZellenWert(zeile.Markierung) == 1) ++lauf.markiert;
  }
  return lauf;
}

VbzLauf Belegt() {
  LetzterFehler = "VBZ Berechnung läuft bereits";
  VbzLauf lauf;
  lauf.belegt = true;
  return lauf;
}

}  // namespace

VbzLauf VirtuelleZaehlerBerechnen() {
  // The const local stays alive until return, so the mark is held through the whole computation.
  const VbzBelegung belegung;
  if (!belegung.Erhalten()) return Belegt();
  // The default VbzLauf, with belegt false and every count 0, tells a failed connection from an
  // empty list only through LetzterFehler.
  if (!BasisVerbunden()) return {};
  VbzListe liste;
  ListeInGrid(liste);
  VbzAuswahl auswahl;
  ScriptControl sc;
  return Berechnen(liste, auswahl, sc);
}

// Same sequence as VirtuelleZaehlerBerechnen, but the caller's list, selection and script control
// are used and passed through unchanged.
VbzLauf ListeBerechnen(VbzListe& liste, VbzAuswahl& auswahl, ScriptControl& ScriptControl1,
                       const VbzRueckmeldung& rueckmeldung) {
  const VbzBelegung belegung;
  if (!belegung.Erhalten()) return Belegt();
  if (!BasisVerbunden()) return {};
  return Berechnen(liste, auswahl, ScriptControl1, rueckmeldung);
}

}  // namespace orvo
