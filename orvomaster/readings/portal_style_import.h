#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

// The raw rows of one input into a portal-style readings table of the portal database, named
// by the INI key ExportZaehlerStaendeTabelle of the Mandant.
namespace orvo {

// Writes Meter_id, Value (the running reading; a raw reading of 0 or below keeps the last
// one), Index_id 1 and tm = raw Tm - 3600 per raw row of `input` newer than the meter's
// newest reading there; raw rows with the overflow mark are left out. The meter is the portal
// meter of the input (databox named exactly as the collector), else, when the portal has none
// on the input, the input's lznr; a portal meter lookup or a newest reading that fails skips
// the input with a log line. Rows are committed every 1000 rows and at every end; a duplicate
// key is skipped uncounted. Result: the rows written and committed; -1 target closed (logged),
// no meter, a failed lookup (logged) or an early error; -2 the raw query failed; -4 a
// rejected statement or a failed commit (logged with LetzterFehler).
int32_t ZaehlerstaendeAusRohdatenImportierenEingangV3(platform::db::Connection& source,
                                                      platform::db::Connection& target,
                                                      TolvTyp& record, int32_t input,
                                                      int32_t dateiNr, int32_t offset,
                                                      StatusLabel& label);

}  // namespace orvo
