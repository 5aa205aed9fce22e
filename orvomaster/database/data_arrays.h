#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace platform::ui {
class FlexGrid;
}

// Tabular data as text: a two-dimensional array written as a separated text file
// (DatenArrayInFile, behind the raw-data CSV export), an array of numbers shown in a grid
// (DatenArrayInFlexGrid), and a query on the base database shown in a grid with a number
// format per column chosen from the field types (FlexGridV2, flex_grid_v2.h).
//
// Arrays are indexed [column][row], both from 0, like the program's (column, row) arrays;
// every column must hold as many rows as column 0. A format list is a ";" field text whose
// field i is the Format pattern of column i; a missing or empty field means no pattern.
namespace orvo {

// An array of any values, [column][row].
using DatenArray = std::vector<std::vector<platform::vb::Variant>>;
// An array of numbers, [column][row].
using ZahlenArray = std::vector<std::vector<double>>;

// Writes one line per row: the cells formatted with their column's pattern, separated by
// `trenn`, each line ended by CR LF, in Windows-1252; no header line of its own. `anhaengen`
// appends to the file, otherwise the file is replaced. An empty path does nothing.
// The text goes to a temporary file beside `path` that then takes its place, so a failure
// leaves the old file as it was. Never raises: a failure puts the error text into
// LetzterFehler and writes "FehlerDatenArrayInFile " & path & "  " & the text to the log.
void DatenArrayInFile(const std::string& path, const DatenArray& daten, const std::string& formate,
                      const std::string& trenn, bool anhaengen);

// Shows the array in the grid: column 0 the row number, data column c in grid column c + 1
// formatted with field c of `formate` ("0.00" for every column when `formate` is empty).
// Without `anhaengen` the grid's rows below the header are replaced; with it the rows are
// added below the existing ones. Cells are set one by one. The grid is hidden while filling.
// Errors reach the caller.
void DatenArrayInFlexGrid(platform::ui::FlexGrid& grid, const ZahlenArray& daten,
                          const std::string& formate, bool anhaengen);

}  // namespace orvo
