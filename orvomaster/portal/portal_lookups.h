#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/portal/name_match.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Lookups of the keys of the portal tables lumio_customers, lumio_databoxes, lumio_branches,
// lumio_databox_types and lumio_meter_tariffs on a portal connection. Names and numbers reach
// the server as bound values. A customer number (customer_db_number, stored as text such as
// "001") is always compared as a number, so "001" and "1" find one customer.
namespace orvo {

// Into `customer_id` the customer_id of the (lowest) customer whose customer_db_number, read
// as a number, is the number the text starts with ("001" finds 1, a text without a number
// searches 0), on every engine; 0 when there is none. False when the lookup fails (LetzterFehler
// says why; "Datenbank nicht geöffnet!" for a closed connection).
bool FindCustomerId(platform::db::Connection& portal, const std::string& customer_number,
                    int32_t& customer_id);

// The customer_id FindCustomerId finds; 0 also when the lookup fails.
double LumioGetCustomer_ID_AusDbNumber(platform::db::Connection& portal,
                                       const std::string& customer_number);

// The rows (key, name) of a query whose first two fields are they, in the query's order.
// False when the query fails (LetzterFehler says why).
bool ReadNamedRows(platform::db::Connection& portal, const std::string& sql,
                   const std::vector<platform::vb::Variant>& values, std::vector<NamedRow>& rows);

// The databox types (databox_type_id, databox_type_name) by id; false when the query fails.
bool ReadDataboxTypes(platform::db::Connection& portal, std::vector<NamedRow>& types);

// The id of the databox among `boxes` (a customer's, in key order) whose name is the
// collector's `name`, the lowest when several; a databox whose name only contains it never
// counts, since the id is used to write and delete. 0 when there is none, with the log line
// "<procedure> : Datensammler <name> nicht in der Lumio gefunden!" (naming the databoxes that
// only contain the name).
int32_t FindCollectorDatabox(const std::vector<NamedRow>& boxes, const std::string& name,
                             const std::string& procedure);

// The databox_id of the databox of customer `customer_id` named `name` (FindCollectorDatabox:
// "Z25" never finds "Z2519", "S01" never "S0100"). 0 when there is none. A customer_id of 0 or
// below is first looked up from `customer_number` and written back; when no customer is found
// the result is 0 and "Fehler LumioGetDatabox_ID_AusNrUName : " is logged. Customer "4650" of
// an installation whose DBPath holds "Quelm2" files every station under its one databox whose
// name contains "46510" (the lowest id; several such are logged).
double LumioGetDatabox_ID_AusNrUName(platform::db::Connection& portal, int32_t& customer_id,
                                     const std::string& name, const std::string& customer_number);

// With `databox_id` -1 the customer's first branch (the first row the server returns);
// otherwise the branch of that databox. 0 when there is none.
double LumioGetBranch_ID(platform::db::Connection& portal, int32_t databox_id, int32_t customer_id);

// The databox named `name` (of customer `customer_id` when that is not 0; the lowest id when
// several) or, for the name "Alle", the customer's databox whose name sorts first:
// its databox_id, customer_id and branch_id go into the three arguments and the result is 0.
// -1 when there is none (LetzterFehler "Datensammler <name> nicht in der Lumio gefunden!") or
// the query fails (LetzterFehler the error text).
int16_t LumioGetDataboxDaten(platform::db::Connection& portal, const std::string& name,
                             int32_t& databox_id, int32_t& customer_id, int32_t& branch_id);

// The databox_type_id of the type named `name` (the lowest when several); -1 when there is
// none (then `not_found` is set) or it is not above 0.
int32_t LumioGetDataboxTyp_ID(platform::db::Connection& portal, const std::string& name,
                              bool& not_found);

// The base physical unit, base unit and standard colour of tariff `tariff_id`, each followed
// by ";", into `data`. 0 found; -2 none (LetzterFehler "Tarif nicht in der Lumio gefunden! "
// and the id); -1 the query failed (LetzterFehler the error text).
int16_t LumioGetTarifDaten(platform::db::Connection& portal, int32_t tariff_id, std::string& data);

// The meter_tariff_id of the tariff named `name`; without one, the lowest id whose name
// contains it. 0 when there is none or the query fails (LetzterFehler then says why).
double LumioGetTarif_ID_AusName(platform::db::Connection& portal, const std::string& name);

}  // namespace orvo
