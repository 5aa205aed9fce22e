#include "orvomaster/readings/grid_readings.h"

#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/readings/reading_rows.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The collector whose logger counts its time from another epoch: its times get this many
// seconds added whatever offset the caller gives.
constexpr int64_t kS2238Versatz = 619644600;

bool Abgebrochen() { return AbbruchTage == "Abbrechen"; }

// The time of a grid cell: its number rounded to a Long, 0 for an empty or non-numeric text.
int32_t ZeitAusZelle(const std::string& text) {
  if (!vb::IsNumeric(vb::Variant(text))) return 0;
  return vb::CLng(vb::Variant(vb::Val(text)));
}

}  // namespace

void ADO_ZaehlerstaendeEingangSchreiben(platform::db::Recordset& rs,
                                        const platform::ui::FlexGridModel& grid, TolvTyp& tolv,
                                        int32_t zeitSpalte, int32_t ersteWertSpalte,
                                        StatusLabel& status, bool werteSindZaehlerstaende,
                                        int32_t zeitVersatz, int32_t einzelZeile) {
  int32_t von = 1;
  int32_t bis = grid.Rows() - 1;
  if (einzelZeile != 0) von = bis = einzelZeile;
  for (int32_t r = von; r <= bis && !Abgebrochen(); ++r) {
    int32_t zellZeit = ZeitAusZelle(grid.TextMatrix(r, zeitSpalte));
    if (zellZeit <= 999999) continue;
    const int64_t versatz = tolv.iername == "S2238" ? kS2238Versatz : zeitVersatz;
    const int64_t verschoben = zellZeit + versatz;
    if (verschoben > INT32_MAX || verschoben < INT32_MIN) vb::Raise(vb::kErrOverflow);
    const int32_t tm = static_cast<int32_t>(verschoben);
    for (int32_t k = 1; k <= tolv.AnzEing; ++k) {
      platform::ui::DoEvents();
      if (Abgebrochen()) break;
      TolvEing& eing = tolv.Eing[CheckedIndex(k, kMaxEingNr)];
      if (eing.lznr == 0) continue;
      status.SetCaption("Schreibe " + tolv.iername + " Eingang " + std::to_string(k) + "  " +
                        TmToText(zellZeit));
      platform::ui::DoEvents();
      if (tm <= eing.PeakLastReadTm) continue;
      const double wert = ZahlAusText(vb::Variant(grid.TextMatrix(r, k + ersteWertSpalte - 1)));
      // Divided as VB divides: a pulse value of 0 raises to the caller.
      const double zstand =
          werteSindZaehlerstaende
              ? wert
              : vb::CDbl(vb::Variant(wert) / vb::Variant(eing.impulse)) + eing.PeakLastReadZStand;
      if (ADO_ZaehlerstandSchreiben(rs, eing.lznr, tm, eing.Tarif, zstand, false) == 0) {
        eing.PeakLastReadZStand = zstand;
        eing.PeakLastReadTm = tm;
      }
    }
  }
}

}  // namespace orvo
