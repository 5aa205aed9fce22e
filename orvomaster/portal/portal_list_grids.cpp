/*
 * Fills operator grids from portal queries. BoundQueryInGrid does the work for each list: it binds
 * the values, reads every record into memory, and only then rewrites the grid, with field names in
 * row 0 and text from row 1. The customer lists add Tm and LastZStand after that call and fill
 * them from each row's meter. The span routine instead appends TmMin, TmMax and DTMax to a grid
 * that is already filled and reads the meter from column 0. Last readings and spans come through
 * adoExport, not through the connection passed in.
 */
#include "orvomaster/portal/portal_list_grids.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/meter_readings_store.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/rows_by_name.h"
#include "platform/db/ado_enums.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// These are inner joins, so a meter without a databox, or a databox without a customer, drops out
// of both customer lists.
constexpr const char* kCustomerJoin =
    " FROM LUMIO_METERS INNER JOIN (LUMIO_CUSTOMERS INNER JOIN LUMIO_DATABOXES"
    " ON LUMIO_CUSTOMERS.customer_id = LUMIO_DATABOXES.databox_customer_id)"
    " ON LUMIO_METERS.meter_databox_id = LUMIO_DATABOXES.databox_id";

}  // namespace

int32_t BoundQueryInGrid(db::Connection& portal, const std::string& sql,
                         const std::vector<vb::Variant>& values, ui::FlexGrid& grid) {
  if (portal.State() != db::adStateOpen) {
    LetzterFehler = "Keine Verbindung zur Datenbank";
    return -1;
  }
  db::Recordset rs;
  // Every record is copied out before the grid is touched, so a failed open leaves the grid as it
  // was.
  if (!OpenBoundQuery(portal, rs, sql, values)) return -1;
  std::vector<std::string> names;
  for (int k = 0; k < rs.FieldCount(); ++k) names.push_back(rs.Fields(k).Name());
  std::vector<std::vector<vb::Variant>> records;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::vector<vb::Variant> record;
    for (int k = 0; k < rs.FieldCount(); ++k) record.push_back(rs.Fields(k).Value());
    records.push_back(record);
  }
  rs.Close();
  const int32_t fields = static_cast<int32_t>(names.size());
  grid.Clear();
  // There are at least two rows, so with no records the grid still has row 0 for the names and one
  // empty data row.
  grid.SetRows(std::max<int32_t>(2, 1 + static_cast<int32_t>(records.size())));
  grid.SetCols(fields);
  for (int32_t k = 0; k < fields; ++k) grid.SetTextMatrix(0, k, names[k]);
  for (size_t r = 0; r < records.size(); ++r) {
    for (int32_t k = 0; k < fields; ++k) {
      const vb::Variant& value = records[r][k];
      grid.SetTextMatrix(static_cast<int32_t>(r) + 1, k,
                         value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value));
    }
  }
  return static_cast<int32_t>(records.size());
}

void Lumio_MeterListe_DataboxInGrid(db::Connection& portal, int32_t databox_id,
                                    ui::FlexGrid& grid) {
  BoundQueryInGrid(portal,
                   " SELECT meter_id, meter_io_nr, meter_nr, meter_name, meter_lznr,"
                   " meter_customer_id, meter_databox_id from LUMIO_METERS"
                   " where  (meter_databox_id = ?) ORDER BY meter_io_nr, meter_id",
                   {vb::Variant(databox_id)}, grid);
}

void Lumio_KundenDataboxenMeterInGrid(db::Connection& portal, const std::string& /*number*/,
                                      const std::string& /*databox_name*/, ui::FlexGrid& grid) {
  // Grouped by customer, so each customer gives one row, and the two string parameters play no
  // part.
  BoundQueryInGrid(portal,
                   std::string(" SELECT LUMIO_CUSTOMERS.customer_name, LUMIO_DATABOXES.databox_id,"
                               " LUMIO_DATABOXES.databox_name, LUMIO_CUSTOMERS.customer_db_number,"
                               " LUMIO_METERS.meter_io_nr, LUMIO_METERS.meter_lznr,"
                               " LUMIO_METERS.meter_id") +
                       kCustomerJoin +
                       " group by LUMIO_CUSTOMERS.customer_id"
                       " ORDER BY LUMIO_DATABOXES.databox_name, LUMIO_METERS.meter_io_nr",
                   {}, grid);
  // The query has seven columns (0 to 6), so Tm goes in 7 and LastZStand in 8.
  grid.SetCols(9);
  grid.SetTextMatrix(0, 7, "Tm");
  grid.SetTextMatrix(0, 8, "LastZStand");
}

