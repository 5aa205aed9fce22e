#pragma once

#include <cstdint>

#include "platform/vb/variant.h"

class QLabel;
class QWidget;

namespace platform::ui {
class FlexGrid;
}

// Fitting a grid's column widths to its texts. Three variants, as the windows use them: each
// measures cell texts with a margin appended, keeps the widest per column (whole twips, at most
// 32767) and sets the width of every column that is not hidden. Only the first 101 rows are
// measured (FlexGridSpaltenBreiteAnpassen also the last 100), so large grids fit quickly.
namespace orvo {

// Measures "text" & "AAAA" in `form`'s font over rows 0 to 100, moving the current cell over
// them with the grid hidden meanwhile; shows the grid at the end. Errors reach the caller.
void FlexGridSpaltenBreiteAusText(QWidget& form, platform::ui::FlexGrid& grid);

// Measures "text" & "AAA" in the grid's font over rows 0 to `zeilenGrenze` (all rows for 0),
// at most 0 to 100, and over the last 100 rows. `gesamtBreite` becomes the sum of the kept
// widths (hidden columns included) plus 380. Failing steps are skipped; a grid without
// columns is left alone and `gesamtBreite` untouched.
void FlexGridSpaltenBreiteAnpassen(QWidget& form, platform::ui::FlexGrid& grid,
                                   int32_t& gesamtBreite, int32_t zeilenGrenze);

// Measures "text" & "i" with `label` in each cell's own font, plus 100 twips, over rows 0 to
// 100, and fits the columns wider than 30 twips. Leaves the current cell at the last cell
// measured. Returns Empty; errors reach the caller.
platform::vb::Variant FlexGridSpaltenBreiteMitLabel(platform::ui::FlexGrid& grid, QLabel& label);

}  // namespace orvo
