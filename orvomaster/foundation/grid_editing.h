#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

class QLineEdit;

namespace platform::ui {
class FlexGrid;
}

// The small helpers every list window uses on its grids: selecting a row, scrolling a row to
// the top, searching, sorting by a clicked header, editing a cell in place with an edit box
// laid over it, colouring a row, summing a column and copying the grid to the clipboard.
// They keep no state: the sort kind last applied lives in the grid's Tag, the column last
// sorted in a variable of the calling window. The column width fitting is in
// grid_column_widths.h.
namespace orvo {

// Selects the whole of one row, fixed columns included. A row of 0 or more becomes the current
// row first; a negative row keeps the current one. Grid errors reach the caller.
void FlexGridZeileMarkieren(platform::ui::FlexGrid& grid, int32_t row);

// Scrolls `row` to the top of the grid. A row the grid refuses as top row (30009) is tried one
// higher, and again, until the grid takes it or the row falls below 1; `row` is left at the row
// finally tried. Refusals and other errors leave their text in LetzterFehler.
void FlexGridTopRowSetzen(platform::ui::FlexGrid& grid, int32_t& row);

// Searches the rows below the current one (below row 1 for a one-letter text that does not
// continue a search) for a cell that contains `suchText`, in column `spalte` or in every
// column for -1, skipping hidden columns (width 1 or less). Compares exactly when
// `grossKlein` is not 0, else ignoring case. Scrolls to and selects the row found; when none
// is found it asks whether to search again from the start.
void FlexGridSuchen(platform::ui::FlexGrid& grid, const std::string& suchText, int16_t& grossKlein,
                    int32_t spalte, bool weiterSuchen);

// From the grid's double click: a click on a header cell of row 0 that is not in a fixed column
// sorts by that column, with `sortierArt1` on the first click and alternating with
// `sortierArt2` on repeated clicks of the same column. `letzteSpalte` (the caller's) is set to
// the sorted column. Failing steps are skipped.
void FlexGridSortieren(platform::ui::FlexGrid& grid, int32_t& letzteSpalte, int16_t sortierArt1,
                       int16_t sortierArt2);

// Starts editing the current cell with `editBox` laid over it, unless `spaltenListe` (column
// numbers each between ";", empty for all) leaves the current column out. A printable key
// (`keyAscii` above 32) starts a new text with that character; a control key, Enter or blank
// starts from the cell's text with the cursor at its end.
void FlexGridEditKeyPress(platform::ui::FlexGrid& grid, QLineEdit& editBox, int16_t& keyAscii,
                          const std::string& spaltenListe);

// The edit box's key-down handling (VB key codes): Esc drops the edit, Enter and Down move one
// row down (Enter in the last cell of the last row appends a row), Up moves one row up. The
// window takes the text over when the grid gets the focus.
void FlexGridEditKeyDown(platform::ui::FlexGrid& grid, QLineEdit& editBox, int16_t& keyCode,
                         int16_t shift, const std::string& spaltenListe);

// Lays the edit box over the current cell again (after a click on the grid) and gives it the
// focus when it is visible. Nothing happens for a cell narrower than 2 twips.
void FlexGridEditBoxPositionieren(QLineEdit& editBox, platform::ui::FlexGrid& grid);

// Colours the non-fixed cells of `row` (of the current row when `row` is -1 or beyond the last
// row), stopping at the first cell that already has the colour. The current row stays; the
// current column is left where the colouring stopped.
void FlexGridZeileFaerben(platform::ui::FlexGrid& grid, int32_t farbe, int32_t row);

// Adds up the cells of column `spalte` from `ersteZeile` to `letzteZeile` that read as numbers
// and, unless `summenZeile` is -1, writes the sum formatted "#,###.00" into that row (appending
// rows when it lies beyond the last). Returns the sum as a Double, or Empty when the grid has
// one row, no cell is numeric, or an error occurred (its text in LetzterFehler, with a beep).
platform::vb::Variant FlexGridSpalteSummieren(platform::ui::FlexGrid& grid, int32_t ersteZeile,
                                              int32_t letzteZeile, int32_t spalte,
                                              int32_t summenZeile);

// Selects the whole grid and puts its cells on the clipboard as text (TAB between cells, CR
// between rows). Failing steps are skipped.
void FlexGridInZwischenablage(platform::ui::FlexGrid& grid);

}  // namespace orvo