void Lumio_DataboxMeterListeInGrid(db::Connection& portal, const std::string& customer_number,
                                   const std::string& databox_name, ui::FlexGrid& grid) {
  std::string sql = std::string(
                        " SELECT LUMIO_CUSTOMERS.customer_name, LUMIO_DATABOXES.databox_name,"
                        " LUMIO_CUSTOMERS.customer_db_number, LUMIO_METERS.meter_io_nr,"
                        " LUMIO_METERS.meter_lznr, LUMIO_METERS.meter_id") +
                    kCustomerJoin;
  // The customer's number and the databox's name are compared here, by the rules of every
  // portal lookup (portal_lookups.h, rows_by_name.h); the list then asks for their keys.
  // A lookup that fails leaves the grid as it was, as a failed list query does (LetzterFehler
  // says why), never an empty list.
  int32_t customer_id = 0;
  if (!FindCustomerId(portal, customer_number, customer_id)) return;
  std::vector<vb::Variant> values;
  if (!databox_name.empty()) {
    std::vector<FieldRow> boxes;
    // Only this customer's databoxes are candidates, and RowIsNamed keeps the matching ones, each
    // adding one bound id. For example, ids 20 and 22 give "IN (?, ?)" with the values 20 and 22.
    if (!ReadRowsForName(portal, "SELECT databox_id, databox_name FROM lumio_databoxes",
                         {"databox_customer_id"}, {vb::Variant(customer_id)}, "databox_name",
                         databox_name, "databox_id", boxes)) {
      return;
    }
    std::string keys;
    for (const FieldRow& box : boxes) {
      if (!RowIsNamed(box, databox_name)) continue;
      keys += keys.empty() ? "?" : ", ?";
      values.push_back(box[0]);
    }
    // With no match, "where 1 = 0" leaves only the header and one empty row instead of the whole
    // customer's list.
    sql += keys.empty() ? " where 1 = 0" : " where LUMIO_DATABOXES.databox_id IN (" + keys + ")";
  } else {
    sql += " where LUMIO_DATABOXES.databox_customer_id = ?";
    values = {vb::Variant(customer_id)};
  }
  sql += " ORDER BY LUMIO_DATABOXES.databox_name, LUMIO_METERS.meter_io_nr";
  BoundQueryInGrid(portal, sql, values, grid);
  // The query has six columns with meter_id in 5, so nine columns put Tm in 6 and LastZStand in 7,
  // and leave 8 empty.
  grid.SetCols(9);
  grid.SetTextMatrix(0, 6, "Tm");
  grid.SetTextMatrix(0, 7, "LastZStand");
  // The last readings come from the readings table of the customer listed.
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    const int32_t meter = static_cast<int32_t>(vb::Val(grid.TextMatrix(row, 5)));
    // The empty data row of an empty list reads as 0 through Val and is skipped.
    if (meter == 0) continue;
    double value = 0;
    std::string table;
    // Only index 1 is read, and a tm of 0 or less leaves both cells as they are.
    int32_t tm = Lumio_meter_GetLetzterZStand(adoExport, customer_number, meter, value, table, 1);
    if (tm > 0) {
      grid.SetTextMatrix(row, 6, vb::CStr(TmToDate(tm)));
      grid.SetTextMatrix(row, 7, vb::CStr(vb::Variant(value)));
    }
  }
}

std::optional<int32_t> Lumio_meter_TmMinMax_InGridEintragen(db::Connection& /*portal*/,
                                                            ui::FlexGrid& grid) {
  if (grid.Rows() < 2) return std::nullopt;
  try {
    // The columns are added only when the last header is not already DTMax, so repeated calls
    // reuse them: 7 columns become 10, with TmMin in 7, TmMax in 8 and DTMax in 9. The Cols check
    // keeps the header read away from column -1.
    if (grid.Cols() < 1 || grid.TextMatrix(0, grid.Cols() - 1) != "DTMax") {
      const int32_t first = grid.Cols();
      grid.SetCols(first + 3);
      grid.SetTextMatrix(0, first, "TmMin");
      grid.SetTextMatrix(0, first + 1, "TmMax");
      grid.SetTextMatrix(0, first + 2, "DTMax");
    }
    // The three columns are counted from the end, so they are found whether they were just added
    // or came from an earlier call.
    const int32_t dt_max = grid.Cols() - 1;
    int32_t failed = 0;
    for (int32_t row = 1; row < grid.Rows(); ++row) {
      const int32_t meter = static_cast<int32_t>(vb::Val(grid.TextMatrix(row, 0)));
      int32_t max_tm = 0, min_tm = 0;
      double max_value = 0, min_value = 0;
      const int32_t rc = Lumio_meter_GetTmMinMax_und_ZStandMinMax(
          adoExport, MandantNr, meter, max_tm, max_value, min_tm, min_value, 1);
      if (rc >= 0) {
        grid.SetTextMatrix(row, dt_max - 2, std::to_string(min_tm));
        grid.SetTextMatrix(row, dt_max - 1, std::to_string(max_tm));
        grid.SetTextMatrix(row, dt_max, vb::CStr(TmToDateMEZ(max_tm)));
      } else {
        for (int32_t k = dt_max - 2; k <= dt_max; ++k) grid.SetTextMatrix(row, k, "0");
        ++failed;
      }
    }
    // For example, three rows with one failed span give -1.
    return -failed;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

}  // namespace orvo
