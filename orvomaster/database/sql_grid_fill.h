#pragma once

#include <string>

namespace platform::ui {
class FlexGrid;
}

// Filling a grid from an SQL text on the base database, through its ADO connection adobasis
// or its DAO handle daoBasis. Both show the result as FillGridFromResult
// (orvomaster/foundation/grid_result_fill.h) does: field names in row 0, one row per record,
// every cell set on its own. The three lists hold one ";"-separated value per column: a Format
// pattern, a text for a second header row, a header colour number. Nothing is reported: a
// step that fails is skipped.
namespace orvo {

// Runs `sql` on adobasis (ADO_GetRecordset, cursor 0, the connection's engine, no row limit,
// aliases rewritten; `sql` comes back rewritten). When the query fails the grid is left as it
// was; otherwise it is cleared and filled (left cleared when there are no records).
void FlexGridAusSQLADO(std::string& sql, platform::ui::FlexGrid& grid, const std::string& formats,
                       const std::string& secondHeader = "", const std::string& headerColours = "");

// Runs `sql` on daoBasis and fills the grid; with `keepRows` the records are appended to the
// rows the grid has, otherwise the grid is cleared first (also when the query fails). A
// second-header list of one blank means none and is written back as "".
void FlexGridAusSQLDAO(std::string& sql, platform::ui::FlexGrid& grid, const std::string& formats,
                       std::string& secondHeader, const std::string& headerColours, bool keepRows);

}  // namespace orvo
