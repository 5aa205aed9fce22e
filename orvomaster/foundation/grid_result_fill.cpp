/*
 * Puts a query result into a grid: the field names go into row 0, optionally with header colours
 * and a second, fixed header row, then one row is appended per record and each value is turned
 * into cell text. ListValues splits the three ";"-lists into exactly one entry per field, so the
 * loops can index them by field number. Every grid step is wrapped on its own in SkipOnError.
 * Without keepRows the grid is cleared first, and the empty row it had at row 1 is removed after
 * the records are appended.
 */
#include "orvomaster/foundation/grid_result_fill.h"

#include <cstdint>
#include <exception>

#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/grid_steps.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// Values 0 to count - 1 of a ";"-list; values beyond the fields are dropped.
std::vector<std::string> ListValues(const std::string& list, int32_t count) {
  std::vector<std::string> values;
  // Always returns `count` entries; for example "dd.mm.yy;0.000;zuviel" with two fields gives
  // {"dd.mm.yy", "0.000"}, and the third value is dropped.
  for (int32_t i = 0; i < count; ++i) {
    values.push_back(TextFieldGet(list, static_cast<int16_t>(i), ";"));
  }
  return values;
}

// A value as a cell shows it: Null and Empty as nothing, else formatted with `format` or, without
// one, converted as the run time converts to text (the system's number and date formats).
std::string CellText(const vb::Variant& value, const std::string& format) {
  if (value.IsNull() || value.IsEmpty()) return std::string();
  return format.empty() ? vb::CStr(value) : vb::Format(value, format);
}

}  // namespace

void FillGridFromResult(ui::FlexGrid& grid, const GridQueryResult& result,
                        const std::string& formats, const std::string& secondHeader,
                        const std::string& headerColours, bool keepRows) {
  if (!keepRows) SkipOnError([&] { grid.Clear(); });
  // This return comes before row 0 is written, so a result without records leaves even the field
  // names out of the grid.
  if (result.records.empty()) return;

  const int32_t fields = static_cast<int32_t>(result.field_names.size());
  const std::vector<std::string> format_of = ListValues(formats, fields);
  const std::vector<std::string> second_of = ListValues(secondHeader, fields);
  const std::vector<std::string> colour_of = ListValues(headerColours, fields);

  // The column count is set before row 0 is filled, so that columns 0 to fields - 1 exist for the
  // writes below.
  SkipOnError([&] { grid.SetCols(fields); });
  SkipOnError([&] { grid.SetRow(0); });
  for (int32_t i = 0; i < fields; ++i) {
    SkipOnError([&] { grid.SetTextMatrix(0, i, result.field_names[i]); });
    // An empty entry leaves the header cell's colour unchanged; SetCellBackColor acts on the
    // current cell, which is why row 0 and column i are made current first.
    if (colour_of[i].empty()) continue;
    SkipOnError([&] { grid.SetCol(i); });
    SkipOnError([&] { grid.SetCellBackColor(vb::CLng(colour_of[i])); });
  }
  if (!keepRows && !secondHeader.empty()) {
    SkipOnError([&] { grid.SetFixedRows(2); });
    for (int32_t i = 0; i < fields; ++i) {
      SkipOnError([&] { grid.SetTextMatrix(1, i, second_of[i]); });
    }
  }

  for (const std::vector<vb::Variant>& record : result.records) {
    // The row stays -1 when AddItem is refused, and then the record is skipped rather than written
    // over another row.
    int32_t row = -1;
    SkipOnError([&] {
      grid.AddItem("");
      row = grid.Rows() - 1;
    });
    if (row < 0) continue;
    // Also bounded by the record's size, so a short record leaves its remaining cells empty and
    // never reads past its end.
    for (int32_t i = 0; i < fields && i < static_cast<int32_t>(record.size()); ++i) {
      SkipOnError([&] { grid.SetTextMatrix(row, i, CellText(record[i], format_of[i])); });
    }
  }

  // AddItem appended after the grid's old empty row 1; removing that row moves the first record up
  // to row 1.
  if (!keepRows) SkipOnError([&] { grid.RemoveItem(1); });
  SkipOnError([&] { grid.SetRow(1); });
  // With -1, the current row (row 1) is selected across all columns.
  SkipOnError([&] { FlexGridZeileMarkieren(grid, -1); });
}

}  // namespace orvo
