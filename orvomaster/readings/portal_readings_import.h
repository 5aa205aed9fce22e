#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"
#include "platform/ui/flex_grid_model.h"

// The raw rows of one input into the customer's portal readings table
// lumio_meter_readings_<customer>, in INSERTs of up to 1000 rows.
namespace orvo {

// Finds the input's portal meter (databox named exactly as the collector) and appends, after
// its newest index-1 reading, one row per raw row with a later tm than the row before
// (tm = raw Tm - 3600, value = the running reading written with a decimal point). Collectors
// whose values are readings (WerteSindZaehlerstaende) get their record's ZStandAbsolut set.
// Raw rows with the overflow mark in the input's column are left out. When the input's meter
// was installed after the portal's newest reading, the rows start after the installation
// (InstallationReadingTm) from 0. Meter 5422 folds readings above 1000 by 65536; an "M20/4"
// collector writes indices 2 to 5 for every row added, in the transaction of the row's batch.
// A batch refused only for a duplicate key is resent row by row, skipping the duplicates; any
// other refusal or a failed commit ends the walk (-4, LetzterFehler, logged) with nothing of
// that batch written. A newest reading that cannot be read skips the meter with a log line.
// Steps are reported as lines of `log_grid`. Result: rows written; 0 no raw row; -1 portal
// closed, no meter or its newest reading unreadable; -2 the raw query failed; -4 a rejected
// statement.
int32_t LumioZaehlerstaendeAusRohdatenImportierenEingangV2(platform::db::Connection& source,
                                                           platform::db::Connection& target,
                                                           TolvTyp& record,
                                                           platform::ui::FlexGridModel& log_grid,
                                                           int32_t input, int32_t dateiNr,
                                                           int32_t offset, StatusLabel& label);

}  // namespace orvo
