#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// Creating a portal databox or databox type when it is missing. The search and the insert are
// two statements: a caller that gets 0 (or 1 for a type) calls again to learn the new key, and
// the searches take the lowest key, so two programs that both inserted settle on one row.
// Names and numbers reach the server as bound values; no error leaves these functions.
namespace orvo {

// Inserts a databox of customer `customer_id` in branch `branch_id` with type `databox_type`,
// name `name` and min_level "99". 0 done; -2 the insert failed (LetzterFehler the error text).
int16_t Lumio_DataboxAnlegen(platform::db::Connection& portal, int32_t databox_type,
                             int32_t customer_id, int32_t branch_id, const std::string& name);

// The databox of the customer named `name` with type `databox_type`: its id when there is one;
// 0 when it was just inserted; -1 when no customer (a customer_id of 0 is looked up from
// MandantNr and written back), no branch or no type is known (LetzterFehler says which); -2
// when a statement failed (LetzterFehler the error text). The name is compared by the rule of
// name_match.h. `branch_id` receives the customer's first branch.
double Lumio_Databox_SuchenOderAnlegen(platform::db::Connection& portal, int32_t& customer_id,
                                       int32_t& branch_id, const std::string& name,
                                       int32_t databox_type);

// The databox type named `name`: 2 found (its id in `type_id`); 1 inserted with min_level "99"
// (`type_id` not filled; the next call finds it); -1 the search failed; 0 the connection is not
// open; -99 another error (LetzterFehler the text; with detailed logging the line
// "Fehler ADO_SetTabellenFeld " and the text).
int16_t Lumio_DataboxTyp_SuchenOderAnlegen(platform::db::Connection& portal,
                                           const std::string& name, int32_t& type_id);

}  // namespace orvo
