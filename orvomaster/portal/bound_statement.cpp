/*
 * Runs portal row-changing SQL with values bound to placeholders, reads the key of the last
 * inserted row, and builds the quoted per-customer readings table name, refusing customer numbers
 * that would not form a plain table name.
 */
#include "orvomaster/portal/bound_statement.h"

#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "platform/db/command.h"
#include "platform/db/connection_core.h"
#include "platform/db/db_errors.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

int32_t ExecuteBound(db::Connection& connection, const std::string& sql,
                     const std::vector<vb::Variant>& values) {
  db::Command command;
  command.SetActiveConnection(connection);
  command.SetCommandText(sql);
  for (const vb::Variant& value : values) command.AppendParameter(value);
  vb::Variant affected;
  command.Execute(&affected);
  // An affected count left empty or null reads as 0 rows.
  return affected.IsEmpty() || affected.IsNull() ? 0 : vb::CLng(affected);
}

int32_t LastInsertId(db::Connection& connection) {
  const auto core = connection.core();
  // A missing or closed connection core raises kAdoConnectionUnusable instead of asking a session
  // that is not open.
  if (!core || !core->open()) throw vb::VbError(db::kAdoConnectionUnusable);
  return static_cast<int32_t>(core->session().LastInsertId());
}

std::string PortalReadingsTable(const db::Connection& connection, const std::string& customer) {
  const std::string table = "lumio_meter_readings_" + customer;
  // An empty number would leave only the prefix, so it returns "", as an unfit name does; "005"
  // gives lumio_meter_readings_005, quoted for the connection's engine.
  if (customer.empty() || !IsRawTableName(table)) return "";
  return QuotedRawTableName(table, EngineTypeOf(connection));
}

}  // namespace orvo
