/*
 * Resolves a collector name to its quoted raw-table name only when the name has raw-table form and
 * the table exists on the connection; the existence lookup runs only after the form check passes.
 */
#include "orvomaster/rawtools/raw_table.h"

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

bool RohtabelleAufloesen(platform::db::Connection& connection, const std::string& name,
                         std::string& quoted) {
  quoted.clear();
  if (!IsRawTableName(name) || !ADO_TabelleVorhanden(name, connection)) {
    LetzterFehler = "Keine Rohdatentabelle : " + name;
    return false;
  }
  quoted = QuotedRawTableName(name, EngineTypeOf(connection));
  return true;
}

}  // namespace orvo
