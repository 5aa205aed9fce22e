#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/vb/variant.h"

// Loading a collector record from the basis database: the constructor of every TolvTyp.
namespace orvo {

// Fills `record` from the IER row `iernr` (0: the row whose node address equals, as a number,
// the record's KNOTENADR, first made from characters 2 to 5 of iername) joined with its MODEM
// row; then the link defaults, time base and station flags, the inputs from the collector's
// meters with their tariffs, the memory-file list and the positions already stored in the raw
// table, and the switching outputs. Fields of the device state (slave information, counters,
// link state, online fields) keep their values. A fault in one assignment is logged with the
// phase reached ("status = -n") and the load goes on.
// Result: 0 when the load ran to its end; -1 when the node address is no number, the query
// failed, or no row was found (IER row missing, or no MODEM row named by VERBINDUNG: logged,
// and the record then unchanged but for KNOTENADR); -3 when the meters query failed; Empty
// when the basis database cannot be opened.
platform::vb::Variant ADO_Tolv_GetInfoAll(TolvTyp& record, int32_t& iernr, bool readLast = true);

}  // namespace orvo
