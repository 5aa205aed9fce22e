/*
 * Copies the collectors of the basis database's ier table into the portal's lumio_databoxes for
 * one customer. A databox whose name matches is updated, and the rest are inserted. DataboxValues
 * turns each ier row into eleven column values in the order of kColumns, and both the INSERT and
 * the UPDATE rely on that order. DataboxTypAusIerTyp maps the collector type text to a databox
 * type number. The import returns the number of collectors written, or the stage code held in rc
 * when something throws.
 */
#include "orvomaster/portal/databox_import.h"

#include <exception>
#include <vector>

#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/name_match.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/source_rows.h"
#include "platform/db/ado_enums.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The databox columns written for a collector, in the order of the statements below.
std::vector<vb::Variant> DataboxValues(const SourceRow& ier, int32_t customer_id,
                                       int32_t branch_id) {
  const vb::Variant& port = ier.Field("ip_port");
  // The port falls back to 10001 when it is Null, Empty or reads as the number 0, as Val gives for
  // text without a leading number.
  const bool no_port = port.IsNull() || port.IsEmpty() || vb::Val(vb::CStr(port)) == 0;
  std::vector<vb::Variant> values;
  values.emplace_back(customer_id);
  values.emplace_back(branch_id);
  values.emplace_back(ier.Text("iername"));
  values.emplace_back(DataboxTypAusIerTyp(ier.Text("IERTyp")));
  values.push_back(ier.Field("ort"));
  // databox_connection_type is always written as 1.
  values.emplace_back(int32_t{1});
  values.push_back(ier.Field("modemnr"));
  values.push_back(no_port ? vb::Variant(int32_t{10001}) : port);
  values.emplace_back(ZahlAusText(ier.Field("Eingaenge")));
  values.emplace_back(ZahlAusText(ier.Field("Ausgaenge")));
  values.emplace_back(ier.Text("bemerkung"));
  return values;
}

constexpr const char* kColumns =
    "databox_customer_id, databox_branch_id, databox_name, databox_type, databox_install_place,"
    " databox_connection_type, databox_connection_number, databox_connection_port,"
    " databox_number_input, databox_number_output, databox_info";

}  // namespace

int32_t DataboxTypAusIerTyp(const std::string& ier_typ) {
  // Later checks override earlier ones, so the last matching test decides: "Multi IER" gives 4
  // then 5, and "Kesk08 MB" gives 3 then 13. The first four tests are case-sensitive on the
  // original text, while the rest compare the upper-cased text.
  int32_t type = 3;
  const std::string upper = vb::UCase(ier_typ);
  if (Contains(ier_typ, "IER")) type = 4;
  if (Contains(ier_typ, "Quelm") || Contains(ier_typ, "Multi")) type = 5;
  if (Contains(ier_typ, "Kesk") || Contains(ier_typ, "Brask")) type = 3;
  if (Contains(upper, "KESK08 MB")) type = 13;
  if (Contains(upper, "KESK08 MOD")) type = 14;
  if (Contains(upper, "VBZ")) type = 1;
  if (Contains(upper, "VIRTUELL")) type = 1;
  return type;
}

int32_t LumioImportDataboxenAusBasisMdb(const std::string& customer_number) {
  int32_t rc = -1;
  try {
    if (adobasis.State() != db::adStateOpen) ADO_ConnectBasis();
    if (adoExport.State() != db::adStateOpen) ADO_ConnectExport();
    if (adoExport.State() != db::adStateOpen) {
      LetzterFehler = "Keine Verbindung zur Lumio Datenbank! > " + LetzterFehler;
      return -1;
    }
    LogSchreibenAdmin("Get Customer ID");
    const int32_t customer_id =
        static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(adoExport, customer_number));
    if (customer_id == 0) {
      LetzterFehler = "Customer ID nicht gefunden " + customer_number;
      return -1;
    }
    rc = -2;
    LogSchreibenAdmin("Select * from Lumio_Databoxes");
    rc = -3;
    // The customer's databoxes, read once; each collector is matched here by its name.
    std::vector<std::vector<vb::Variant>> fields;
    if (!ReadBoundRows(adoExport,
                       "Select databox_id, databox_name from Lumio_Databoxes"
                       " where databox_customer_id = ? ORDER BY databox_id",
                       {vb::Variant(customer_id)}, fields)) {
      LetzterFehler = "Fehler bei : Select * from Lumio_Databoxes ";
      LogSchreiben(LetzterFehler);
      return -3;
    }
    std::vector<NamedRow> boxes;
    // fields holds one vector per column, with ids in fields[0] and names in fields[1]; a Null
    // name becomes an empty string.
    for (size_t r = 0; !fields.empty() && r < fields[0].size(); ++r) {
      boxes.push_back(
          {vb::CLng(fields[0][r]), fields[1][r].IsNull() ? std::string() : vb::CStr(fields[1][r])});
    }
    rc = -4;
    std::vector<SourceRow> collectors;
    if (!ReadSourceRows(adobasis, "Select * from ier ", {}, collectors)) {
      LogSchreiben("Tabelle IER konnte nicht geöffnet werden");
      return -5;
    }

    int32_t branch_id = 0;
    int32_t count = 0;
    for (const SourceRow& ier : collectors) {
      const std::string name = ier.Text("iername");
      const NamedRow* box = nullptr;
      for (const NamedRow& row : boxes) {
        if (SameName(row.name, name)) {
          box = &row;
          break;
        }
      }
      // The branch is asked for until a positive id comes back; until then, rows are written with
      // branch 0.
      if (branch_id == 0) {
        const int32_t first = static_cast<int32_t>(LumioGetBranch_ID(adoExport, -1, customer_id));
        if (first > 0) branch_id = first;
      }
      std::vector<vb::Variant> values = DataboxValues(ier, customer_id, branch_id);
      if (box == nullptr) {
        LogSchreiben("Neue Databox " + name);
        ExecuteBound(adoExport,
                     std::string("INSERT INTO lumio_databoxes (") + kColumns +
                         ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     values);
        // The new databox joins the list, so a later ier row whose name SameName accepts as equal
        // updates it instead of inserting a second one.
        boxes.push_back({LastInsertId(adoExport), name});
      } else {
        // The id is appended last so that it binds the WHERE placeholder after the eleven SET
        // values.
        values.emplace_back(box->id);
        ExecuteBound(adoExport,
                     "UPDATE lumio_databoxes SET databox_customer_id = ?, databox_branch_id = ?,"
                     " databox_name = ?, databox_type = ?, databox_install_place = ?,"
                     " databox_connection_type = ?, databox_connection_number = ?,"
                     " databox_connection_port = ?, databox_number_input = ?,"
                     " databox_number_output = ?, databox_info = ? WHERE databox_id = ?",
                     values);
      }
      LogSchreibenAdmin("Update Neue Databox " + name);
      ++count;
    }
    // count includes both inserted and updated databoxes.
    return count;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler LumioImportZaehlerAusBasisMdb : " + LetzterFehler + "  ");
    // rc tells how far the import got: -1 before and during the customer lookup, -3 while reading
    // the databoxes, and -4 from reading ier onward.
    return rc;
  }
}

}  // namespace orvo
