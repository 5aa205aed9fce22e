#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Telling the portal how current each data collector is: the newest raw record of every raw
// table (MINMAXTM of the raw-data database, memory file 0) becomes, converted from standard time
// to UTC (- 3600 s), the databox_last_successful_read of the collector's databox, and the
// customer's customer_last_action is stamped.
namespace orvo {

// Walks MINMAXTM (rows with dateinr 0) of `raw` and writes each table's MaxTm - 3600 into the
// databox found for the table's name among the databoxes of customer `customer_number` ("9004"
// stands for "9000" in the customer lookup and the stamp). A table without databox, a row
// without MaxTm and a failing write are logged and skipped; the walk ends with
// customer_last_action set to 0. A closed connection ends it at once (logged; for the portal
// LetzterFehler too); any other error ends it with the line "Fehler Umio_Alle_Tabellen...".
void Lumio_Alle_TabellenMaxTmEintragen(platform::db::Connection& raw,
                                       platform::db::Connection& portal,
                                       const std::string& customer_number);

// Writes `tm` into databox_last_successful_read of databox `databox_id`; True when written.
// False when the connection is closed or there is no such databox (no row is added). With
// detailed logging the outcome is logged.
bool Lumio_Databox_LastReadTmSet(platform::db::Connection& portal, int32_t databox_id, int32_t tm);

// Writes `value` into customer_last_action of the customer with number `customer_number`;
// True when written, False when the write failed, nothing when there is no such customer.
std::optional<bool> Lumio_Customer_LastActionSet(platform::db::Connection& portal,
                                                 const std::string& customer_number,
                                                 const platform::vb::Variant& value);

}  // namespace orvo
