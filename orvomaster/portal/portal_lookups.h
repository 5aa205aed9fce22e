#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// Lookups of the keys of the portal tables lumio_customers, lumio_databoxes, lumio_branches,
// lumio_databox_types and lumio_meter_tariffs on a portal connection. Names and numbers reach
// the server as bound values. A customer number (customer_db_number, stored as text such as
// "001") is always compared as a number, so "001" and "1" find one customer.
namespace orvo {

// The customer_id of the customer whose customer_db_number is the number the text starts
// with ("001" finds 1, a text without a number searches 0); 0 when there is none or the
// lookup fails.
double LumioGetCustomer_ID_AusDbNumber(platform::db::Connection& portal,
                                       const std::string& customer_number);

// The databox_id of the databox of customer `customer_id` named `name`. A databox whose name
// equals it wins ("Z25" never finds "Z2519" while "Z25" exists); without one, the databox with
// the lowest id whose name contains it (several such are logged). 0 when there is none. A
// customer_id of 0 or below is first looked up from `customer_number` and written back; when
// no customer is found the result is 0 and "Fehler LumioGetDatabox_ID_AusNrUName : " is
// logged. Customer "4650" of an installation whose DBPath holds "Quelm2" searches "46510".
double LumioGetDatabox_ID_AusNrUName(platform::db::Connection& portal, int32_t& customer_id,
                                     const std::string& name, const std::string& customer_number);

// With `databox_id` -1 the customer's first branch (the first row the server returns);
// otherwise the branch of that databox. 0 when there is none.
double LumioGetBranch_ID(platform::db::Connection& portal, int32_t databox_id, int32_t customer_id);

// The databox named exactly `name` (of customer `customer_id` when that is not 0; the lowest
// id when several) or, for the name "Alle", the customer's databox whose name sorts first:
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
