#include "orvomaster/portal/meter_lookups.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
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
  db::Recordset rs;
  if (!OpenBoundQuery(adoExport, rs,
                      " SELECT lumio_meters.meter_id FROM lumio_customers"
                      " INNER JOIN lumio_databoxes"
                      " ON lumio_customers.customer_id = lumio_databoxes.databox_customer_id"
                      " INNER JOIN lumio_meters"
                      " ON lumio_databoxes.databox_id = lumio_meters.meter_databox_id"
                      " where lumio_customers.customer_db_number = ?"
                      " And lumio_databoxes.databox_name = ? And lumio_meters.meter_io_nr = ?"
                      " ORDER BY lumio_databoxes.databox_name, lumio_meters.meter_io_nr",
                      {vb::Variant(number), vb::Variant(databox_name), vb::Variant(input)})) {
    if (failed != nullptr) *failed = true;
    return "";
  }
  try {
    if (rs.Eof()) return "";
    return vb::CStr(rs.Fields("meter_id").Value());
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    if (failed != nullptr) *failed = true;
    return "";
  }
}

int32_t Lumio_meter_GetLetzterZStand(db::Connection& connection, const std::string& customer_number,
                                     int32_t meter_id, double& value, std::string& table,
                                     int32_t index_id) {
  value = 0;
  if (table.empty()) table = "lumio_meter_readings_" + customer_number;
  if (!IsRawTableName(table)) {
    LetzterFehler = "Ungültiger Tabellenname: " + table;
    return -1;
  }
  const std::string quoted = QuotedRawTableName(table, EngineTypeOf(connection));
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
