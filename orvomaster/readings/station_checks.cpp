/*
 * A station table name is first checked as a raw-table name, raising error 5 otherwise, and then
 * quoted for the engine. Quietly runs a step, keeps the text of a thrown std::exception in
 * LetzterFehler and reports that as false.
 */
#include "orvomaster/readings/station_checks.h"

#include <exception>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

std::string QuotedStationTable(const db::Connection& connection, const std::string& table) {
  if (!IsRawTableName(table)) vb::Raise(5, "Ungültiger Tabellenname: " + table);
  return QuotedRawTableName(table, EngineTypeOf(connection));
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
