#pragma once

#include <cstdint>

#include "platform/db/connection.h"

class QWidget;

namespace platform::ui {
class FlexGrid;
}

// The fault checks of the central stations Z2519 and Z2520. A row of memory file 0 is faulty
// when one of two station columns is above 0 (Z2519: E046 or E028; Z2520: E035 or E018).
// The check first makes sure the side table <station>_Fehler exists (an empty copy of the
// station table's layout). It looks at the rows after a start Tm: the argument when it is
// not 0, else the largest Tm of the side table (0, the whole table, while the side table is
// empty; 1.1.2023 when it cannot be read).
//  - List only: the faulty rows go into `grid` (field names in row 0) and the columns are
//    fitted to their texts in `form`'s font. Nothing is written.
//  - Repair: the faulty rows are copied into the side table, then, in Tm order, each gets the
//    input columns `first_input` to `last_input` (Z2520 also E018 and E035) of the newest
//    earlier row of memory file 0, so a run of faulty rows takes the values of the last good
//    row before it. A faulty row without an earlier row is left as it is.
// Every statement that fails is passed over (its text stays in LetzterFehler); the repair
// stops when a query cannot be opened. The station table name is fixed; values are bound.
// Result: the rows listed, or the rows repaired.
namespace orvo {

int32_t Z2519_FehlerPruefen(QWidget& form, platform::db::Connection& connection,
                            platform::ui::FlexGrid& grid, int32_t start_tm, int32_t first_input,
                            int32_t last_input, bool list_only);

int32_t Z2520_FehlerPruefen(QWidget& form, platform::db::Connection& connection,
                            platform::ui::FlexGrid& grid, int32_t start_tm, int32_t first_input,
                            int32_t last_input, bool list_only);

}  // namespace orvo
