/*
 * Resolves the keys of portal customers, databoxes, branches, databox types and tariffs from
 * numbers and names. Most lookups read candidate rows with bound values and reduce them to (id,
 * name) pairs with NamedRows. The actual match is chosen in C++ through FindEqualName, MatchName
 * or FirstRowNamed, so the server's collation never decides it. Failures go into the shared
 * LetzterFehler or are logged with LogSchreiben. LumioGetDatabox_ID_AusNrUName falls back on the
 * customer lookup when it has no customer, and it reads the global DBPath.
 */
#include "orvomaster/portal/portal_lookups.h"

#include <exception>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/name_match.h"
#include "orvomaster/portal/rows_by_name.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

bool ReadNamedRows(db::Connection& portal, const std::string& sql,
                   const std::vector<vb::Variant>& values, std::vector<NamedRow>& rows) {
  std::vector<FieldRow> fields;
  // When the query fails, `rows` is left unchanged.
  if (!ReadFieldRows(portal, sql, values, fields)) return false;
  rows = NamedRows(fields);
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
  // The id is reset first, so a closed connection, a failed query or a number with no match each
  // leave 0.
  customer_id = 0;
  if (portal.State() != db::adStateOpen) {
    LetzterFehler = "Datenbank nicht geöffnet!";
    return false;
  }
  // Cleared so that a successful lookup does not carry an older error text.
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
  // The rows are scanned in customer_id order and the first equal number wins. Empty stored
  // numbers are skipped; otherwise Val("") = 0 would match a text without a number, such as "abc".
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
  // The false result is ignored here, because FindCustomerId has already set customer_id to 0 for
  // it.
  FindCustomerId(portal, customer_number, customer_id);
  return customer_id;
}

int32_t FindCollectorDatabox(const std::vector<NamedRow>& boxes, const std::string& name,
                             const std::string& procedure) {
  // Only an equal name gives an id. Names that merely contain the search name are collected for
  // the log line.
  if (const NamedRow* box = FindEqualName(boxes, name)) return box->id;
  const std::string others = NamesContaining(boxes, name);
  LogSchreiben(procedure + " : Datensammler " + name + " nicht in der Lumio gefunden!" +
               (others.empty() ? std::string() : " Nicht genommen: " + others));
  return 0;
}

double LumioGetDatabox_ID_AusNrUName(db::Connection& portal, int32_t& customer_id,
                                     const std::string& name, const std::string& customer_number) {
  // A customer id of 0 or below is looked up and written back through the reference. When no
  // customer is found, the reference is reset to 0, which also clears a negative input.
  if (customer_id <= 0) {
    customer_id = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(portal, customer_number));
    if (customer_id <= 0) {
      customer_id = 0;
      LogSchreiben("Fehler LumioGetDatabox_ID_AusNrUName : " + LetzterFehler);
      return 0;
    }
  }
  const std::string select = " SELECT databox_id, databox_name from lumio_databoxes";
  const std::string where = "databox_customer_id = ?";
  // The query and the name go to the admin log on every call, not only when the lookup fails.
  LogSchreibenAdmin("Fehler LumioGetDatabox_ID_AusNrUName : " + select + " where " + where +
                    " ORDER BY databox_id name = " + name);
  // One installation files all its stations under the one databox whose name holds its
  // portal number.
  if (customer_number == "4650" && DBPath.find("Quelm2") != std::string::npos) {
    // This branch ignores the name that was passed in and searches for "46510". The find on DBPath
    // is case-sensitive, so a path containing "quelm2" takes the normal path.
    std::vector<NamedRow> rows;
    if (!ReadNamedRows(portal, select + " where " + where + " ORDER BY databox_id",
                       {vb::Variant(customer_id)}, rows)) {
      return 0;
    }
    const NameMatch match = MatchName(rows, "46510");
    // partial_matches counts the databoxes whose names contain "46510". When there are several,
    // the chosen id is logged.
    if (match.partial_matches > 1) {
      LogSchreiben("LumioGetDatabox_ID_AusNrUName : " + std::to_string(match.partial_matches) +
                   " Databoxen enthalten 46510, genommen databox_id = " + std::to_string(match.id));
    }
    return match.id;
  }
  std::vector<FieldRow> rows;
  // The customer id is bound for the one filter column. The rows come back as candidates, and
  // FindCollectorDatabox then picks the databox by the name rule.
  if (!ReadRowsForName(portal, select, {"databox_customer_id"}, {vb::Variant(customer_id)},
                       "databox_name", name, "databox_id", rows)) {
    return 0;
  }
  return FindCollectorDatabox(NamedRows(rows), name, "LumioGetDatabox_ID_AusNrUName");
}

