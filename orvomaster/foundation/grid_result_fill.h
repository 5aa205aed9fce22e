#pragma once

#include <string>
#include <vector>

#include "platform/vb/variant.h"

namespace platform::ui {
class FlexGrid;
}

// The grid side of the fills from SQL (FlexGridAusSQLADO on adobasis, FlexGridAusSQLDAO on
// daoBasis): once a query has run, its result goes into the grid here, so both fills show
// results alike and the rule can be tested without a database. Cells are set one by one, so a
// value holding a TAB or a line break stays in its own cell.
namespace orvo {

// One query result: the field names and the records, one value per field.
struct GridQueryResult {
  std::vector<std::string> field_names;
  std::vector<std::vector<platform::vb::Variant>> records;
};

// Shows `result` in `grid`. Unless `keepRows`, the grid is cleared first and keeps no rows of
// its own: row 0 holds the field names, the records follow from row 1 (the empty row the grid
// had at row 1 is removed). With `keepRows` the records are appended to the rows there are.
// No records: the grid is left cleared (or untouched with `keepRows`). The three lists hold one
// ";"-separated value per field: `formats` (a Format pattern for the values), `secondHeader`
// (texts of row 1, which then becomes a fixed row; not with `keepRows`) and `headerColours`
// (colour numbers of the header cells). Null values show as empty cells. Every step that the
// grid refuses is skipped; nothing is reported. Row 1 ends up selected.
void FillGridFromResult(platform::ui::FlexGrid& grid, const GridQueryResult& result,
                        const std::string& formats, const std::string& secondHeader,
                        const std::string& headerColours, bool keepRows);

}  // namespace orvo
