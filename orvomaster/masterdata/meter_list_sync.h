#pragma once

#include <cstdint>

#include "platform/db/connection.h"

// Copying the meter list of the basis database into the table zaehler of the readings
// database (the database manager's "Copy Tab Zaehler von Access Nach MySQL").
namespace orvo {

// Copies the meters of Zaehler with stufe above 0 from `source` (the basis connection) into
// zaehler on `target` (the readings connection), each closed connection opened first
// (ADO_ConnectBasis, ADO_ConnectZStaende). The operator is asked whether the target list is
// to be deleted first. A source meter is matched by lznr among all the target's rows (added
// when missing) and gets every column of the same name whose source value is not Null;
// columns the target lacks are left out. The deletion and the copy run in one transaction
// on the target where it has them, so a copy that fails leaves the target as it was. The
// event loop runs after every column; the busy flag Beschaeftigt is held meanwhile, and a
// start while it is set is refused.
//
// Result: the number of meters copied; -1 the basis connection cannot be opened; -2 the
// readings connection or the source selection cannot be opened; -3 refused while busy (no
// text) or a later step failed (nothing of the copy stays; when the target selection cannot
// be opened the operator is told so first). The reason is in LetzterFehler.
int32_t ADO_ZaehlerlisteSynchronisieren(platform::db::Connection& source,
                                        platform::db::Connection& target);

}  // namespace orvo
