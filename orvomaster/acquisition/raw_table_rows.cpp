#include "orvomaster/acquisition/raw_table_rows.h"

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

bool OpenRawTableRows(const std::string& name, const std::string& condition,
                      platform::db::Recordset& recordset) {
  if (!IsRawTableName(name)) {
    LetzterFehler = "Ungültiger Tabellenname: " + name;
    return false;
  }
  std::string sql =
      " SELECT * from " + QuotedRawTableName(name, EngineTypeOf(rohdaten)) + " where " + condition;
  return ADO_GetRecordset(rohdaten, recordset, sql, 1, -1);
}

}  // namespace orvo
