#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// Lookups of a portal meter and its newest reading on the portal connection. Numbers and
// names reach the server as bound values.
namespace orvo {

// The meter_id, as text, of the meter on input `input` of the databox named `databox_name` of
// the customer whose customer_db_number is the number `customer_number` starts with, asked on
// adoExport: only the customer's databox whose name is `databox_name` counts (FindCollectorDatabox
// of portal_lookups.h: readings of "Z12" never reach "Z123"'s meter), the lowest meter_id on that
// input when several. "" when there is none (a missing databox logged) or the lookup fails
// (LetzterFehler then says why, and `failed`, when given, becomes true).
std::string LumioGetMeter_ID_AusDataboxUIoNr(const std::string& customer_number,
                                             const std::string& databox_name, int32_t input,
                                             bool* failed = nullptr);

// The newest tm of index `index_id` of meter `meter_id` in `table` (an empty text is first set
// to " lumio_meter_readings_" + customer number, with its leading blank, in the caller's
// variable too), and in `value` the reading stored at that tm. 0 with `value` 0 when the meter
// has no reading there; -1 with `value` 0 when the query fails or the table name is no plain
// name (letters, digits, "_", "-" after leading blanks), so that a caller never takes a failed
// lookup for a meter without readings (LetzterFehler says why).
int32_t Lumio_meter_GetLetzterZStand(platform::db::Connection& connection,
                                     const std::string& customer_number, int32_t meter_id,
                                     double& value, std::string& table, int32_t index_id);

}  // namespace orvo
