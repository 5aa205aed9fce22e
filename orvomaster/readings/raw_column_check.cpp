/*
 * Quotes a column name for the engine only after it passes the plain-name check and is found in
 * the given table. Both failures give the same message.
 */
#include "orvomaster/readings/raw_column_check.h"

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

std::string CheckedRawColumn(platform::db::Connection& connection, const std::string& quoted_table,
                             const std::string& column) {
  // A name failing the check is never looked up in the table.
  if (IsRawTableName(column)) {
    const std::string quoted = QuotedRawTableName(column, EngineTypeOf(connection));
    if (ADO_FeldExistiert(quoted_table, quoted, connection)) return quoted;
  }
  LetzterFehler = "Spalte " + column + " fehlt in Tabelle " + quoted_table;
  return "";
}

}  // namespace orvo
