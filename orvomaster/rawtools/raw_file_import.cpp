#include "orvomaster/rawtools/raw_file_import.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_record_grid_import.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/day_files.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

namespace {

constexpr double kKleinsterTm = std::numeric_limits<int32_t>::min();
constexpr double kGroessterTm = std::numeric_limits<int32_t>::max();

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

std::string Zeilenliste(const std::vector<int32_t>& zeilen) {
  std::string text;
  for (int32_t r : zeilen) text += (text.empty() ? "" : ", ") + std::to_string(r);
  return text;
}

}  // namespace

int32_t RohdateiImportieren(TolvTyp& record, int32_t dateiNr, platform::ui::FlexGrid& grid,
                            const RohImportZeiten& zeiten, const std::string& quelle,
                            GridImportCounts* counts) {
  GridImportCounts gezaehlt;
  if (counts != nullptr) *counts = gezaehlt;
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, record.iername, tabelle)) return -2;
  TolvTyp ab1970 = record;
  if (zeiten.ab1970) ab1970.TmBasis = 0;
  TolvTyp& satz = zeiten.ab1970 ? ab1970 : record;
  const double offset = zeiten.ab1970 ? 0 : zeiten.offset;

  // A memory file the record lacks is the insert's to refuse.
  const bool bekannt = dateiNr >= 0 && dateiNr <= kMaxHSDateiNr;
  const int32_t spalteTm = bekannt ? satz.HS_Datei[dateiNr].HS_SpalteTm : -1;
  const std::vector<int32_t> ausserhalb = ZeitenAusserhalb(grid, spalteTm, satz.TmBasis, offset);
  for (const int32_t r : ausserhalb) {
    LogSchreiben("Datei " + quelle + " Zeile " + std::to_string(r) + " abgelehnt: Zeit " +
                 grid.TextMatrix(r, spalteTm) + " außerhalb des Tm-Bereichs");
  }
  const std::string ablehnung =
      ausserhalb.empty()
          ? std::string()
          : "Zeit außerhalb des Tm-Bereichs, Zeilen abgelehnt: " + Zeilenliste(ausserhalb);
  if (!ausserhalb.empty() && static_cast<int32_t>(ausserhalb.size()) == grid.Rows() - 1) {
    gezaehlt.refused = static_cast<int32_t>(ausserhalb.size());
    gezaehlt.refused_rows = ausserhalb;
    ZeilenMarkieren(grid, ausserhalb);
    if (counts != nullptr) *counts = gezaehlt;
    LetzterFehler = ablehnung;
    return kZeilenAbgelehnt;
  }
  // The span as the insert will store the times (the same sums and rounding), kept inside the
  // Tm range: a bound beyond it still takes in every time that can be stored.
  const auto gespeichert = [&](int32_t tm) {
    const double zeit = GespeicherteZeit(tm, satz.TmBasis, offset);
    return static_cast<int64_t>(std::clamp(zeit, kKleinsterTm, kGroessterTm));
  };
  // The numbers are the program's own; only the table name came from outside, resolved above.
  std::string sql = " SELECT * from " + tabelle +
                    " where Tm >= " + std::to_string(gespeichert(zeiten.von)) +
                    " And Tm <= " + std::to_string(gespeichert(zeiten.bis)) +
                    " and DateiNr = " + std::to_string(dateiNr) + " ORDER BY SatzNr";
  platform::db::Recordset rs;
  if (!ADO_GetRecordset(rohdaten, rs, sql, 1)) return -2;
  // The insert passes over the lines refused here, so that it names every other line by its own
  // row in the file.
  int32_t rc = ADO_GridInKeskTabelleSpeichern(rs, satz, dateiNr, grid, offset, quelle, &gezaehlt,
                                              ausserhalb);
  if (!ausserhalb.empty()) {
    gezaehlt.refused_rows.insert(gezaehlt.refused_rows.end(), ausserhalb.begin(), ausserhalb.end());
    std::sort(gezaehlt.refused_rows.begin(), gezaehlt.refused_rows.end());
    gezaehlt.refused += static_cast<int32_t>(ausserhalb.size());
  }
  ZeilenMarkieren(grid, gezaehlt.refused_rows);
  if (counts != nullptr) *counts = gezaehlt;
  if (zeiten.ab1970) {
    // What the insert noted in the record (its last positions) belongs to the collector.
    const int32_t basis = record.TmBasis;
    record = ab1970;
    record.TmBasis = basis;
  }
  CloseQuietly(rs);
  if (rc == 0 && !ausserhalb.empty()) {
    LetzterFehler = ablehnung;
    rc = kZeilenAbgelehnt;
  }
  return rc;
}

}  // namespace orvo
