/*
 * Looks up or inserts databoxes and databox types on the portal, passing every value as a bound
 * parameter. Any thrown error becomes a negative return code, with its text in LetzterFehler.
 * Lumio_DataboxAnlegen inserts unconditionally. Lumio_Databox_SuchenOderAnlegen first resolves the
 * customer and branch, then searches by name before inserting, and
 * Lumio_DataboxTyp_SuchenOderAnlegen does the same for types. An insert reports 0 or 1 rather than
 * the new key, so a caller repeats the search to learn it.
 */
#include "orvomaster/portal/databox_create.h"

#include <exception>
#include <vector>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/rows_by_name.h"
#include "platform/db/ado_enums.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

int16_t Lumio_DataboxAnlegen(db::Connection& portal, int32_t databox_type, int32_t customer_id,
                             int32_t branch_id, const std::string& name) {
  try {
    ExecuteBound(portal,
                 " INSERT INTO lumio_databoxes (databox_customer_id,databox_branch_id,"
                 "databox_type,databox_name,min_level) values (?, ?, ?, ?, '99')",
                 {vb::Variant(customer_id), vb::Variant(branch_id), vb::Variant(databox_type),
                  vb::Variant(name)});
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -2;
  }
}

double Lumio_Databox_SuchenOderAnlegen(db::Connection& portal, int32_t& customer_id,
                                       int32_t& branch_id, const std::string& name,
                                       int32_t databox_type) {
  // The looked-up id is written back through the reference, so a second call with the same
  // variable skips this lookup.
  if (customer_id == 0) {
    customer_id = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, MandantNr));
    if (customer_id == 0) {
      LetzterFehler = "Customer ID nicht gefunden " + MandantNr;
      return -1;
    }
  }
  // The branch is looked up on every call and overwrites whatever branch_id held; 0 means the
  // customer has none.
  branch_id = static_cast<int32_t>(LumioGetBranch_ID(portal, -1, customer_id));
  if (branch_id == 0) {
    LetzterFehler = "Keine Filiale für Customer ID " + std::to_string(customer_id);
    return -1;
  }
  // Checked after the lookups, so even a call with type 0 leaves customer_id and branch_id filled
  // in.
  if (databox_type == 0) {
    LetzterFehler = "Kein Databox-Typ für " + name;
    return -1;
  }
  try {
    // The customer's databoxes of that type; the name is compared here (name_match.h).
    std::vector<FieldRow> boxes;
    if (!ReadRowsForName(portal, "SELECT databox_id, databox_name from lumio_databoxes",
                         {"databox_type", "databox_customer_id"},
                         {vb::Variant(databox_type), vb::Variant(customer_id)}, "databox_name",
                         name, "databox_id", boxes)) {
      return -2;
    }
    // A match returns its databox_id as a number; only when no row matches is a new one inserted.
    if (const FieldRow* box = FirstRowNamed(boxes, name)) return FieldNumber((*box)[0]);
    ExecuteBound(portal,
                 " INSERT INTO lumio_databoxes (databox_type,databox_name, databox_customer_id,"
                 " databox_branch_id) values (?, ?, ?, ?)",
                 {vb::Variant(databox_type), vb::Variant(name), vb::Variant(customer_id),
                  vb::Variant(branch_id)});
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -2;
  }
}

int16_t Lumio_DataboxTyp_SuchenOderAnlegen(db::Connection& portal, const std::string& name,
                                           int32_t& type_id) {
  // A closed connection returns 0 without touching type_id or LetzterFehler.
  if (portal.State() != db::adStateOpen) return 0;
  try {
    std::vector<NamedRow> types;
    if (!ReadDataboxTypes(portal, types)) return -1;
    if (const NamedRow* type = FindEqualName(types, name)) {
      type_id = type->id;
      return 2;
    }
    ExecuteBound(portal,
                 " INSERT INTO lumio_databox_types (databox_type_name,min_level) values (?, '99')",
                 {vb::Variant(name)});
    return 1;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreibenAdmin("Fehler ADO_SetTabellenFeld " + LetzterFehler);
    return -99;
  }
}

}  // namespace orvo
