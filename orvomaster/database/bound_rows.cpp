/*
 * Reads a bound query's rows into memory in one piece, and prepares an UPDATE to be run
 * repeatedly. ReadBoundRows closes its result before returning. A RowUpdate built afterwards on
 * the same connection then runs once per row with that row's values.
 */
#include "orvomaster/database/bound_rows.h"

#include "orvomaster/database/bound_query.h"
#include "platform/db/recordset.h"

namespace orvo {

bool ReadBoundRows(platform::db::Connection& connection, const std::string& sql,
                   const std::vector<platform::vb::Variant>& values,
                   std::vector<std::vector<platform::vb::Variant>>& rows) {
  rows.clear();
  platform::db::Recordset recordset;
  if (!OpenBoundQuery(connection, recordset, sql, values)) return false;
  // An empty result never calls GetRows, so `rows` stays as cleared above.
  if (!recordset.Eof()) rows = recordset.GetRows();
  recordset.Close();
  return true;
}

RowUpdate::RowUpdate(platform::db::Connection& connection, const std::string& sql) {
  command_.SetActiveConnection(connection);
  command_.SetCommandText(sql);
}

void RowUpdate::Run(const std::vector<platform::vb::Variant>& values) {
  for (size_t k = 0; k < values.size(); ++k) {
    const int index = static_cast<int>(k);
    // The first Run appends one parameter per value. Later runs overwrite those same slots by
    // index. For example, two runs with two values each leave exactly two parameters.
    if (index < command_.ParameterCount()) {
      command_.SetParameter(index, values[k]);
    } else {
      command_.AppendParameter(values[k]);
    }
  }
  // Execute runs outside any try, so a failing update throws to the caller.
  command_.Execute();
}

}  // namespace orvo
