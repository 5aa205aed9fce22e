#include "orvomaster/rawtools/raw_file_import.h"

#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_record_grid_import.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Red, as an OLE colour (0x00BBGGRR).
constexpr int32_t kRot = 0x0000FF;

// Marks every cell of the grid rows `zeilen` red; the current cell is left where it was.
void ZeilenMarkieren(platform::ui::FlexGrid& grid, const std::vector<int32_t>& zeilen) {
  if (zeilen.empty()) return;
  const int32_t zeile = grid.Row();
  const int32_t spalte = grid.Col();
  for (const int32_t r : zeilen) {
    grid.SetRow(r);
    for (int32_t c = 0; c < grid.Cols(); ++c) {
      grid.SetCol(c);
      grid.SetCellBackColor(kRot);
    }
  }
  grid.SetRow(zeile);
  grid.SetCol(spalte);
}

}  // namespace

int32_t RohdateiImportieren(TolvTyp& record, int32_t dateiNr, platform::ui::FlexGrid& grid,
                            const RohImportZeiten& zeiten, const std::string& quelle,
                            GridImportCounts* counts) {
  GridImportCounts gezaehlt;
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, record.iername, tabelle)) return -2;
  TolvTyp ab1970 = record;
  if (zeiten.ab1970) ab1970.TmBasis = 0;
  TolvTyp& satz = zeiten.ab1970 ? ab1970 : record;
  const double offset = zeiten.ab1970 ? 0 : zeiten.offset;
  // The span as the insert will store the times (the same sums and rounding).
  const auto gespeichert = [&](int32_t tm) {
    const int32_t mitBasis = vb::CLng(vb::Variant(static_cast<double>(tm) + satz.TmBasis));
    return vb::CLng(vb::Variant(mitBasis + offset));
  };
  // The numbers are the program's own; only the table name came from outside, resolved above.
  std::string sql = " SELECT * from " + tabelle +
                    " where Tm >= " + std::to_string(gespeichert(zeiten.von)) +
                    " And Tm <= " + std::to_string(gespeichert(zeiten.bis)) +
                    " and DateiNr = " + std::to_string(dateiNr) + " ORDER BY SatzNr";
  platform::db::Recordset rs;
  if (!ADO_GetRecordset(rohdaten, rs, sql, 1)) return -2;
  const int32_t rc =
      ADO_GridInKeskTabelleSpeichern(rs, satz, dateiNr, grid, offset, quelle, &gezaehlt);
  ZeilenMarkieren(grid, gezaehlt.refused_rows);
  if (counts != nullptr) *counts = gezaehlt;
  if (zeiten.ab1970) {
    // What the insert noted in the record (its last positions) belongs to the collector.
    const int32_t basis = record.TmBasis;
    record = ab1970;
    record.TmBasis = basis;
  }
  CloseQuietly(rs);
  return rc;
}

}  // namespace orvo
