/*
 * Finds the earliest last-read time over a collector's metered inputs, and fills a grid with the
 * memory positions and times of its peak and minute data. The two helpers each fill one pair of
 * grid rows for Tolv_SpeicherposAnzeigen: TimeCell turns a time into cell text, and ShowPositions
 * writes one pair of times and positions.
 */
#include "orvomaster/acquisition/collector_positions.h"

#include <algorithm>
#include <string>

#include "orvomaster/foundation/grid_column_widths.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

using platform::ui::FlexGrid;

// A time as the grid shows it: empty when there is none.
std::string TimeCell(Tm tm) {
  // A time of 0 or below means nothing was read, so the cell stays empty instead of showing the
  // 1970 date.
  if (tm <= 0) return "";
  return TmToText(tm);
}

// One pair of rows: the times in `time_row`, the positions below them.
void ShowPositions(FlexGrid& grid, int32_t time_row, Tm first_tm, int32_t first, Tm current_tm,
                   int32_t current) {
  grid.SetTextMatrix(time_row, 1, TimeCell(first_tm));
  grid.SetTextMatrix(time_row, 2, TimeCell(current_tm));
  grid.SetTextMatrix(time_row + 1, 1, std::to_string(first));
  grid.SetTextMatrix(time_row + 1, 2, std::to_string(current));
}

}  // namespace

int32_t ADO_GetMinLastReadTmEingaenge(const TolvTyp& tolv, Tm& tm) {
  // The 31.12.2034 limit is both the starting minimum and the marker for "no input qualified".
  const Tm limit = DateVarToTm(platform::vb::Variant(platform::vb::DateSerial(2034, 12, 31)));
  tm = limit;
  Tm earliest = limit;
  // Capping at kMaxEingNr keeps a large AnzEing inside the input array. Index 0 is never looked
  // at.
  const int32_t last = std::min<int32_t>(tolv.AnzEing, kMaxEingNr);
  for (int32_t i = 1; i <= last; ++i) {
    const TolvEing& eing = tolv.Eing[static_cast<size_t>(i)];
    // An input counts only with a meter and a positive time, and it replaces the minimum only when
    // strictly earlier.
    if (eing.PeakLastReadTm > 0 && eing.lznr > 0 && eing.PeakLastReadTm < earliest) {
      earliest = eing.PeakLastReadTm;
    }
  }
  // A minimum still equal to the limit means no input counted, so -1 returns with tm left at the
  // limit.
  if (earliest == tm) return -1;
  tm = earliest;
  return 0;
}

void Tolv_SpeicherposAnzeigen(QWidget& form, const TolvTyp& tolv, FlexGrid& grid) {
  // The grid stays hidden while it is filled and sized, and it is shown again at the end.
  grid.setVisible(false);
  grid.SetRows(30);
  grid.SetCols(4);
  // Clearing after resizing removes the texts of an earlier collector, so rows that are not
  // refilled show nothing stale.
  grid.Clear();
  grid.SetTextMatrix(1, 0, "PeakDaten");
  grid.SetTextMatrix(2, 0, "PeakDatenPos");
  grid.SetTextMatrix(4, 0, "MinDaten");
  grid.SetTextMatrix(5, 0, "MinDatenPos");
  ShowPositions(grid, 1, tolv.PeakDatenVonSpeicherPlatzTm, tolv.PeakDatenVonSpeicherPlatz,
                tolv.PeakAktSpeicherPlatzTm, tolv.PeakAktSpeicherPlatz);
  // The minute pair starts at row 4, so row 3 stays an empty line between the peak and minute
  // blocks.
  ShowPositions(grid, 4, tolv.MinDatenVonSpeicherPlatzTm, tolv.MinDatenVonSpeicherPlatz,
                tolv.MinAktSpeicherPlatzTm, tolv.MinAktSpeicherPlatz);
  grid.SetColAlignment(0, platform::ui::flexAlignRightCenter);
  grid.SetColAlignment(1, platform::ui::flexAlignCenterCenter);
  grid.SetColAlignment(2, platform::ui::flexAlignCenterCenter);
  int32_t width = 0;
  FlexGridSpaltenBreiteAnpassen(form, grid, width, 0);
  grid.setVisible(true);
}

}  // namespace orvo
