#include "orvomaster/portal/portal_lookups.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

double LumioGetCustomer_ID_AusDbNumber(db::Connection& portal, const std::string& customer_number) {
  // A whole number, so that it also matches a customer number stored as text.
  const int32_t number = static_cast<int32_t>(vb::Fix(vb::Val(customer_number)));
  return vb::Val(ADO_GetTabellenFeld(portal, "lumio_customers", "customer_db_number",
                                     vb::Variant(number), "customer_id", "", false));
}

double LumioGetDatabox_ID_AusNrUName(db::Connection& portal, int32_t& customer_id,
                                     const std::string& name, const std::string& customer_number) {
  if (customer_id <= 0) {
    customer_id = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, customer_number));
    if (customer_id <= 0) {
      customer_id = 0;
      LogSchreiben("Fehler LumioGetDatabox_ID_AusNrUName : " + LetzterFehler);
      return 0;
    }
  }
  db::Recordset rs;
  if (!OpenBoundQuery(portal, rs,
                      " SELECT databox_id from lumio_databoxes"
                      " where databox_name = ? and databox_customer_id = ?",
                      {vb::Variant(name), vb::Variant(customer_id)})) {
    return 0;
  }
  try {
    if (rs.Eof()) return 0;
    return vb::Val(vb::CStr(rs.Fields("databox_id").Value()));
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return 0;
  }
}

}  // namespace orvo
