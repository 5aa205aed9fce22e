#include "orvomaster/portal/meter_lookups.h"

#include <exception>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/name_match.h"
#include "platform/db/recordset.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

std::string LumioGetMeter_ID_AusDataboxUIoNr(const std::string& customer_number,
                                             const std::string& databox_name, int32_t input,
                                             bool* failed) {
  if (failed != nullptr) *failed = false;
  const int32_t number = static_cast<int32_t>(vb::Fix(vb::Val(customer_number)));
  // Every meter on that input of the customer's databoxes, by databox; the name is matched
  // here, an equal name before a containing one.
  std::vector<std::vector<vb::Variant>> fields;
  try {
    if (!ReadBoundRows(adoExport,
                       " SELECT lumio_meters.meter_id, lumio_databoxes.databox_name"
                       " FROM lumio_customers INNER JOIN lumio_databoxes"
                       " ON lumio_customers.customer_id = lumio_databoxes.databox_customer_id"
                       " INNER JOIN lumio_meters"
                       " ON lumio_databoxes.databox_id = lumio_meters.meter_databox_id"
                       " where lumio_customers.customer_db_number = ?"
                       " And lumio_meters.meter_io_nr = ?"
                       " ORDER BY lumio_databoxes.databox_id, lumio_meters.meter_id",
                       {vb::Variant(number), vb::Variant(input)}, fields)) {
      if (failed != nullptr) *failed = true;
      return "";
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    if (failed != nullptr) *failed = true;
    return "";
  }
  if (fields.size() < 2) return "";
  std::vector<NamedRow> rows;
  for (size_t r = 0; r < fields[0].size(); ++r) {
    const vb::Variant& id = fields[0][r];
    const vb::Variant& name = fields[1][r];
    rows.push_back({id.IsNull() ? 0 : vb::CLng(id), name.IsNull() ? "" : vb::CStr(name)});
  }
  const NameMatch match = MatchName(rows, databox_name);
  if (match.partial_matches > 1) {
    LogSchreiben("LumioGetMeter_ID_AusDataboxUIoNr : " + std::to_string(match.partial_matches) +
                 " Databoxen enthalten " + databox_name +
                 ", genommen meter_id = " + std::to_string(match.id));
  }
  return match.id == 0 ? std::string() : std::to_string(match.id);
}

int32_t Lumio_meter_GetLetzterZStand(db::Connection& connection, const std::string& customer_number,
                                     int32_t meter_id, double& value, std::string& table,
                                     int32_t index_id) {
  value = 0;
  // The name keeps the leading blank it was always handed back with.
  if (table.empty()) table = " lumio_meter_readings_" + customer_number;
  const size_t start = table.find_first_not_of(' ');
  const std::string name = start == std::string::npos ? std::string() : table.substr(start);
  if (!IsRawTableName(name)) {
    LetzterFehler = "Ungültiger Tabellenname: " + table;
    return -1;
  }
  const std::string quoted = QuotedRawTableName(name, EngineTypeOf(connection));
  try {
    db::Recordset rs;
    if (!OpenBoundQuery(
            connection, rs,
            " SELECT max(tm) as MaxTm from " + quoted + " where meter_id = ? And index_id = ?",
            {vb::Variant(meter_id), vb::Variant(index_id)})) {
      return -1;
    }
    const vb::Variant newest = rs.Eof() ? vb::Variant() : rs.Fields("MaxTm").Value();
    rs.Close();
    const int32_t tm = newest.IsNull() || newest.IsEmpty() ? 0 : vb::CLng(newest);
    if (tm <= 0) return 0;
    db::Recordset row;
    if (!OpenBoundQuery(
            connection, row,
            " SELECT value from " + quoted + " where meter_id = ? And index_id = ? And tm = ?",
            {vb::Variant(meter_id), vb::Variant(index_id), vb::Variant(tm)})) {
      return -1;
    }
    if (!row.Eof()) value = vb::CDbl(row.Fields("value").Value());
    return tm;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    value = 0;
    return -1;
  }
}

}  // namespace orvo
