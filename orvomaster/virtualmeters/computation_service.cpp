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

VbzLauf VirtuelleZaehlerBerechnen() {
  VbzLauf lauf;
  const VbzBelegung belegung;
  if (!belegung.Erhalten()) {
    LetzterFehler = "VBZ Berechnung läuft bereits";
    lauf.belegt = true;
    return lauf;
  }
  if (adobasis.State() != platform::db::adStateOpen) ADO_ConnectBasis();
  if (adobasis.State() != platform::db::adStateOpen) {
    LetzterFehler = "Keine Verbindung Basis Datenbank";
    return lauf;
  }
  VbzListe liste;
  ListeInGrid(liste);
  VbzAuswahl auswahl;
  ScriptControl sc;
  lauf.durchlaeufe = AlleBerechnen(liste, auswahl, sc);
  for (const VbzListenZeile& zeile : liste) {
    if (zeile.farbe == VbzFarbe::Gruen) ++lauf.berechnet;
    if (zeile.farbe == VbzFarbe::Rot) ++lauf.abgelehnt;
    if (ZellenWert(zeile.Markierung) == 1) ++lauf.markiert;
  }
  return lauf;
}

}  // namespace orvo
