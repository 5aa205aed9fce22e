/*
 * Fills FlexGrids from a collector record's memory-file list in two layouts and shows an excerpt
 * of one raw table. Both list layouts write cells through SetRow and cap the row count so no index
 * runs past kMaxHSDateiNr. The excerpt path turns each bound into a Tm with BoundTm, checks the
 * table name, builds the query with DatenTmVonBisSql and hands it to ADO_SQLInFlexgrid, which
 * fills the grid. A bound that cannot become a Tm or a bad name stops the path before any query
 * runs.
 */
#include "orvomaster/acquisition/memory_file_grids.h"

#include <optional>
#include <vector>

#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Writes `cells` into row `row` of the grid, one cell each, so a name holding a TAB stays in
// its cell.
void SetRow(platform::ui::FlexGrid& grid, int32_t row, const std::vector<std::string>& cells) {
  // Each cell is set on its own rather than from one TAB-joined line, so a TAB inside a value
  // cannot spill into the next column.
  for (size_t c = 0; c < cells.size(); ++c) {
    grid.SetTextMatrix(row, static_cast<int32_t>(c), cells[c]);
  }
}

std::string Shown(int32_t tm) { return TmToText(tm); }

// A bound as a Tm: a date through DateToTm, a number taken whole; none for anything else.
std::optional<int32_t> BoundTm(const vb::Variant& bound) {
  // Text, empty and null variants fall to the default branch, which makes the caller return
  // without touching the grid.
  switch (bound.Type()) {
    case vb::vbDate:
      return DateToTm(bound, false);
    case vb::vbByte:
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbCurrency:
      // Fix truncates toward zero, so a bound of 87750.9 becomes Tm 87750.
      return static_cast<int32_t>(vb::Fix(vb::CDbl(bound)));
    default:
      return std::nullopt;
  }
}

}  // namespace

void Quelm_HS_GridInit(const TolvTyp& record, platform::ui::FlexGrid& grid) {
  // Starting from one row drops what an earlier call showed; the header goes into row 0 last,
  // after the data rows are added.
  grid.SetRows(1);
  grid.SetCols(6);
  // The second limit keeps a count above kMaxHSDateiNr + 1 from reading past the entry array.
  for (int32_t i = 0; i < record.HS_AnzDateien && i <= kMaxHSDateiNr; ++i) {
    const TolvHSDatei& file = record.HS_Datei[i];
    // Each file adds one row at the bottom, and that new last row is the one filled.
    grid.SetRows(grid.Rows() + 1);
    SetRow(grid, grid.Rows() - 1,
           {std::to_string(file.HS_Nr), file.HS_DName, Shown(file.HS_PosLastReadTm),
            std::to_string(file.HS_PosLastRead), std::to_string(file.HS_PosVon),
            std::to_string(file.HS_PosBis)});
  }
  SetRow(grid, 0, {"Nr", "Tabelle", "Gelesen bis", "Pos", "von Pos", "bis Pos"});
}

void Quelm_HS_DateienAnzeigen(const TolvTyp& record, platform::ui::FlexGrid& grid) {
  const int32_t files = std::min<int32_t>(record.HS_AnzDateien, kMaxHSDateiNr + 1);
  grid.SetRows(files + 1);
  grid.SetCols(11);
  SetRow(grid, 0,
         {"DNr", "DName", "AnzDaten", "Von Pos", "Bis Pos", "Von Datum [MEZ]", "Bis Datum [MEZ]",
          "Bis Pos gelesen", "Datum", "Anz Eing", "HS_Nr"});
  for (int32_t i = 0; i < files; ++i) {
    const TolvHSDatei& file = record.HS_Datei[i];
    // The first column is the list index i, not HS_Nr, and the last column stays empty.
    SetRow(grid, i + 1,
           {std::to_string(i), file.HS_DName, std::to_string(file.HS_AnzDaten),
            std::to_string(file.HS_PosVon), std::to_string(file.HS_PosBis), Shown(file.HS_PosVonTm),
            Shown(file.HS_PosBisTm), std::to_string(file.HS_PosLastRead),
            Shown(file.HS_PosLastReadTm), std::to_string(file.HS_AnzEing), ""});
  }
}

std::string DatenTmVonBisSql(const std::string& quoted_table, int32_t datei_nr, int32_t from,
                             int32_t to) {
  std::string text = "select * from " + quoted_table + " where ";
  // The leading two spaces after "where " are part of the text; with a lower bound the query reads
  // "where   tm >= 100".
  if (from > 0) text += "  tm >= " + std::to_string(from);
  if (to > 0) text += (from > 0 ? " AND tm <= " : " tm <= ") + std::to_string(to);
  // Without any bound the file number is the whole condition.
  text += (from > 0 || to > 0) ? " and dateinr = " : " dateinr = ";
  return text + std::to_string(datei_nr) + " Order by tm ";
}

int32_t Quelm_DatenTmVonBisLaden(platform::db::Connection& connection, const std::string& tabelle,
                                 int32_t datei_nr, const vb::Variant& from, const vb::Variant& to,
                                 platform::ui::FlexGrid& grid) {
  const std::optional<int32_t> from_tm = BoundTm(from);
  const std::optional<int32_t> to_tm = BoundTm(to);
  // A bound of 0 is accepted here and only drops out of the query; a bound that is no date or
  // number stops everything.
  if (!from_tm || !to_tm || !IsRawTableName(tabelle)) return -1;
  // The table name is quoted for the engine of this connection before it goes into the text.
  std::string sql = DatenTmVonBisSql(QuotedRawTableName(tabelle, EngineTypeOf(connection)),
                                     datei_nr, *from_tm, *to_tm);
  ADO_SQLInFlexgrid(connection, sql, grid);
  // The same -1 comes back whether the grid was filled or left alone.
  return -1;
}

}  // namespace orvo
