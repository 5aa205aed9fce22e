/*
 * Reads a customer's raw-data path from the portal's lumio_customers table and fills in a default
 * when the path is absent. ReadPath sorts the outcome into a value, a missing column or another
 * failure. That lets the public function add a missing column through AddFieldToTable before
 * writing the default. WritePath only updates a row that already exists, and every error text ends
 * up in LetzterFehler.
 */
#include "orvomaster/portal/customer_raw_data_path.h"

#include <exception>

#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_definitions.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/command.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Both the read and the write name this column, so changing it here moves both.
constexpr const char* kColumn = "customer_db_rohdatenpath";

// The result of reading the customer's path.
enum class Read { kValue, kUnknownColumn, kFailed };

// Reads the path of customer `customer_id` into `path` ("" for Null or no row).
Read ReadPath(db::Connection& portal, int32_t customer_id, std::string& path) {
  // Cleared first so that a thrown error, a missing row or a Null field all leave the path empty.
  path.clear();
  try {
    db::Command command;
    command.SetActiveConnection(portal);
    command.SetCommandText(std::string(" SELECT  ") + kColumn +
                           " From lumio_customers Where (lumio_customers.Customer_id=?)");
    command.AppendParameter(vb::Variant(customer_id));
    db::Recordset rs = command.Execute();
    if (!rs.Eof() && !rs.Fields(0).Value().IsNull()) path = vb::CStr(rs.Fields(0).Value());
    rs.Close();
    return Read::kValue;
  } catch (const db::AdoError& error) {
    LetzterFehler = error.what();
    // Only an unknown-column failure is singled out, because that is the one case the caller
    // repairs by adding the column.
    return error.failure() == db::Failure::kUnknownColumn ? Read::kUnknownColumn : Read::kFailed;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return Read::kFailed;
  }
}

// Writes `path` into the customer's row (none is added); 0 when written.
int16_t WritePath(db::Connection& portal, int32_t customer_id, const std::string& path) {
  return ADO_SetTabellenFeld(portal, "lumio_customers", "customer_id", vb::Variant(customer_id),
                             kColumn, vb::Variant(path), vb::Variant(false));
}

}  // namespace

std::string LumioGetCustomer_db_RohdatenPath(db::Connection& portal, int32_t& customer_id,
                                             const std::string& default_path) {
  try {
    std::string path;
    const Read read = ReadPath(portal, customer_id, path);
    if (read == Read::kUnknownColumn) {
      // A nonzero adoExportTyp takes precedence over the engine type asked from the connection.
      const int16_t engine = adoExportTyp != 0 ? int16_t{adoExportTyp} : EngineTypeOf(portal);
      if (AddFieldToTable(engine, portal, "lumio_customers", kColumn, 10, 250, true, false,
                          false) != 0) {
        return "";
      }
      // A default of three characters or fewer, such as "C:\", returns "" even though the column
      // now exists.
      if (default_path.size() <= 3) return "";
      WritePath(portal, customer_id, default_path);
      LetzterFehler = "Neuanlage";
      return default_path;
    }
    // A kFailed read also leaves the path empty, so it too falls through to writing and returning
    // the default.
    if (!path.empty()) return path;
    if (WritePath(portal, customer_id, default_path) != 0) {
      LogSchreiben("Fehler LumioGetCustomer_db_RohdatenPath rc = " + LetzterFehler);
    }
    return default_path;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return "";
  }
}

}  // namespace orvo
