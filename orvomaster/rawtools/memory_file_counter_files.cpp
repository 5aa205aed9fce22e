/*
 * Turns the grid rows of a memory file into a value table and hands it to RBwritepeakdatenArrayIER
 * under the station name built from the node address. Cells are read with ZahlAusZellText: column
 * 2 fills slot 0 of each row and columns 3 to n + 2 fill slots 1 to n.
 */
#include "orvomaster/rawtools/memory_file_counter_files.h"

#include <cmath>
#include <string>
#include <vector>

#include "orvomaster/acquisition/station_quarter_hour_files.h"
#include "orvomaster/counterfiles/p15_writer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/list_record_save.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

int32_t HauptspeicherInRBLesen(TolvTyp& record, const platform::ui::FlexGrid& grid,
                               StatusLabel& status, QLabel* statusLabel) {
  int32_t n = record.AnzEing;
  // An empty grid writes nothing and returns 0.
  if (grid.Rows() < 1) return 0;
  const auto zahl = [&](int32_t zeile, int32_t spalte) {
    return spalte < grid.Cols() ? ZahlAusZellText(grid.TextMatrix(zeile, spalte)) : 0.0;
  };
  // An unset PeakLastReadTm is taken from row 1, column 2, rounded, when that cell is above 0.
  if (record.PeakLastReadTm == 0 && grid.Rows() > 1 && zahl(1, 2) > 0) {
    record.PeakLastReadTm = vb::CLng(vb::Variant(std::nearbyint(zahl(1, 2))));
  }
  std::vector<int32_t> start(static_cast<size_t>(n) + 1, record.PeakLastReadTm);
  int32_t von = record.PeakLastReadTm;
  int32_t tage = 1000;
  Tolv_GetFromDate(DatenPath, vb::Variant(record.KNOTENADR.str()), start, von, 0, tage, status, n,
                   record);
  // Record 0 stays empty; record r is grid row r, as many as the grid holds.
  std::vector<std::vector<double>> werte(static_cast<size_t>(grid.Rows()),
                                         std::vector<double>(static_cast<size_t>(n) + 1, 0.0));
  for (int32_t r = 1; r < grid.Rows(); ++r) {
    werte[r][0] = zahl(r, 2);
    for (int32_t k = 1; k <= n; ++k) werte[r][k] = zahl(r, k + 2);
  }
  // start, as it stands after Tolv_GetFromDate, is handed over as doubles.
  const std::vector<double> aktiv(start.begin(), start.end());
  // KNOTENADR "12" gives station "S0012".
  const std::string station = "S" + vb::Format(vb::Val(record.KNOTENADR.str()), "0000");
  return RBwritepeakdatenArrayIER(DatenPath, station, werte, aktiv, statusLabel, true);
}

}  // namespace orvo
