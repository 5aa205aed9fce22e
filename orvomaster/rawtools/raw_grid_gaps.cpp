/*
 * Fills holes in a loaded raw grid. FehlendeZeilenEinfuegen inserts rows between two rows at 900 s
 * steps of Tm, with dates and SatzNr -1. LueckeBerechnen fills the input columns between two
 * anchor rows by linear interpolation over Tm, with SatzNr -2 and the computed colour.
 */
#include "orvomaster/rawtools/raw_grid_gaps.h"

#include <cmath>
#include <exception>

#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/quiet_step.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

double Wert(const ui::FlexGrid& grid, int32_t row, int32_t col) {
  return ZahlAusText(vb::Variant(grid.TextMatrix(row, col)));
}

bool ImGrid(const ui::FlexGrid& grid, int32_t row) { return row >= 1 && row < grid.Rows(); }

}  // namespace

int32_t FehlendeZeilenEinfuegen(ui::FlexGrid& grid, int32_t von, int32_t bis) {
  // A row number that is 0 or outside the data rows leaves the grid unchanged and returns bis as
  // given.
  if (von == 0 || bis == 0 || !ImGrid(grid, von) || !ImGrid(grid, bis)) return bis;
  const int64_t t0 = std::llround(Wert(grid, von, kSpalteTm));
  const int64_t t1 = std::llround(Wert(grid, bis, kSpalteTm));
  if (t0 <= 0 || t1 < t0) return bis;
  // Integer division: t0 1000 and t1 3000 give n 2, so the rows inserted below von get Tm 1900 and
  // 2800.
  const int32_t n = static_cast<int32_t>((t1 - t0) / 900);
  for (int32_t i = 0; i < n; ++i) grid.AddItem("", von + 1);
  int64_t t = t0;
  for (int32_t r = von; r <= von + n; ++r) {
    // Row von keeps its own Tm; only rows whose Tm reads as 0 take the next 900 s step.
    if (Wert(grid, r, kSpalteTm) != 0) continue;
    t += 900;
    int32_t tm = static_cast<int32_t>(t);
    grid.SetTextMatrix(r, kSpalteTm, std::to_string(tm));
    grid.SetTextMatrix(r, kSpalteDT, vb::CStr(vb::Variant(TmToDateTage(tm))));
    grid.SetTextMatrix(r, kSpalteSatzNr, "-1");
  }
  return bis + n;
}

std::string LueckeBerechnen(ui::FlexGrid& grid, int32_t von, int32_t bis, int32_t dateiNr,
                            int32_t eingaenge) {
  // Rows von - 1 and bis + 1 are the anchors and must both be data rows.
  if (von == 0 || bis == 0 || von <= 1 || bis >= grid.Rows() - 1 || !ImGrid(grid, von)) return "";
  const double start = Wert(grid, von - 1, kSpalteTm);
  const double spanne = std::round(Wert(grid, bis + 1, kSpalteTm) - start);
  if (spanne <= 0) return "";
  for (int32_t c = 5; c <= eingaenge + 4 && c < grid.Cols(); ++c) {
    const double v0 = Wert(grid, von - 1, c);
    const double d = Wert(grid, bis + 1, c) - v0;
    // A falling counter ends the whole computation; input columns already done stay filled.
    if (d < 0) return "negative diff ; " + vb::CStr(vb::Variant(d));
    const double steigung = d / spanne;
    for (int32_t r = von; r <= bis; ++r) {
      StillerSchritt([&] {
        // For example, anchors at Tm 1000 and 3700 with readings 100 and 127 give slope 0.01, so a
        // row at Tm 1900 gets 109.
        const double zuwachs = (Wert(grid, r, kSpalteTm) - start) * steigung;
        // Written in the regional number format and read back with a decimal point: under a
        // decimal comma only the whole part remains.
        const double ganz = vb::Val(vb::CStr(vb::Variant(zuwachs)));
        grid.SetTextMatrix(r, c, vb::CStr(vb::Variant(v0 + ganz)));
      });
      StillerSchritt([&] { grid.SetTextMatrix(r, kSpalteSatzNr, "-2"); });
      StillerSchritt([&] { grid.SetTextMatrix(r, kSpalteDateiNr, std::to_string(dateiNr)); });
      StillerSchritt([&] { FlexGridZeileFaerben(grid, kFarbeBerechnet, r); });
    }
  }
  return "";
}

}  // namespace orvo
