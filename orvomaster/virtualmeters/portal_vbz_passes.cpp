/*
 * Loads the selection of a formula meter and its VBZ meter, then computes the VBZ meter's readings
 * in passes. VbzAuswahlLaden fills a PortalVbzAuswahl with the converted formula, the VBZ meter's
 * id and index type, its span, the parts grid and the parts' common period. VbzZaehlerBerechnen
 * reads that state and moves it forward: after each saved pass it rereads the span through
 * VbzSpanneLesen, so the next pass starts after the readings just stored. VbzAuswahlLaden must run
 * first, with the same grid later passed to VbzZaehlerBerechnen.
 */
#include "orvomaster/virtualmeters/portal_vbz_passes.h"

#include <algorithm>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/formula_meters.h"
#include "orvomaster/portal/meter_readings_store.h"
#include "orvomaster/virtualmeters/formula_notation.h"
#include "orvomaster/virtualmeters/portal_formula_computation.h"
#include "platform/vb/arithmetic.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

int32_t VbzSpanneLesen(db::Connection& portal, PortalVbzAuswahl& auswahl) {
  // The Max fields end up holding the last reading's time and value; VBZMaxTm is what later
  // decides where a pass starts.
  return Lumio_meter_GetTmMinMax_und_ZStandMinMax(portal, MandantNr, auswahl.AktVBZMeterID,
                                                  auswahl.VBZMaxTm, auswahl.VBZMaxWert,
                                                  auswahl.VBZMinTm, auswahl.VBZMinWert, 1);
}

int32_t VbzAuswahlLaden(db::Connection& portal, int32_t kunden_id, int32_t formel_id,
                        const std::string& meter_nr, const std::string& formel,
                        platform::ui::FlexGrid& teile, PortalVbzAuswahl& auswahl) {
  // Clears the whole selection first, so no span or id left from a previously selected meter can
  // move this meter's pass start.
  auswahl = PortalVbzAuswahl{};
  auswahl.AktFormelMeterID = formel_id;
  std::string text = formel;
  auswahl.AktFormelTxt = FormelZeichenErsetzen(text);
  auswahl.AktVBZMeterNr = "VBZ " + meter_nr;
  auswahl.AktVBZMeterID =
      LumioGetMeter_ID_AusMeterNr(portal, kunden_id, auswahl.AktVBZMeterNr, auswahl.AktVBZIndexTyp);
  Lumio_Formelzaehler_TeileInGrid(portal, formel_id, teile);
  // Its result is ignored here; only the common period's result is returned.
  VbzSpanneLesen(portal, auswahl);
  std::string liste;
  return Lumio_Formelzaehler_TeileTmMinMax(portal, MandantNr, formel_id, auswahl.TeileTmVon,
                                           auswahl.TeileTmBis, 1, liste);
}

VbzDurchlauf VbzZaehlerBerechnen(db::Connection& portal, const platform::ui::FlexGrid& teile,
                                 PortalVbzAuswahl& auswahl, int32_t durchlaeufe,
                                 int32_t max_viertelstunden, ScriptControl& script,
                                 FormelTabelle& tabelle, const std::function<void()>& vor_durchlauf,
                                 const std::function<void(const FormelTabelle&)>& zeigen) {
  // With durchlaeufe of 0 or less, no pass runs and ZuKurz is returned.
  VbzDurchlauf ergebnis = VbzDurchlauf::ZuKurz;
  for (int32_t durchlauf = 1; durchlauf <= durchlaeufe; ++durchlauf) {
    // Example: VBZMaxTm = T0+900 and TeileTmVon = T0 give start = T0+900, so readings already
    // stored are not computed again.
    const int32_t start = std::max(auswahl.VBZMaxTm, auswahl.TeileTmVon);
    int32_t ende = auswahl.TeileTmBis;
    const double viertelstunden = vb::Round((static_cast<double>(ende) - start) / 900);
    // Example: start T0+900 and parts' end T0+3600 give 3 quarter hours; with max 2, ende becomes
    // T0+2700.
    if (viertelstunden > max_viertelstunden) ende = start + max_viertelstunden * 900;
    // Runs before the length check, so it also runs on the pass that then ends as too short.
    if (vor_durchlauf) vor_durchlauf();
    // Computed in 64 bits so the difference cannot overflow. Once the data runs out, a run that
    // saved earlier passes still ends here with ZuKurz.
    if (static_cast<int64_t>(ende) - start < 900) return VbzDurchlauf::ZuKurz;
    // A failed computation leaves a table of zeros behind the parts' times: saving it would
    // store them for good, since the next pass starts after them.
    if (Lumio_Meter_Formelzaehler_Berechnen(portal, teile, start, ende, auswahl.AktFormelTxt,
                                            script, tabelle, auswahl.AktVBZMeterNr) < 0) {
      LogSchreiben("Fehler VBZ berechnen : Zähler " + auswahl.AktVBZMeterNr + " Formel " +
                   auswahl.AktFormelTxt +
                   " nicht berechnet, nichts gespeichert : " + LetzterFehler);
      // The span is not reread, so VBZMaxTm keeps its value.
      return VbzDurchlauf::Fehler;
    }
    // An id of 0 ends the run after the computation, before anything is shown or saved.
    if (auswahl.AktVBZMeterID == 0) return VbzDurchlauf::KeinZaehler;
    if (zeigen) zeigen(tabelle);
    ergebnis = VbzDurchlauf::Berechnet;
    // A negative id is shown but not saved; since the span is not reread, each remaining pass
    // computes the same window again.
    if (auswahl.AktVBZMeterID < 0) continue;
    auswahl.AktVBZIndexID = 1;
    double startwert = 0;
    // Without an earlier reading the saved total starts from 0.
    if (auswahl.VBZMaxTm > 0) {
      Lumio_meter_WertBeiTm(portal, MandantNr, auswahl.AktVBZMeterID, 1, auswahl.VBZMaxTm,
                            startwert);
    }
    const int32_t gespeichert = Lumio_Meter_Formelzaehler_Speichern(
        portal, MandantNr, auswahl.AktVBZMeterID, auswahl.VBZMaxTm, startwert, tabelle,
        auswahl.AktVBZIndexID, auswahl.AktVBZIndexTyp);
    if (gespeichert == -1) {
      LetzterFehler = "Fehler VBZ speichern";
      return VbzDurchlauf::NichtsNeues;
    }
    ergebnis = VbzDurchlauf::Gespeichert;
    // Rereading moves VBZMaxTm past the readings just saved; without it, every pass would repeat
    // the same window.
    VbzSpanneLesen(portal, auswahl);
  }
  return ergebnis;
}

}  // namespace orvo
