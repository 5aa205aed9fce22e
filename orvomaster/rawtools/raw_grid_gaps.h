#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class FlexGrid;
}

// Filling a gap of the raw grid, in the grid only: rows for the missing quarter hours (the
// hidden button "Fehlende Zeilen einfügen (900s Auflösung)") and their values interpolated
// linearly over time between the row above and the row below the range ("Lücke berechnen").
// Rows are written to the raw table only by the value save (raw_grid_saves.h).
namespace orvo {

// Inserts (t1 - t0) / 900 rows (cut toward zero) below row `von`, t0 and t1 the Tm of rows
// `von` and `bis`; each inserted row whose Tm reads 0 gets the next 900-s step after t0, its
// DT and SatzNr -1. Returns the new "Bis Zeile" (bis + the rows inserted), or `bis` unchanged
// when von or bis is 0 or outside the grid, t0 is 0 or less, or t1 lies before t0.
int32_t FehlendeZeilenEinfuegen(platform::ui::FlexGrid& grid, int32_t von, int32_t bis);

// "Lücke berechnen" over rows von..bis of memory file `dateiNr` with `eingaenge` inputs
// (columns 5 to eingaenge + 4): each value the start row's value plus the slope times the
// row's time since the start row, the increment cut as the regional number format cuts it;
// SatzNr -2, DateiNr the file, the row green. Nothing when von or bis is 0, von is 1, bis is
// the last row or the span between start and end row is 0 or less. A column whose end value
// lies below its start value stops the fill there; its message text ("negative diff ; " and
// the difference) is returned, else "".
std::string LueckeBerechnen(platform::ui::FlexGrid& grid, int32_t von, int32_t bis, int32_t dateiNr,
                            int32_t eingaenge);

}  // namespace orvo
