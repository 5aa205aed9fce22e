#include "orvomaster/portal/portal_lookups.h"

#include <exception>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/name_match.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// A field's value as a whole number; Null and Empty give 0.
int32_t WholeNumber(const vb::Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return 0;
  return static_cast<int32_t>(vb::Val(vb::CStr(value)));
}

// The field's value as text; Null and Empty give "".
std::string Text(const vb::Variant& value) {
  return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value);
}

}  // namespace

bool ReadNamedRows(db::Connection& portal, const std::string& sql,
                   const std::vector<vb::Variant>& values, std::vector<NamedRow>& rows) {
  std::vector<std::vector<vb::Variant>> fields;
  try {
    if (!ReadBoundRows(portal, sql, values, fields)) return false;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
  rows.clear();
  if (fields.size() < 2) return true;
  for (size_t r = 0; r < fields[0].size(); ++r) {
    rows.push_back({WholeNumber(fields[0][r]), Text(fields[1][r])});
  }
  return true;
}

bool ReadDataboxTypes(db::Connection& portal, std::vector<NamedRow>& types) {
  return ReadNamedRows(portal,
                       "select databox_type_id, databox_type_name FROM lumio_databox_types"
                       " ORDER BY databox_type_id",
                       {}, types);
}

bool FindCustomerId(db::Connection& portal, const std::string& customer_number,
                    int32_t& customer_id) {
  customer_id = 0;
  if (portal.State() != db::adStateOpen) {
    LetzterFehler = "Datenbank nicht geöffnet!";
    return false;
  }
  LetzterFehler.clear();
  // The numbers are compared here: an engine that compares a text column with a bound number
  // as text would not find "001" for 1.
  const double number = vb::Fix(vb::Val(customer_number));
  std::vector<NamedRow> customers;
  if (!ReadNamedRows(portal,
                     "SELECT customer_id, customer_db_number FROM lumio_customers"
                     " ORDER BY customer_id",
                     {}, customers)) {
    return false;
  }
  for (const NamedRow& customer : customers) {
    if (!customer.name.empty() && vb::Val(customer.name) == number) {
      customer_id = customer.id;
      break;
    }
  }
  return true;
}

double LumioGetCustomer_ID_AusDbNumber(db::Connection& portal, const std::string& customer_number) {
  int32_t customer_id = 0;
  FindCustomerId(portal, customer_number, customer_id);
  return customer_id;
}

int32_t FindCollectorDatabox(const std::vector<NamedRow>& boxes, const std::string& name,
                             const std::string& procedure) {
  if (const NamedRow* box = FindEqualName(boxes, name)) return box->id;
  const std::string others = NamesContaining(boxes, name);
  LogSchreiben(procedure + " : Datensammler " + name + " nicht in der Lumio gefunden!" +
               (others.empty() ? std::string() : " Nicht genommen: " + others));
  return 0;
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
  const std::string sql =
      " SELECT databox_id, databox_name from lumio_databoxes where databox_customer_id = ?"
      " ORDER BY databox_id";
  LogSchreibenAdmin("Fehler LumioGetDatabox_ID_AusNrUName : " + sql + " name = " + name);
  std::vector<NamedRow> rows;
  if (!ReadNamedRows(portal, sql, {vb::Variant(customer_id)}, rows)) return 0;
  // One installation files all its stations under the one databox whose name holds its
  // portal number.
  if (customer_number == "4650" && DBPath.find("Quelm2") != std::string::npos) {
    const NameMatch match = MatchName(rows, "46510");
    if (match.partial_matches > 1) {
      LogSchreiben("LumioGetDatabox_ID_AusNrUName : " + std::to_string(match.partial_matches) +
                   " Databoxen enthalten 46510, genommen databox_id = " + std::to_string(match.id));
    }
    return match.id;
  }
  return FindCollectorDatabox(rows, name, "LumioGetDatabox_ID_AusNrUName");
}

double LumioGetBranch_ID(db::Connection& portal, int32_t databox_id, int32_t customer_id) {
  if (databox_id == -1) {
    return vb::Val(ADO_GetTabellenFeld(portal, "lumio_branches", "branch_customer_id",
                                       vb::Variant(customer_id), "branch_id", "", false));
  }
  return vb::Val(ADO_GetTabellenFeld(portal, "lumio_databoxes", "databox_id",
                                     vb::Variant(databox_id), "databox_branch_id", "", false));
}

int16_t LumioGetDataboxDaten(db::Connection& portal, const std::string& name, int32_t& databox_id,
                             int32_t& customer_id, int32_t& branch_id) {
  std::string sql =
      "Select databox_id, databox_name, databox_customer_id, databox_branch_id"
      " from Lumio_Databoxes";
  std::vector<vb::Variant> values;
  const bool first_by_name = name == "Alle";
  if (first_by_name) {
    sql += " where databox_customer_id = ? ORDER BY databox_name, databox_id";
    values = {vb::Variant(customer_id)};
  } else if (customer_id != 0) {
    sql += " where databox_customer_id = ? ORDER BY databox_id";
    values = {vb::Variant(customer_id)};
  } else {
    sql += " ORDER BY databox_id";
  }
  std::vector<std::vector<vb::Variant>> fields;
  try {
    if (!ReadBoundRows(portal, sql, values, fields)) return -1;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
  // The name is compared here, so that every lookup of a databox name follows one rule.
  const size_t count = fields.size() < 4 ? 0 : fields[0].size();
  for (size_t r = 0; r < count; ++r) {
    if (!first_by_name && !SameName(Text(fields[1][r]), name)) continue;
    databox_id = WholeNumber(fields[0][r]);
    customer_id = WholeNumber(fields[2][r]);
    branch_id = WholeNumber(fields[3][r]);
    return 0;
  }
  LetzterFehler = "Datensammler " + name + " nicht in der Lumio gefunden!";
  return -1;
}

int32_t LumioGetDataboxTyp_ID(db::Connection& portal, const std::string& name, bool& not_found) {
  std::vector<NamedRow> types;
  if (!ReadDataboxTypes(portal, types)) return -1;
  const NamedRow* type = FindEqualName(types, name);
  if (type == nullptr) {
    not_found = true;
    return -1;
  }
  return type->id > 0 ? type->id : -1;
}

int16_t LumioGetTarifDaten(db::Connection& portal, int32_t tariff_id, std::string& data) {
  try {
    db::Recordset rs;
    if (!OpenBoundQuery(portal, rs,
                        "Select meter_tariff_base_physical_unit, meter_tariff_base_unit,"
                        " meter_tariff_standard_color from lumio_meter_tariffs"
                        " where meter_tariff_id = ?",
                        {vb::Variant(tariff_id)})) {
      return -1;
    }
    if (rs.Eof()) {
      LetzterFehler = "Tarif nicht in der Lumio gefunden! " + std::to_string(tariff_id);
      return -2;
    }
    data.clear();
    for (int32_t k = 0; k < 3; ++k) data += Text(rs.Fields(k).Value()) + ";";
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

double LumioGetTarif_ID_AusName(db::Connection& portal, const std::string& name) {
  std::vector<NamedRow> rows;
  if (!ReadNamedRows(portal,
                     " SELECT meter_tariff_id, meter_tariff_name from lumio_meter_tariffs"
                     " ORDER BY meter_tariff_id",
                     {}, rows)) {
    return 0;
  }
  return MatchName(rows, name).id;
}

}  // namespace orvo
