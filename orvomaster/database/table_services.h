#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

class QComboBox;

// Small services beside the table definitions: the table names of a connection in a list,
// a query result saved as a file, and the base tariff of a tariff group.
namespace orvo {

// Clears `list` and adds the name of every table of the connection in catalog order, the
// kinds chosen by DBTypBasis: 1 tables and linked tables (with a non-empty `filter` only
// those whose name holds it, letter case ignored); 2, 3 and 5 tables; any other value none.
// An error keeps its text in LetzterFehler and ends the filling.
void ADO_TabellenListeFuellen(platform::db::Connection& connection, QComboBox& list,
                              const std::string& filter);

// Saves the result of `sql` (run as it stands, forward-only) to the stored path `path` in
// ADO's XML rowset format. An existing file there is replaced only once the new one is
// complete, so a failed query or write leaves it as it was. 0 saved; -99 failed, with the
// error text in LetzterFehler.
int16_t ADO_DB_SQL_Export_Nach_Datei(platform::db::Connection& connection, const std::string& sql,
                                     const std::string& path);

// Column BasisTarif of table TaGrp on `adobasis` for the row with TaGrp_nr equal to
// `group`, as text; "" when there is none (ADO_GetTabellenFeld).
std::string ADO_GetBasisTarif(const platform::vb::Variant& group);

}  // namespace orvo
