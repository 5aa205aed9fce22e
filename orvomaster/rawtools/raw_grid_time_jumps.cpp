/*
 * Scans the raw grid in two passes for timing and record-number faults, marks each found row in
 * kFarbeBefund and collects the texts for two messages. The first pass compares each data row with
 * the one above for a falling Tm and a record-number jump. The second pass detects time gaps,
 * inserts filler rows into the grid, and then tests for falling record numbers across those
 * fillers. Insertions shift rows down, so the second pass tracks where its starting row ended up
 * and moves ersterBefund along with it. UhrzeitMeldung and SpeicherMeldung turn the result into
 * text.
 */
#include "orvomaster/rawtools/raw_grid_time_jumps.h"

#include <algorithm>
#include <cmath>

#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// A cell read as a number written with a decimal point (Val); empty or no number gives 0.
double Zahl(const ui::FlexGrid& grid, int32_t row, int32_t col) {
  return vb::Val(grid.TextMatrix(row, col));
}

void Markieren(ui::FlexGrid& grid, int32_t row) {
  grid.SetRow(row);
  FlexGridZeileFaerben(grid, kFarbeBefund, row);
}

std::string BefundZeile(const ui::FlexGrid& grid, int32_t r, bool mitNr) {
  std::string zeile = grid.TextMatrix(r, mitNr ? kSpalteSatzNr : kSpalteDT);
  if (mitNr) {
    zeile += "  Zeile = " + std::to_string(r) + "  Nr = " + grid.TextMatrix(r, kSpalteNr);
  }
  return zeile + "\r";
}

}  // namespace

ZeitspruengeErgebnis ZeitspruengeSuchen(ui::FlexGrid& grid) {
  ZeitspruengeErgebnis e;
  const int32_t zeilen1 = grid.Rows();
  for (int32_t r = 2; r <= zeilen1 - 1; ++r) {
    const double tm0 = Zahl(grid, r - 1, kSpalteTm);
    const double tm1 = Zahl(grid, r, kSpalteTm);
    // A row whose Tm is 0 or empty never counts as a clock error; T followed by T - 900 does.
    if (tm0 > tm1 && tm1 > 0) {
      e.listeA += BefundZeile(grid, r, true);
      Markieren(grid, r);
      ++e.uhrzeitFehler;
    }
    if (Zahl(grid, r, kSpalteSatzNr) - Zahl(grid, r - 1, kSpalteSatzNr) > 1) {
      Markieren(grid, r);
      e.listeB += grid.TextMatrix(r, kSpalteDT) + "\r";
      // Post-increment: only the first memory finding sets ersterBefund.
      if (e.speicher++ == 0) e.ersterBefund = r;
    }
  }
  const int32_t zeilen2 = grid.Rows();
  int32_t geprueft = 0;  // the row the overflow test looked at last
  for (int32_t r = 2; r <= zeilen2 - 1; ++r) {
    const double tm0 = Zahl(grid, r - 1, kSpalteTm);
    int32_t eingefuegt = 0;
    // Only a step over 909 s counts: a step of 910 does, 909 does not.
    if (Zahl(grid, r, kSpalteTm) - tm0 > 909) {
      Markieren(grid, r);
      ++e.uhrzeitFehler;
      const int64_t t = std::llround(tm0);
      // A gap after a row without time is counted but not filled, since there is no start Tm to
      // step from.
      if (t > 0) {
        const int64_t h = std::llround(Zahl(grid, r, kSpalteTm) - tm0);
        grid.hide();
        // For a 2700-s gap, h / 900 - 1 = 2 rows go in at T + 900 and T + 1800; a 1000-s gap gets
        // none.
        const int32_t n = static_cast<int32_t>(h / 900) - 1;
        for (int32_t j = 0; j < n; ++j) {
          grid.AddItem("", r + j);
          int32_t tm = static_cast<int32_t>(t + (j + 1) * 900);
          grid.SetTextMatrix(r + j, kSpalteTm, std::to_string(tm));
          grid.SetTextMatrix(r + j, kSpalteDT, vb::CStr(TmToDate(tm)));
          ui::DoEvents();
        }
        eingefuegt = std::max(n, 0);
        // Keeps ersterBefund on the same data row once the insertions at r push that row down.
        if (eingefuegt > 0 && e.ersterBefund >= r) e.ersterBefund += eingefuegt;
        grid.show();
      }
    }
    // The overflow test looks at the row this turn began with, wherever the insertion moved
    // it, and compares it with the nearest row above that has a record number. Rows the search
    // inserted hold none and are not compared.
    const int32_t zeile = r + eingefuegt;
    // After its fillers, the original row is reached again at r + n with no insertion; geprueft
    // stops it from being reported twice.
    if (zeile == geprueft || grid.TextMatrix(zeile, kSpalteSatzNr).empty()) continue;
    geprueft = zeile;
    int32_t oben = zeile - 1;
    while (oben >= 1 && grid.TextMatrix(oben, kSpalteSatzNr).empty()) --oben;
    if (oben < 1) continue;
    if (Zahl(grid, oben, kSpalteSatzNr) > Zahl(grid, zeile, kSpalteSatzNr)) {
      Markieren(grid, zeile);
      e.listeB += grid.TextMatrix(zeile, kSpalteDT) + "  Zeile = " + std::to_string(zeile) +
                  "  Nr = " + grid.TextMatrix(zeile, kSpalteNr) + "\r";
      if (e.speicher++ == 0) e.ersterBefund = zeile;
    }
  }
  return e;
}

std::string UhrzeitMeldung(const ZeitspruengeErgebnis& e) {
  if (e.uhrzeitFehler == 0) return "Keine Zeitsprünge gefunden ";
  return std::to_string(e.uhrzeitFehler) + " Uhrzeit Fehler gefunden\r\r" + e.listeA;
}

std::string SpeicherMeldung(const ZeitspruengeErgebnis& e) {
  return std::to_string(e.speicher) + " Speicherplatz Überlauf oder Neuanfang gefunden\r\r" +
         e.listeB;
}

}  // namespace orvo
