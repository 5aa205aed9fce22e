/*
 * Opens recordsets on a collector's raw table on rohdaten. Both public functions go through
 * OpenRawColumns, which checks the name and quotes it for the rohdaten engine before building the
 * SELECT, so no unchecked name reaches the SQL.
 */
#include "orvomaster/acquisition/raw_table_rows.h"

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

// Opens `columns` of the rows of raw table `name` that meet `condition`.
bool OpenRawColumns(const std::string& name, const std::string& columns,
                    const std::string& condition, platform::db::Recordset& recordset) {
  if (!IsRawTableName(name)) {
    LetzterFehler = "Ungültiger Tabellenname: " + name;
    return false;
  }
  std::string sql = " SELECT " + columns + " from " +
                    QuotedRawTableName(name, EngineTypeOf(rohdaten)) + " where " + condition;
  return ADO_GetRecordset(rohdaten, recordset, sql, 1, -1);
}

}  // namespace

bool OpenRawTableRows(const std::string& name, const std::string& condition,
                      platform::db::Recordset& recordset) {
  return OpenRawColumns(name, "*", condition, recordset);
}

bool RawTableTimes(const std::string& name, const std::string& condition,
                   std::unordered_set<int32_t>& times) {
  platform::db::Recordset recordset;
  if (!OpenRawColumns(name, "Tm", condition, recordset)) return false;
  // An empty result leaves `times` unchanged and still returns true.
  for (; !recordset.Eof(); recordset.MoveNext()) {
    const platform::vb::Variant tm = recordset.Fields(0).Value();
    // Null Tms are skipped. Tms already in `times` are merged, not repeated, since it is a set.
    if (!tm.IsNull()) times.insert(platform::vb::CLng(tm));
  }
  recordset.Close();
  return true;
}

}  // namespace orvo
