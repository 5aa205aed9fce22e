/*
 * Computes the marked rows of the virtual-meter list. AlleBerechnen marks every row and calls
 * VBZ_PeakBerechnenAlle until no row needs another pass. Each pass hands every row marked 1 to
 * ZeileBerechnen, which takes the row, checks its formula, derives its periods and computes at
 * most kVbzSlotsProDurchlauf slots. The mark column is the state passes share: "1" after a row is
 * taken means a backlog remains. The global AlleBerechnenAbbrechen is read after each row to stop
 * early.
 */
#include "orvomaster/virtualmeters/list_computation.h"

#include <exception>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/virtualmeters/formula_evaluation.h"
#include "orvomaster/virtualmeters/period_computation.h"
#include "orvomaster/virtualmeters/state.h"
#include "platform/db/ado_enums.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

void ZeileBerechnen(VbzListenZeile& zeile, VbzAuswahl& auswahl, ScriptControl& sc) {
  std::string formel;
  int32_t lznr = 0;
  std::string teile;
  zeile.DName.clear();  // set again only by a take that gets through
  VBZ_In_GridEintragen(zeile, auswahl, formel, lznr, teile);
  if (lznr == 0) return;
  // The formula is checked before the derivation, so a formula that fails reads and writes no
  // file.
  if (!VbzFormelPruefen(sc, formel, lznr)) {
    zeile.Markierung = "0";
    zeile.farbe = VbzFarbe::Rot;
    return;
  }
  // The row as taken: the derivation's file name and later clicks do not change it.
  const VbzAuftrag auftrag{zeile.DName, lznr, formel, teile};
  std::string dateiName = auswahl.AktVBZDateiName;
  const std::optional<int32_t> abgeleitet =
      VerfuegbarePeakzeitraeumeEintragen(dateiName, auswahl, lznr);
  auswahl.AktVBZDateiName = dateiName;
  if (abgeleitet == kVbzDateiUnlesbar) {
    zeile.Markierung = "0";
    zeile.farbe = VbzFarbe::Rot;
    return;
  }
  const VbzZeitraum& z = auswahl.zeitraum;
  // Unlike the single-row command, this starts right at the stored end, with no two-slot overlap.
  int32_t von = z.vorhandenBis ? *z.vorhandenBis : z.benoetigtVon.value_or(0);
  int32_t bis = z.benoetigtBis.value_or(0);
  von = (von / 900) * 900;
  bis = (bis / 900) * 900;
  zeile.Markierung = "0";
  // Example: a von of 0 and a bis of 9,000,000 give 10,000 slots, so bis becomes 4,500,000 and the
  // mark "1" asks for another pass.
  if (VbzSlotAnzahl(von, bis) > kVbzSlotsProDurchlauf) {
    bis = von + 900 * kVbzSlotsProDurchlauf;
    zeile.Markierung = "1";
  }
  const std::optional<int32_t> ergebnis = VBZ_PeakBerechnen(auftrag, von, bis, sc);
  // An empty result, from no slots or a caught error, counts as green; only a negative code is
  // red.
  zeile.farbe = ergebnis && *ergebnis < 0 ? VbzFarbe::Rot : VbzFarbe::Gruen;
}

}  // namespace

void VBZ_PeakBerechnenAlle(VbzListe& liste, VbzAuswahl& auswahl, ScriptControl& ScriptControl1,
                           const VbzRueckmeldung& rueckmeldung) {
  try {
    // The base connection is opened once per pass when it is not open.
    if (adobasis.State() != platform::db::adStateOpen) ADO_ConnectBasis();
    for (size_t i = 0; i < liste.size(); ++i) {
      if (ZellenWert(liste[i].Markierung) == 1) {
        ZeileBerechnen(liste[i], auswahl, ScriptControl1);
        if (rueckmeldung.ZeileBerechnet) rueckmeldung.ZeileBerechnet(i);
      }
      // The cancel is read after every row, taken or not.
      if (AlleBerechnenAbbrechen == 1) break;
    }
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    if (VbzAdminLog()) LogSchreiben("Fehler in VBZ_PeakBerechnenAlle : " + LetzterFehler);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    if (VbzAdminLog()) LogSchreiben("Fehler in VBZ_PeakBerechnenAlle : " + LetzterFehler);
  }
}

int32_t AlleBerechnen(VbzListe& liste, VbzAuswahl& auswahl, ScriptControl& ScriptControl1,
                      const VbzRueckmeldung& rueckmeldung) {
  // A first row without a meter means no pass at all, and 0 is returned.
  if (liste.empty() || ZellenWert(liste.front().LZNR) == 0) return 0;
  AlleBerechnenAbbrechen = 0;
  std::vector<uint8_t> durchlaeufe(liste.size(), 0);
  for (VbzListenZeile& zeile : liste) zeile.Markierung = "1";
  int32_t anzahl = 0;
  bool nochmal = true;
  while (nochmal) {
    nochmal = false;
    ++anzahl;
    VBZ_PeakBerechnenAlle(liste, auswahl, ScriptControl1, rueckmeldung);
    for (size_t i = 0; i < liste.size(); ++i) {
      if (ZellenWert(liste[i].Markierung) != 1) continue;
      if (rueckmeldung.ZeileNochmal) rueckmeldung.ZeileNochmal(static_cast<int32_t>(i) + 1);
      // A cancel stops the reports. Rows reported before it may already have asked for another
      // pass.
      if (AlleBerechnenAbbrechen == 1) break;
      // Each row may ask once: a row still marked after its first pass sets nochmal, and after its
      // second it does not, so there are at most two passes.
      if (++durchlaeufe[i] < 2) nochmal = true;
    }
  }
  return anzahl;
}

}  // namespace orvo
