#pragma once

#include <cstdint>

#include "platform/db/connection.h"

// The index row of a portal meter (lumio_meter_indices) made from its tariff, and the virtual
// databox of a branch, which the meter import places virtual meters in.
namespace orvo {

// Gives meter `meter_id` its main index row from tariff `tariff` (0: the meter's own
// meter_tariff, written back into the argument): index_id 1, index_type_id 1 and the tariff's
// base physical unit, base unit and standard colour. The meter's first index row (lowest key)
// is rewritten when there is one, else a row is inserted. 0 done; -2 no tariff given and the
// meter has none; -3 no such tariff; -99 an error (LetzterFehler the text). Nothing is logged.
int16_t Lumio_Meter_IndicesAnlegen(platform::db::Connection& portal, int32_t meter_id,
                                   int32_t& tariff);

// The databox_id of the databox of branch `branch_id` whose name is "virtuell" by the one name
// rule of name_match.h ("Virtuell " is, " virtuell" is not; the lowest when several), asked on
// adoExport whatever connection is passed; 0 when there is none.
double LumioGetVirtuellDatabox_ID(platform::db::Connection& portal, int32_t branch_id);

}  // namespace orvo
