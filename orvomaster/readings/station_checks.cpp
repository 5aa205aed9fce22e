#include "orvomaster/readings/station_checks.h"

#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/command.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

std::string QuotedStationTable(const db::Connection& connection, const std::string& table) {
  if (!IsRawTableName(table)) vb::Raise(5, "Ungültiger Tabellenname: " + table);
  return QuotedRawTableName(table, EngineTypeOf(connection));
}

void ExecuteBound(db::Connection& connection, const std::string& sql,
                  const std::vector<vb::Variant>& values) {
  db::Command command;
  command.SetActiveConnection(connection);
  command.SetCommandText(sql);
  for (const vb::Variant& value : values) command.AppendParameter(value);
  command.Execute();
}

bool Quietly(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
}

}  // namespace orvo
