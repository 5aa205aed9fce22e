#pragma once

#include <cstdint>
#include <string>

namespace platform::db {
class Connection;
}
namespace platform::ui {
class FlexGrid;
}

// Showing a query result in a grid, as most list windows do. The combo and list box fills
// are in query_lists.h, the settings grid layout in db_settings_grid.h, the lookup SELECT
// text in select_text.h.
namespace orvo {

// Fills `grid` with the result of `sql` on `connection` (ADO_GetRecordset with `cursorType`,
// `engineType` and `keepAliases`, no row limit; `sql` comes back rewritten).
//  - Without `append` row 0 gets the field names and the rows follow from row 1; with it the
//    rows are added below the existing ones and only columns the grid lacks get a header.
//  - `filter`, when not empty, is set as the recordset's filter.
//  - `rowCounter` is raised by one for every row read; once it is above `maxRows` (when that
//    is above 0) the fill stops, without showing that row.
//  - `insertPosition` above 0 inserts each row at that row index instead of appending it.
//  - Every cell is set on its own, so a value holding a TAB stays in its cell. Columns from 1
//    on are aligned right (7) when the last shown row holds a number there, else left (2).
// Result: 0 filled (also with no rows or when the row limit stopped it); -1 connection not
// open (LetzterFehler "Keine Verbindung zur Datenbank"); -99 the query failed (reported by
// ADO_GetRecordset); -4 another failure (LetzterFehler holds its text). The grid is left
// visible on every way out.
int16_t ADO_SQLInFlexgrid(platform::db::Connection& connection, std::string& sql,
                          platform::ui::FlexGrid& grid, bool append, int32_t maxRows,
                          const std::string& filter, int32_t& rowCounter, int32_t cursorType,
                          int16_t engineType, bool keepAliases, int32_t insertPosition);

// The usual call: a new fill of all rows, no filter, cursor and engine type 0, aliases
// rewritten.
int16_t ADO_SQLInFlexgrid(platform::db::Connection& connection, std::string& sql,
                          platform::ui::FlexGrid& grid);

}  // namespace orvo
