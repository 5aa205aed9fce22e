#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// The raw-data path that the portal keeps for a customer (lumio_customers.
// customer_db_rohdatenpath), made sure of once at start-up.
namespace orvo {

// The customer's raw-data path; where it is missing the column is added when the server does
// not know it (LetzterFehler "Neuanlage") and `default_path` is written and returned:
//  - the column is unknown and cannot be added: "";
//  - it was added: `default_path` is written when it is longer than 3 characters and
//    returned, else "";
//  - the field holds a path: that path;
//  - the field is empty or Null, or the customer has no row: `default_path` is written (no
//    customer row is ever made; a failed write logs "Fehler
//    LumioGetCustomer_db_RohdatenPath rc = " and LetzterFehler) and returned.
// "" after an unexpected error.
std::string LumioGetCustomer_db_RohdatenPath(platform::db::Connection& portal, int32_t& customer_id,
                                             const std::string& default_path);

}  // namespace orvo
