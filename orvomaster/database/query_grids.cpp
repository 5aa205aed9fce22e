#include "orvomaster/database/query_grids.h"

#include <exception>
#include <functional>
#include <vector>

#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/connection.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

constexpr int16_t kAlignLeft = 2;
constexpr int16_t kAlignRight = 7;

// Raised by a step that ran out of memory: the fill ends as if it were done.
struct FillStopped {};

// Runs one step of the fill. "Invalid argument" (a filter the recordset cannot read) and "no
// current row" beep and let the fill go on with its next step; out of memory ends the fill;
// every other error reaches the caller's handler. The text stays in LetzterFehler.
void Step(const std::function<void()>& step) {
  try {
    step();
  } catch (const vb::VbError& e) {
    if (e.Number() == db::kAdoArgumentsWrong || e.Number() == db::kAdoBofOrEof) {
      LetzterFehler = e.what();
      ui::Beep();
      return;
    }
    if (e.Number() == vb::kErrOutOfMemory) {
      LetzterFehler = e.what();
      throw FillStopped{};
    }
    throw;
  }
}

// The text of a cell: a Null value shows as an empty cell.
std::string CellText(const vb::Variant& value) {
  return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value);
}

// Writes the header row: a new fill replaces the grid's columns, an appending fill only adds
// the columns the grid lacks.
void FillHeader(const db::Recordset& recordset, ui::FlexGrid& grid, bool append) {
  const int32_t fields = recordset.FieldCount();
  if (append) {
    const int32_t oldCols = grid.Cols();
    if (fields <= oldCols) return;
    Step([&] { grid.SetCols(fields); });
    for (int32_t k = oldCols; k < fields; ++k) {
      Step([&] { grid.SetTextMatrix(0, k, recordset.Fields(k).Name()); });
    }
    return;
  }
  Step([&] { grid.setVisible(true); });
  Step([&] { grid.SetRows(2); });
  // A grid with fixed columns may refuse 0 columns; the field count is what counts.
  try {
    grid.SetCols(0);
  } catch (const vb::VbError&) {
  }
  Step([&] { grid.SetCols(fields); });
  for (int32_t k = 0; k < fields; ++k) {
    Step([&] { grid.SetTextMatrix(0, k, recordset.Fields(k).Name()); });
  }
}

// Shows the recordset's current row: aligns the columns from 1 on by its values, adds a row
// and sets its cells.
void ShowRow(const db::Recordset& recordset, ui::FlexGrid& grid, int32_t insertPosition) {
  const int32_t fields = recordset.FieldCount();
  std::vector<vb::Variant> values(fields);
  Step([&] {
    for (int32_t k = 0; k < fields; ++k) values[k] = recordset.Fields(k).Value();
    // The row text of a single field could not take a Null.
    if (fields == 1 && values[0].IsNull()) vb::Raise(vb::kErrInvalidUseOfNull);
  });
  for (int32_t k = 1; k < fields; ++k) {
    const int16_t alignment = vb::IsNumeric(values[k]) ? kAlignRight : kAlignLeft;
    Step([&] { grid.SetColAlignment(k, alignment); });
  }
  int32_t row = -1;
  Step([&] {
    if (insertPosition > 0) {
      grid.AddItem("", insertPosition);
      row = insertPosition;
    } else {
      grid.AddItem("");
      row = grid.Rows() - 1;
    }
  });
  if (row < 0) return;
  for (int32_t k = 0; k < fields; ++k) {
    Step([&] { grid.SetTextMatrix(row, k, CellText(values[k])); });
  }
}

// The end of every fill that got a recordset: the grid shown, the recordset closed, the empty
// row 1 of a new fill removed.
void FinishFill(db::Recordset& recordset, ui::FlexGrid& grid, bool append) {
  const auto finishing = [](const std::function<void()>& step) {
    try {
      Step(step);
    } catch (const FillStopped&) {
    }
  };
  finishing([&] { grid.setVisible(true); });
  finishing([&] { recordset.Close(); });
  finishing([&] {
    if (!append && grid.Rows() > 2) grid.RemoveItem(1);
  });
}

}  // namespace

int16_t ADO_SQLInFlexgrid(db::Connection& connection, std::string& sql, ui::FlexGrid& grid,
                          bool append, int32_t maxRows, const std::string& filter,
                          int32_t& rowCounter, int32_t cursorType, int16_t engineType,
                          bool keepAliases, int32_t insertPosition) {
  grid.setVisible(false);
  LetzterFehler.clear();
  if (connection.State() != db::adStateOpen) {
    LetzterFehler = "Keine Verbindung zur Datenbank";
    grid.setVisible(true);
    return -1;
  }
  db::Recordset recordset;
  if (!ADO_GetRecordset(connection, recordset, sql, cursorType, engineType, 0, keepAliases)) {
    grid.setVisible(true);
    return -99;
  }

  try {
    try {
      Step([&] {
        if (!filter.empty()) {
          recordset.SetFilter(vb::Variant(filter));
        } else {
          recordset.SetFilter(vb::Variant(db::adFilterNone));
        }
      });
      Step([&] {
        if (grid.Rows() < 1) grid.SetRows(1);
      });
      FillHeader(recordset, grid, append);

      if (!recordset.Eof() && !recordset.Bof()) {
        Step([&] { recordset.MoveLast(); });
        Step([&] { recordset.MoveFirst(); });
        grid.setVisible(false);
        while (!recordset.Eof()) {
          ui::DoEvents();
          ++rowCounter;
          if (maxRows > 0 && rowCounter > maxRows) break;
          ShowRow(recordset, grid, insertPosition);
          Step([&] { recordset.MoveNext(); });
        }
      }
    } catch (const FillStopped&) {
    }
    FinishFill(recordset, grid, append);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    try {
      if (recordset.State() == db::adStateOpen) recordset.Close();
    } catch (const std::exception&) {
    }
    try {
      if (grid.Rows() > 2) grid.RemoveItem(1);
    } catch (const std::exception&) {
    }
    grid.setVisible(true);
    return -4;
  }
  LetzterFehler.clear();
  return 0;
}

int16_t ADO_SQLInFlexgrid(db::Connection& connection, std::string& sql, ui::FlexGrid& grid) {
  int32_t rowCounter = 0;
  return ADO_SQLInFlexgrid(connection, sql, grid, false, 0, "", rowCounter, 0, 0, false, 0);
}

}  // namespace orvo
