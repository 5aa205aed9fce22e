#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "platform/db/connection.h"

// The transfer of the counter files of the portal's M-Bus meters into the portal readings,
// after a collection run or on the operator's command.
namespace orvo {

// Walks the meters of the Mandant's portal customer in the M-Bus databox (meter_databox_id
// 20), loads each from the basis database (adobasis is connected again first) by its
// meter_lznr and carries its counter file into the customer's readings table as index 1,
// times lowered by 3600 s: an ".orvo" file with RB6_In_LumioUebertragen, any other with
// MBus_RB_DateiIn_Lumio_MeterReadingsUebertragen. `neu_import` reloads every meter whole.
// `engine_type` is not used. One line per meter ("... RB6 in Lumio Ok ." and the count, or
// "FEHLER ..." with the failure) is left in LetzterFehler; a failing meter does not stop the
// walk. 0 done; -2 the Mandant has no portal customer ("FEHLER Customer_ID = 0"), -3 the
// meter list does not open ("FEHLER laden der MBus Zählerliste"), both logged; -99 an
// unexpected error (the lines so far, then its text).
int16_t Lumio_MBusZaehlerImport_RB6(platform::db::Connection& portal, int16_t& engine_type,
                                    StatusLabel& label, bool neu_import);

}  // namespace orvo
