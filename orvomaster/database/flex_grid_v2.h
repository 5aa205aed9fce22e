#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace platform::ui {
class FlexGrid;
}

namespace orvo {

// Shows the result of `sql` on the base database (daoBasis) in `grid`: the field names in row
// 0, one row per record from row 1, each cell set on its own. A cell is formatted with field i
// of `formate` (";"-separated patterns); from column 1 on, an empty pattern falls back to the
// column format that the field's type gives, kept in `spaltenFormate` (indexes 0 to the
// number of fields): "###,##0.00" for Integer and Double fields, one "&" per character of a
// text field's size (at most 124), empty for other types. With `neu` the grid is cleared
// first. Row 1 is selected at the end.
//
// Never raises: an error puts its text into LetzterFehler, and the first error of a call
// shows "Interner Fehler in Sub FlexGridV2 : " with the text. An error before the records
// are read ends the call (a query that cannot be opened leaves the grid as it was); while
// the records are read the failing step is skipped.
void FlexGridV2(std::string& sql, platform::ui::FlexGrid& grid, const std::string& formate,
                std::vector<platform::vb::Variant>& spaltenFormate, bool neu);

}  // namespace orvo
