/*
 * Resolves a portal meter from a customer number, databox name and input, and reads a meter's
 * newest reading from a customer readings table. The first function joins the customer's databoxes
 * to their meters on the input and picks the named databox by the shared name rule. The second
 * checks and quotes the table name, then takes max(tm) and the value stored at that tm in two
 * bound queries.
 */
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
#include "orvomaster/portal/rows_by_name.h"
#include "platform/db/recordset.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

std::string LumioGetMeter_ID_AusDataboxUIoNr(const std::string& customer_number,
                                             const std::string& databox_name, int32_t input,
                                             bool* failed) {
  // Reset first, so a caller that reuses its flag never sees a stale true.
  if (failed != nullptr) *failed = false;
  std::vector<FieldRow> rows;
  try {
    int32_t customer_id = 0;
    bool read = FindCustomerId(adoExport, customer_number, customer_id);
    // When the customer search succeeds but finds no customer, rows stays empty, and the lookup
    // below reports the databox as missing.
    if (read && customer_id != 0) {
      // The customer's databoxes, each with its meters on the input (none: a Null meter_id);
      // the collector's own is found here by its name.
      read = ReadRowsForName(
          adoExport,
          " SELECT lumio_databoxes.databox_id, databox_name, meter_id FROM lumio_databoxes"
          " LEFT JOIN lumio_meters ON lumio_meters.meter_databox_id = lumio_databoxes.databox_id"
          " And lumio_meters.meter_io_nr = ?",
          {"databox_customer_id"}, {vb::Variant(input), vb::Variant(customer_id)}, "databox_name",
          databox_name, "lumio_databoxes.databox_id, meter_id", rows);
    } else if (read) {
      // The meters are asked for also without a customer, so that an unreadable meter table is
      // reported as a failed lookup, never as an input without a meter.
      std::vector<FieldRow> meters;
      read = ReadFieldRows(
          adoExport, " SELECT meter_id FROM lumio_meters where meter_databox_id = 0", {}, meters);
    }
    if (!read) {
      if (failed != nullptr) *failed = true;
      return "";
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    if (failed != nullptr) *failed = true;
    return "";
  }
  const FieldRow* row = FirstRowNamed(rows, databox_name);
  if (row == nullptr) {
    // No databox of that name; FindCollectorDatabox is given the rows to log the miss.
    FindCollectorDatabox(NamedRows(rows), databox_name, "LumioGetMeter_ID_AusDataboxUIoNr");
    return "";
  }
  // Column 2 is meter_id; Null from the LEFT JOIN means the databox has no meter on that input.
  const vb::Variant& meter = (*row)[2];
  return meter.IsNull() || meter.IsEmpty() ? "" : std::to_string(vb::CLng(meter));
}

int32_t Lumio_meter_GetLetzterZStand(db::Connection& connection, const std::string& customer_number,
                                     int32_t meter_id, double& value, std::string& table,
                                     int32_t index_id) {
  value = 0;
  // The name keeps the leading blank it was always handed back with.
  if (table.empty()) table = " lumio_meter_readings_" + customer_number;
  // Leading blanks are stripped only for the check and the quoting, and table keeps them, e.g. "
  // lumio_meter_readings_42" is checked as "lumio_meter_readings_42".
  const size_t start = table.find_first_not_of(' ');
  const std::string name = start == std::string::npos ? std::string() : table.substr(start);
  if (!IsRawTableName(name)) {
    LetzterFehler = "Ungültiger Tabellenname: " + table;
    return -1;
  }
  // The table name cannot be bound, so it is quoted for the connection's engine instead.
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
    // No reading, or a tm that is not positive, gives 0 with value 0 before the second query runs.
    if (tm <= 0) return 0;
    db::Recordset row;
    if (!OpenBoundQuery(
            connection, row,
            " SELECT value from " + quoted + " where meter_id = ? And index_id = ? And tm = ?",
            {vb::Variant(meter_id), vb::Variant(index_id), vb::Variant(tm)})) {
      return -1;
    }
    // If the row at tm is gone by the second query, value stays 0 while tm is still returned.
    if (!row.Eof()) value = vb::CDbl(row.Fields("value").Value());
    return tm;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    value = 0;
    return -1;
  }
}

}  // namespace orvo
