/*
 * OpenBoundQuery adapts a query to the connection's engine and runs it as a parameterised command.
 * Each value is passed as a bound parameter and never written into the text. On any failure it
 * logs and returns false.
 */
#include "orvomaster/database/bound_query.h"

#include <exception>

#include "orvomaster/database/engine_sql.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/command.h"

namespace orvo {

namespace db = platform::db;

bool OpenBoundQuery(db::Connection& connection, db::Recordset& recordset, const std::string& sql,
                    const std::vector<platform::vb::Variant>& values, int32_t row_limit) {
  // The text starts out as the caller's SQL, so if AdaptSqlToEngine throws, the log line shows the
  // unadapted query.
  std::string text = sql;
  try {
    text = AdaptSqlToEngine(sql, EngineTypeOf(connection), row_limit, false);
    db::Command command;
    command.SetActiveConnection(connection);
    command.SetCommandText(text);
    // Values are appended in order, so the first value fills the first "?", the second fills the
    // second, and so on.
    for (const platform::vb::Variant& value : values) command.AppendParameter(value);
    recordset = command.Execute();
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("ADO_GetRecordset User=" + AktBenutzer + "  " + LetzterFehler + " sql = " + text);
    return false;
  }
}

}  // namespace orvo
