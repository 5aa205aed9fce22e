#pragma once

#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/variant.h"

// The readings of one meter index in a portal readings table, each numbered by the quarter
// hour it falls into, for the formula-meter computations on portal data.
namespace orvo {

// Reads the readings of `meter` and `index` in "LUMIO_METER_READINGS_" + `suffix` on the
// portal's MySQL `connection` whose Tm lies from t1 - 450 to t2 + 449, in Tm order, as rows
// of tm, value, Diff (0), TmPeakNr (the quarter hour counted from t1, a Tm rounded to the
// nearest 900 s with 450 rounding up) and TmRest. `recordset` receives the open result. With
// more than one row they are copied into `rows` ([column][row]); with one or none `rows` is
// left as it was. Returns the record count. Every value is bound; a suffix that is not all
// digits raises error 5. Errors reach the caller.
platform::vb::Variant ADO_Lumio_GetPeakWerte(platform::db::Connection& connection,
                                             platform::db::Recordset& recordset,
                                             const platform::vb::Variant& suffix,
                                             const platform::vb::Variant& meter,
                                             const platform::vb::Variant& t1,
                                             const platform::vb::Variant& t2,
                                             std::vector<std::vector<platform::vb::Variant>>& rows,
                                             const platform::vb::Variant& index);

}  // namespace orvo
