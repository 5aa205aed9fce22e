#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// Lookups in the portal tables lumio_customers and lumio_databoxes on the portal connection
// (adoExport). Numbers and names reach the server as bound values.
namespace orvo {

// The customer_id of the customer whose customer_db_number is the number the text starts
// with ("001" finds 1); 0 when there is none or the lookup fails.
double LumioGetCustomer_ID_AusDbNumber(platform::db::Connection& portal,
                                       const std::string& customer_number);

// The databox_id of the databox of customer `customer_id` named exactly `name` (a station
// "Z25" never finds the databox "Z2519"); 0 when there is none. A customer_id of 0 or below
// is first looked up from `customer_number` and written back; when no customer is found the
// result is 0 and "Fehler LumioGetDatabox_ID_AusNrUName : " is logged.
double LumioGetDatabox_ID_AusNrUName(platform::db::Connection& portal, int32_t& customer_id,
                                     const std::string& name, const std::string& customer_number);

}  // namespace orvo
