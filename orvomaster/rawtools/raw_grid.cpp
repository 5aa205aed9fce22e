/*
 * Loads a period of one memory file from a collector's raw table into the grid, then marks
 * recording gaps using only the loaded cells. ZeitraumInGrid resolves the table, builds the
 * statement with ZeitraumSql and fills the grid. LueckenMarkieren compares each data row with the
 * next one.
 */
#include "orvomaster/rawtools/raw_grid.h"

#include <cmath>
#include <optional>

#include "orvomaster/database/query_grids.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// The cell as a number; none for an empty or non-numeric text.
std::optional<double> Zahl(const platform::ui::FlexGrid& grid, int32_t row, int32_t col) {
  const vb::Variant text(grid.TextMatrix(row, col));
  if (grid.TextMatrix(row, col).empty() || !vb::IsNumeric(text)) return std::nullopt;
  return vb::CDbl(text);
}

}  // namespace

std::string ZeitraumSql(const std::string& tabelle, int32_t von, int32_t bis, int32_t dateiNr) {
  std::string sql = "select * from " + tabelle + " where ";
  if (von > 0) sql += "  tm >= " + std::to_string(von);
  // With only bis above 0, the condition starts directly with tm; with both bounds, e.g. von 100
  // and bis 200, it reads tm >= 100 AND tm <= 200.
  if (bis > 0) sql += (von > 0 ? " AND tm <= " : " tm <= ") + std::to_string(bis);
  return sql + " and dateinr = " + std::to_string(dateiNr) + " Order by tm ";
}

bool ZeitraumInGrid(platform::db::Connection& rohdaten, const std::string& name, int32_t von,
                    int32_t bis, int32_t dateiNr, platform::ui::FlexGrid& grid) {
  // Without a bound the statement has no time condition and cannot run.
  if (von <= 0 && bis <= 0) return false;
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return false;
  std::string sql = ZeitraumSql(tabelle, von, bis, dateiNr);
  return ADO_SQLInFlexgrid(rohdaten, sql, grid) == 0;
}

int32_t LueckenMarkieren(platform::ui::FlexGrid& grid) {
  int32_t anzahl = 0;
  for (int32_t r = 1; r <= grid.Rows() - 2; ++r) {
    const std::optional<double> satz0 = Zahl(grid, r, kSpalteSatzNr);
    const std::optional<double> satz1 = Zahl(grid, r + 1, kSpalteSatzNr);
    // Consecutive record numbers, such as 7 then 8, never count as a gap, whatever their times.
    if (!satz0 || !satz1 || *satz1 - *satz0 < 2) continue;
    const std::optional<double> tm0 = Zahl(grid, r, kSpalteTm);
    const std::optional<double> tm1 = Zahl(grid, r + 1, kSpalteTm);
    if (!tm0 || !tm1) continue;
    // Each Tm is rounded before subtracting: 1000 then 2800 differ by 1800 and are marked, while
    // 1000 then 2200 differ by 1200 and are not.
    if (std::llround(*tm1) - std::llround(*tm0) < 900 + 900 / 2) continue;
    // Setting the current row here is what leaves the last marked row current.
    grid.SetRow(r);
    FlexGridZeileFaerben(grid, kFarbeLuecke, r);
    ++anzahl;
    if (anzahl == 1) {
      int32_t oben = r;
      FlexGridTopRowSetzen(grid, oben);
    }
  }
  return anzahl;
}

}  // namespace orvo
