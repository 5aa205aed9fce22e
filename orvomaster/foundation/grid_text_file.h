#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class FlexGrid;
}

// The grid text: a grid's whole state (counts, cell texts, the colours of row 0, the column
// alignments) as one line of ";"-ended fields, and the grid text file that stores it (the
// database settings file DBEinstellungen.cfg is one). Layout of the grid text:
//
//   Cols; Rows; FixedCols; FixedRows; cell block; colour of row 0 per column...; alignment per
//   column...;  [ "|" colour of column 0 per row...; "|" ]
//
// The cell block is the grid's Clip (TAB between cells, CR between rows); nothing is escaped.
// The file holds ";", the grid text without the row-colour list, and CR LF, in Windows-1252.
// Because nothing is escaped, the writers refuse a grid with a cell holding ";", "|", TAB, CR
// or LF: such a cell would read back shifted.
namespace orvo {

// The grid text of `grid`, with the row-colour list when `zeilenFarben`. Leaves no block
// selected: the current cell is row 0, column Cols - 1 (with the list, row Rows - 1, column 0).
// Raises a VB error for a cell holding one of the format's separators (before touching the
// grid) and passes on the grid's errors (a grid without rows).
std::string FlexGridAlsText(platform::ui::FlexGrid& grid, bool zeilenFarben);

// The cells from row `startZeile`, column `startSpalte` to row `endZeile` (the last row for 0)
// and the last column, as Clip gives them, with every TAB replaced by `trenner` unless that is
// empty. The selection ends at row 0, column 0. Never fails: failing steps are skipped.
std::string FlexGridBereichAlsText(platform::ui::FlexGrid& grid, const std::string& trenner,
                                   int32_t startSpalte, int32_t startZeile, int32_t endZeile);

// Writes the grid text file for `grid` to `path` (created, or emptied). False, with the error
// text in LetzterFehler, when the file cannot be written or a cell cannot be stored; an
// existing file is then left as it was.
bool FlexGridInDatei(platform::ui::FlexGrid& grid, const std::string& path);

// Loads a grid text file into `grid` (Rows set to 0 first, then FlexGridAusText). Errors in
// opening or reading the file reach the caller.
void FlexGridAusDatei(platform::ui::FlexGrid& grid, const std::string& path);

// Restores `grid` from a grid text, with the file's leading ";" or without it (for the
// Mandanten "1100" and "1400" the fields are always read as if it were there). Every step
// stands alone: a value the grid refuses is left out, so a damaged text restores what can be
// read. Never fails.
void FlexGridAusText(platform::ui::FlexGrid& grid, const std::string& text);

}  // namespace orvo
