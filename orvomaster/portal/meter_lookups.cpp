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
#include "orvomaster/portal/portal_lookups.h"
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
  std::vector<std::vector<vb::Variant>> meters;
  int32_t databox = 0;
  try {
    // The customer's databoxes; the collector's own is found here by its name.
    int32_t customer_id = 0;
    std::vector<NamedRow> boxes;
    if (!FindCustomerId(adoExport, customer_number, customer_id) ||
        (customer_id != 0 && !ReadNamedRows(adoExport,
                                            " SELECT databox_id, databox_name FROM lumio_databoxes"
                                            " where databox_customer_id = ? ORDER BY databox_id",
                                            {vb::Variant(customer_id)}, boxes))) {
      if (failed != nullptr) *failed = true;
      return "";
    }
    databox = FindCollectorDatabox(boxes, databox_name, "LumioGetMeter_ID_AusDataboxUIoNr");
    // The meters are asked for also without a databox, so that an unreadable meter table is
    // reported as a failed lookup, never as an input without a meter.
    if (!ReadBoundRows(adoExport,
                       " SELECT meter_id FROM lumio_meters"
                       " where meter_databox_id = ? And meter_io_nr = ? ORDER BY meter_id",
                       {vb::Variant(databox), vb::Variant(input)}, meters)) {
      if (failed != nullptr) *failed = true;
      return "";
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    if (failed != nullptr) *failed = true;
    return "";
  }
  if (databox == 0 || meters.empty() || meters[0].empty() || meters[0][0].IsNull()) return "";
  return std::to_string(vb::CLng(meters[0][0]));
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
