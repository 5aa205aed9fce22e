#include "orvomaster/masterdata/meter_list_sync.h"

#include <stdexcept>
#include <string>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/key_literal.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/message_box.h"
#include "platform/vb/error.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// The meters that are copied; the target's meters are matched over the whole table, so
// that a meter whose target row has stufe 0 gets no second row.
constexpr const char* kSelection = "Select * from Zaehler  where stufe > 0  ";
constexpr const char* kTargetTable = "Select * from zaehler";

// Holds the busy flag for the copy's duration: the copy yields to the event loop inside its
// transaction, and no scheduler tick may start a cycle on the readings database meanwhile.
class BusyWhileCopying {
 public:
  BusyWhileCopying() { Beschaeftigt = 1; }
  ~BusyWhileCopying() { Beschaeftigt = 0; }
  BusyWhileCopying(const BusyWhileCopying&) = delete;
  BusyWhileCopying& operator=(const BusyWhileCopying&) = delete;
};

void RollBackQuietly(db::Connection& connection) {
  RollbackQuietly(connection);
}

bool IsOpen(const db::Connection& connection) { return connection.State() == db::adStateOpen; }

// Puts the target on the row of the source row's meter, or on a new row when it has none.
void FindOrAddTarget(db::Recordset& target, const vb::Variant& lznr) {
  bool found = false;
  if (target.RecordCount() != 0) {
    target.MoveFirst();
    target.Find(KeyCriteria("lznr", lznr, false));
    found = !target.Eof();
  }
  if (!found) target.AddNew();
}

// Sets every column of the target row that the source row holds a value for. A column the
// target does not know is left out.
void CopyColumns(const db::Recordset& source, db::Recordset& target) {
  for (int i = 0; i < source.FieldCount(); ++i) {
    db::Field field = source.Fields(i);
    vb::Variant value = field.Value();
    if (!value.IsNull()) {
      try {
        target.Fields(field.Name()).SetValue(value);
      } catch (const vb::VbError& e) {
        if (e.Number() != db::kAdoItemNotFound) throw;
        LetzterFehler = e.what();
      }
    }
    platform::ui::DoEvents();
  }
}

}  // namespace

int32_t ADO_ZaehlerlisteSynchronisieren(db::Connection& source, db::Connection& target) {
  if (!IsOpen(source) && !ADO_ConnectBasis()) return -1;
  if (!IsOpen(target) && !ADO_ConnectZStaende(0)) return -2;
  if (Beschaeftigt == 1) {
    LetzterFehler.clear();
    return -3;
  }
  BusyWhileCopying busy;

  db::Recordset from;
  db::Recordset to;
  // A target without transactions copies row by row.
  bool in_transaction = false;
  try {
    target.BeginTrans();
    in_transaction = true;
  } catch (const std::exception&) {
  }
  try {
    if (platform::ui::MsgBox("Soll die vorhandene Zählerliste vor dem Synchronisieren gelöscht "
                             "werden?",
                             platform::ui::vbYesNo) == platform::ui::vbYes) {
      target.Execute("delete from zaehler ");
    }
    std::string source_sql = kSelection;
    if (!ADO_GetRecordset(source, from, source_sql, 1, -1, 0, false)) {
      if (in_transaction) RollBackQuietly(target);
      return -2;
    }
    std::string target_sql = kTargetTable;
    if (!ADO_GetRecordset(target, to, target_sql, 1, -1, 0, false)) {
      platform::ui::MsgBox("Fehler beim öffnen der Tabelle Zähler in der Export Datenbank!");
      throw std::runtime_error(LetzterFehler);
    }
    int32_t count = 0;
    for (; !from.Eof(); from.MoveNext()) {
      FindOrAddTarget(to, from.Fields("lznr").Value());
      CopyColumns(from, to);
      to.Update();
      ++count;
    }
    from.Close();
    to.Close();
    if (in_transaction) target.CommitTrans();
    return count;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    CloseQuietly(from);
    CloseQuietly(to);
    if (in_transaction) RollBackQuietly(target);
    return -3;
  }
}

}  // namespace orvo
