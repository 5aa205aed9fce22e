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
// newest reading there. The meter is the portal meter of the input (databox named exactly as
// the collector), else the input's lznr. Rows are committed every 1000 rows and at every
// end; a duplicate key is skipped uncounted. Result: the rows written; -1 target closed
// (logged), no meter or an early error; -2 the raw query failed; -4 a rejected statement
// (logged with LetzterFehler).
int32_t ZaehlerstaendeAusRohdatenImportierenEingangV3(platform::db::Connection& source,
                                                      platform::db::Connection& target,
                                                      TolvTyp& record, int32_t input,
                                                      int32_t dateiNr, int32_t offset,
                                                      StatusLabel& label);

}  // namespace orvo
