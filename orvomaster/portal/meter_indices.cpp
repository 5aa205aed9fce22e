/*
 * Writes a meter's main index row from its tariff's data and finds a branch's virtual databox.
 * Lumio_Meter_IndicesAnlegen reads the meter's first existing index row and, when no tariff is
 * passed, the meter's own meter_tariff. It then splits the tariff data on ";" and inserts or
 * rewrites that row with one set of bound values. LumioGetVirtuellDatabox_ID reads the branch's
 * databoxes on adoExport and picks the one named "virtuell" by the shared name rule.
 */
#include "orvomaster/portal/meter_indices.h"

#include <exception>
#include <string>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/rows_by_name.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The first value of the first row of a bound query as a whole number; 0 when there is none.
int32_t FirstNumber(db::Connection& connection, const std::string& sql, const vb::Variant& key) {
  db::Recordset rs;
  // A failed open throws, so the caller's catch turns it into -99.
  if (!OpenBoundQuery(connection, rs, sql, {key})) throw vb::VbError(0, LetzterFehler);
  if (rs.Eof()) return 0;
  const vb::Variant value = rs.Fields(0).Value();
  return value.IsNull() || value.IsEmpty() ? 0 : static_cast<int32_t>(vb::Val(vb::CStr(value)));
}

}  // namespace

int16_t Lumio_Meter_IndicesAnlegen(db::Connection& portal, int32_t meter_id, int32_t& tariff) {
  try {
    const int32_t existing =
        FirstNumber(portal,
                    "SELECT meter_indice_id FROM lumio_meter_indices WHERE meter_id = ?"
                    " ORDER BY meter_indice_id",
                    vb::Variant(meter_id));
    // A tariff of 0 is filled in from the meter and handed back to the caller through the
    // reference.
    if (tariff == 0) {
      const int32_t own =
          FirstNumber(portal, "SELECT meter_tariff FROM lumio_meters WHERE meter_id = ?",
                      vb::Variant(meter_id));
      if (own == 0) return -2;
      tariff = own;
    }
    std::string data;
    // data holds the physical unit, the base unit and the colour as fields 0, 1 and 2, separated
    // by ";".
    if (LumioGetTarifDaten(portal, tariff, data) != 0) return -3;
    std::vector<vb::Variant> values = {vb::Variant(meter_id),
                                       vb::Variant(int32_t{1}),
                                       vb::Variant(tariff),
                                       vb::Variant(TextFieldGet(data, 0, ";")),
                                       vb::Variant(TextFieldGet(data, 1, ";")),
                                       vb::Variant(int32_t{1}),
                                       vb::Variant(TextFieldGet(data, 2, ";"))};
    // existing 0 means the meter has no index row. Otherwise its key is appended as the WHERE
    // value, so the same seven values serve both statements.
    if (existing == 0) {
      ExecuteBound(portal,
                   " INSERT INTO lumio_meter_indices (meter_id, index_id, tariff_id,"
                   " physical_unit_id, base_unit_id, index_type_id, index_color)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)",
                   values);
    } else {
      values.emplace_back(existing);
      ExecuteBound(portal,
                   "UPDATE lumio_meter_indices SET meter_id = ?, index_id = ?, tariff_id = ?,"
                   " physical_unit_id = ?, base_unit_id = ?, index_type_id = ?, index_color = ?"
                   " WHERE meter_indice_id = ?",
                   values);
    }
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

// The connection argument is unused and the query always runs on adoExport. The branch filter is
// bound, and the name is compared in code rather than in SQL.
double LumioGetVirtuellDatabox_ID(db::Connection& /*portal*/, int32_t branch_id) {
  // The name is compared here, by the rule of every portal name (rows_by_name.h).
  const std::string name = "virtuell";
  std::vector<FieldRow> rows;
  if (!ReadRowsForName(adoExport, " SELECT databox_id, databox_name from lumio_databoxes",
                       {"databox_branch_id"}, {vb::Variant(branch_id)}, "databox_name", name,
                       "databox_id", rows)) {
    return 0;
  }
  const FieldRow* row = FirstRowNamed(rows, name);
  return row == nullptr ? 0 : FieldNumber((*row)[0]);
}

}  // namespace orvo
