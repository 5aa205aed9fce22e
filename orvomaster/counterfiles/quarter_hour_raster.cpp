/*
 * Turns an irregular series of Tm and reading rows into quarter-hour arrays in two stages that
 * callers chain. RB_RohDatenAuffuellenMitRecordset rewrites the array in place into a six-column
 * series with gap fillers and per-row differences. RB_RasterNaechsteWerte or RB_RasterSlotsFuellen
 * then read that filled layout into a separate array sized by RasterDimensionieren. Each function
 * catches VB errors and leaves their description in the shared LetzterFehler instead of returning
 * a code, and DoEvents inside the loops keeps the UI responsive.
 */
#include "orvomaster/counterfiles/quarter_hour_raster.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace {

// Fixed at 900 s whatever interval the caller passes.
constexpr int64_t kViertelstunde = 900;

// Raises index error 9 for an array without cells, as reading an unfilled array does.
void NichtLeer(const WerteFeld& feld) {
  if (feld.Leer()) platform::vb::Raise(9);
}

// The raster and slot arrays: two columns more than the value array, one row per interval.
void RasterDimensionieren(const WerteFeld& feld, WerteFeld& raster, int32_t vonTm, int32_t bisTm,
                          int32_t intervall) {
  NichtLeer(feld);
  // Raising error 11 here replaces a division by zero; the caller's catch then ends its operation.
  if (intervall == 0) platform::vb::Raise(11);
  // The upper row index is (bisTm - vonTm) div intervall: 900 to 1800 at 900 gives index 1, two
  // rows; five value columns give column index 7.
  raster.ReDim(feld.LetzteSpalte() + 2, (bisTm - vonTm) / intervall);
}

}  // namespace

void RB_RohDatenAuffuellenMitRecordset(WerteFeld& feld, int32_t& intervall, int32_t& startTm) {
  LogSchreibenAdmin("Starte RB_RohDatenAuffuellenMitRecordset");
  try {
    NichtLeer(feld);
    const int32_t letzte = feld.LetzteZeile();
    int32_t startZeile = 1;
    // A zero Tm in row 0 means there is no record before the range; with row 1 also zero there is
    // no series to fill.
    if (feld(0, 0) == 0) {
      if (feld(0, 1) == 0) return;
      startZeile = 2;
    }
    // The last row is never a start row. Example: startTm T0 + 800 at 900 gives a threshold of T0
    // + 350, so T0 + 900 starts; at 2000 the threshold is T0 - 200, so T0 starts.
    for (int32_t i = 1; i <= letzte - 1; ++i) {
      if (feld(0, i) - startTm > -(intervall / 2.0)) {
        startZeile = i;
        break;
      }
    }
    if (startZeile == letzte - 1) return;

    // The series in appending order: (Tm, reading).
    std::vector<std::pair<int64_t, double>> reihe;
    reihe.emplace_back(std::llround(feld(0, startZeile)), feld(1, startZeile));
    intervall = kViertelstunde;
    for (int32_t m = startZeile + 1; m <= letzte; ++m) {
      const int64_t tm = std::llround(feld(0, m));
      const int64_t tmVorher = std::llround(feld(0, m - 1));
      if (tm - tmVorher > kViertelstunde) {
        // Filler rows at the quarter-hour ends inside the gap keep the reading before it.
        int64_t t = (tmVorher / kViertelstunde) * kViertelstunde + kViertelstunde;
        // Only a Tm below 900, such as a zero row, gets here; filling then begins at startTm.
        if (t <= kViertelstunde) t = startTm;
        // The gap from T0 to T0 + 3000 gets fillers at T0 + 900 and T0 + 1800; T0 + 2700 lies past
        // T0 + 2100.
        for (; t <= tm - kViertelstunde; t += kViertelstunde) {
          platform::ui::DoEvents();
          reihe.emplace_back(t, feld(1, m - 1));
        }
      } else {
        platform::ui::DoEvents();
      }
      reihe.emplace_back(tm, feld(1, m));
    }

    const auto anzahl = static_cast<int32_t>(reihe.size());
    // Upper row index anzahl leaves one row past the series, the closing all-zero row.
    feld.ReDim(5, anzahl);
    for (int32_t r = 0; r < anzahl; ++r) {
      feld(0, r) = feld(2, r) = static_cast<double>(reihe[r].first);
      feld(1, r) = feld(3, r) = reihe[r].second;
      if (r > 0) feld(4, r) = reihe[r].second - reihe[r - 1].second;
    }
  } catch (const platform::vb::VbError& e) {
    LetzterFehler = e.Description();
    return;
  }
  LogSchreibenAdmin("Fertig RB_RohDatenAuffuellenMitRecordset");
}

void RB_RasterNaechsteWerte(const WerteFeld& feld, WerteFeld& raster, int32_t vonTm, int32_t bisTm,
                            int32_t intervall) {
  try {
    RasterDimensionieren(feld, raster, vonTm, bisTm, intervall);
    int32_t k = 0;
    double basis = 0;
    for (int32_t s = 0; s <= raster.LetzteZeile(); ++s) {
      double t = static_cast<double>(vonTm) + static_cast<double>(intervall) * s;
      if (raster.LetzteZeile() == 1 && s == 1) t = bisTm;
      // The start distance equals t, so the first row with a smaller distance is taken.
      double besterAbstand = t;
      for (int32_t r = k; r <= feld.LetzteZeile(); ++r) {
        const double tm = feld(0, r);
        if (s == 0) basis = tm - 1;
        // A series stepping back in time starts the distance afresh.
        if (tm < basis) besterAbstand = t;
        if (tm > 0) {
          const double h = std::fabs(tm - t);
          if (h == 0) {
            k = r;
            break;
          }
          // Distances grow once the nearest row is passed, so the search stops; k carries over to
          // the next raster time.
          if (h > besterAbstand) break;
          besterAbstand = h;
          k = r;
        }
      }
      for (int32_t c = 0; c <= feld.LetzteSpalte(); ++c) raster(c, s) = feld(c, k);
      basis = feld(0, k);
    }
  } catch (const platform::vb::VbError& e) {
    LetzterFehler = e.Description();
  }
}

void RB_RasterSlotsFuellen(const WerteFeld& feld, WerteFeld& slots, int32_t& vonTm, int32_t bisTm,
                           int32_t& intervall, int32_t& modus) {
  try {
    RasterDimensionieren(feld, slots, vonTm, bisTm, intervall);
    for (int32_t r = 0; r <= feld.LetzteZeile(); ++r) {
      platform::ui::DoEvents();
      // Rows without a Tm, such as the closing zero row, are skipped.
      if (feld(2, r) <= 0) continue;
      const int32_t slot =
          MessperiodeAbStart(platform::vb::Variant(feld(2, r)), vonTm, intervall, 900);
      if (slot < 0 || slot > slots.LetzteZeile()) continue;
      slots(0, slot) = feld(0, r);
      slots(2, slot) = feld(2, r);
      slots(3, slot) = feld(3, r);
      if (modus != 0) {
        slots(1, slot) = feld(1, r);
      } else if (slots(1, slot) == 0) {
        slots(1, slot) = feld(4, r);
      } else {
        // Column 4 takes the larger of the sum so far and the new difference: differences 2 then 3
        // give 3, with 5 in column 1.
        slots(4, slot) = std::max(slots(1, slot), feld(4, r));
        slots(1, slot) += feld(4, r);
      }
    }
    // Reached only without an error, so a failure leaves the caller's mode as it was.
    modus = 1;
  } catch (const platform::vb::VbError& e) {
    LetzterFehler = e.Description();
  }
}

}  // namespace orvo