double LumioGetBranch_ID(db::Connection& portal, int32_t databox_id, int32_t customer_id) {
  // -1 asks for the customer's branch rather than a databox's branch. When there is no row, Val of
  // the empty text gives 0.
  if (databox_id == -1) {
    return vb::Val(ADO_GetTabellenFeld(portal, "lumio_branches", "branch_customer_id",
                                       vb::Variant(customer_id), "branch_id", "", false));
  }
  return vb::Val(ADO_GetTabellenFeld(portal, "lumio_databoxes", "databox_id",
                                     vb::Variant(databox_id), "databox_branch_id", "", false));
}

int16_t LumioGetDataboxDaten(db::Connection& portal, const std::string& name, int32_t& databox_id,
                             int32_t& customer_id, int32_t& branch_id) {
  const std::string select =
      "Select databox_id, databox_name, databox_customer_id, databox_branch_id"
      " from Lumio_Databoxes";
  std::vector<FieldRow> rows;
  // "Alle" takes the first row by databox_name and then databox_id; no name is compared.
  const bool first_by_name = name == "Alle";
  if (first_by_name) {
    if (!ReadFieldRows(portal,
                       select + " where databox_customer_id = ? ORDER BY databox_name, databox_id",
                       {vb::Variant(customer_id)}, rows)) {
      return -1;
    }
  } else {
    // The name is compared here, so that every lookup of a databox name follows one rule.
    std::vector<vb::Variant> values;
    // A customer_id of 0 searches every customer. The filter column and the bound value are then
    // both left out, so the two lists stay the same length.
    if (customer_id != 0) values.emplace_back(customer_id);
    if (!ReadRowsForName(portal, select,
                         customer_id != 0 ? std::vector<std::string>{"databox_customer_id"}
                                          : std::vector<std::string>{},
                         values, "databox_name", name, "databox_id", rows)) {
      return -1;
    }
  }
  const FieldRow* row =
      first_by_name ? (rows.empty() ? nullptr : &rows[0]) : FirstRowNamed(rows, name);
  // The size check guards the reads of fields 0, 2 and 3.
  if (row != nullptr && row->size() >= 4) {
    databox_id = FieldNumber((*row)[0]);
    // customer_id is overwritten with the databox's owner, so an input of 0 returns the customer
    // (for example 1 for "Z25").
    customer_id = FieldNumber((*row)[2]);
    branch_id = FieldNumber((*row)[3]);
    return 0;
  }
  // On a miss, the three outputs keep their previous values.
  LetzterFehler = "Datensammler " + name + " nicht in der Lumio gefunden!";
  return -1;
}

int32_t LumioGetDataboxTyp_ID(db::Connection& portal, const std::string& name, bool& not_found) {
  std::vector<NamedRow> types;
  // A failed query returns -1 without setting not_found. not_found is only ever set and never
  // cleared, so callers start it at false.
  if (!ReadDataboxTypes(portal, types)) return -1;
  const NamedRow* type = FindEqualName(types, name);
  if (type == nullptr) {
    not_found = true;
    return -1;
  }
  // An id of 0 or below also gives -1, but not_found stays unset.
  return type->id > 0 ? type->id : -1;
}

int16_t LumioGetTarifDaten(db::Connection& portal, int32_t tariff_id, std::string& data) {
  // Exceptions from opening or reading the recordset become -1, with their message in
  // LetzterFehler.
  try {
    db::Recordset rs;
    if (!OpenBoundQuery(portal, rs,
                        "Select meter_tariff_base_physical_unit, meter_tariff_base_unit,"
                        " meter_tariff_standard_color from lumio_meter_tariffs"
                        " where meter_tariff_id = ?",
                        {vb::Variant(tariff_id)})) {
      return -1;
    }
    // Eof right after opening means no tariff has this id.
    if (rs.Eof()) {
      LetzterFehler = "Tarif nicht in der Lumio gefunden! " + std::to_string(tariff_id);
      return -2;
    }
    data.clear();
    // `data` is replaced only on success. Each field is followed by ";", so tariff 3 gives
    // "13;23;#000003;".
    for (int32_t k = 0; k < 3; ++k) data += FieldText(rs.Fields(k).Value()) + ";";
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
  // An equal name wins; otherwise the lowest id whose name contains the search name. For example,
  // "Wasser" gives 3 and "asser" gives 2; with neither, the id is 0.
  return MatchName(rows, name).id;
}

}  // namespace orvo
