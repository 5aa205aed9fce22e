#include "orvomaster/database/flex_grid_v2.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_database.h"
#include "platform/db/data_types.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace dao = platform::db::dao;
namespace ui = platform::ui;
namespace vb = platform::vb;

// The longest text pattern a column gets.
constexpr int32_t kMaxTextPattern = 124;

// The default pattern of a column by its field's DAO type.
vb::Variant ColumnFormat(const dao::Field& field) {
  switch (field.Type()) {
    case platform::db::dbInteger:
    case platform::db::dbDouble:
      return vb::Variant("###,##0.00");
    case platform::db::dbText:
      return vb::Variant(std::string(std::clamp(field.Size(), 0, kMaxTextPattern), '&'));
    default:
      return vb::Variant();
  }
}

// Reports the errors of one call: every error is kept in LetzterFehler, only the first one is
// shown to the operator.
class ErrorReport {
 public:
  void Add(const std::exception& error) {
    LetzterFehler = error.what();
    if (shown_) return;
    shown_ = true;
    ui::MsgBox("Interner Fehler in Sub FlexGridV2 : \r" + LetzterFehler +
                   "\rBitte senden Sie uns eine Fehlermeldung.",
               ui::vbOKOnly);
  }
  // Runs a step while the records are read: a failing step is reported and skipped. False
  // when it failed.
  bool Skip(const std::function<void()>& step) {
    try {
      step();
      return true;
    } catch (const std::exception& e) {
      Add(e);
      return false;
    }
  }

 private:
  bool shown_ = false;
};

}  // namespace

void FlexGridV2(std::string& sql, ui::FlexGrid& grid, const std::string& formate,
                std::vector<vb::Variant>& spaltenFormate, bool neu) {
  ErrorReport errors;
  dao::Recordset recordset;
  int32_t fields = 0;
  try {
    recordset = daoBasis.OpenRecordset(sql, dao::dbOpenDynaset);
    fields = recordset.FieldCount();
    if (neu) {
      grid.Clear();
      grid.SetRows(2);
      grid.SetCols(fields);
    }
    grid.SetRow(0);
    spaltenFormate.assign(static_cast<size_t>(fields) + 1, vb::Variant());
    for (int32_t i = 0; i < fields; ++i) {
      const dao::Field field = recordset.Fields(i);
      grid.SetCol(i);
      grid.SetText(field.Name());
      spaltenFormate[i] = ColumnFormat(field);
    }
    if (recordset.RecordCount() == 0) {
      recordset.Close();
      return;
    }
    if (neu) {
      grid.AddItem("");
      grid.AddItem("");
      grid.SetRows(2);
    } else {
      grid.SetRow(grid.Rows() - 1);
    }
    grid.setVisible(false);
    recordset.MoveFirst();
  } catch (const std::exception& e) {
    errors.Add(e);
    return;
  }

  std::vector<std::string> patterns(fields);
  for (int32_t i = 0; i < fields; ++i) {
    patterns[i] = TextFieldGet(formate, static_cast<int16_t>(i), ";");
    if (i > 0 && patterns[i].empty()) patterns[i] = vb::CStr(spaltenFormate[i]);
  }
  for (;;) {
    bool more = false;
    if (!errors.Skip([&] { more = !recordset.Eof(); }) || !more) break;
    int32_t row = -1;
    errors.Skip([&] {
      grid.AddItem("");
      row = grid.Rows() - 1;
    });
    for (int32_t i = 0; i < fields && row >= 0; ++i) {
      errors.Skip([&] {
        grid.SetTextMatrix(row, i, vb::Format(recordset.Fields(i).Value(), patterns[i]));
      });
    }
    ui::DoEvents();
    // A recordset that cannot move on would never reach its end.
    if (!errors.Skip([&] { recordset.MoveNext(); })) break;
  }
  errors.Skip([&] { grid.setVisible(true); });
  errors.Skip([&] { recordset.Close(); });
  errors.Skip([&] { grid.RemoveItem(1); });
  errors.Skip([&] { grid.SetRow(1); });
  errors.Skip([&] { FlexGridZeileMarkieren(grid, -1); });
}

}  // namespace orvo
