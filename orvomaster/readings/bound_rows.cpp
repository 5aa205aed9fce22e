/*
 * Runs a bound query and returns every row through GetRows; the output holds nothing after a
 * failed open or an empty result.
 */
#include "orvomaster/readings/bound_rows.h"

#include "orvomaster/database/bound_query.h"
#include "platform/db/recordset.h"

namespace orvo {

bool ReadBoundRows(platform::db::Connection& connection, const std::string& sql,
                   const std::vector<platform::vb::Variant>& values,
                   std::vector<std::vector<platform::vb::Variant>>& rows) {
  rows.clear();
  platform::db::Recordset recordset;
  if (!OpenBoundQuery(connection, recordset, sql, values)) return false;
  // GetRows is only called when at least one row exists; at Eof the cleared vector stands, and
  // true still reports a successful query.
  if (!recordset.Eof()) rows = recordset.GetRows();
  recordset.Close();
  return true;
}

}  // namespace orvo
