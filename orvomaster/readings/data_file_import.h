#pragma once

#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/devices/status_label.h"
#include "platform/db/connection.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/variant.h"

// A meter's counter data file into zaehlerstaende (classic layout) of the readings database.
namespace orvo {

// Loads the meter's data file for `tarif` into `grid` (quarter hours, from two hours before
// the start) and inserts one row per period after the start: the start is the local time of
// the newest stored reading (tm + 3600, plus the summer hour), or the file's first time when
// none is stored. Each row: the running reading (the stored one plus the periods'
// quantities), DT, ta, tm in UTC (local less one hour, less another in summer) and the
// period's quantity; periods without a value add nothing and are not written. Readings before
// the installation date and after the removal date are deleted first (asked only when an
// operator is present; `meter.TmAusbau` gets the removal time). Rows are committed every 1000
// rows and at every end; duplicates are skipped uncounted. The status label shows progress;
// its "Abbrechen" or "AbbrechenAlle", or AbbruchAlle "AbbrechenAlle", stop the loop.
// Result: rows inserted; -1 database closed, newest-row query failed, the operator refused the
// deletion, or the file could not be loaded; -2 an error before the first period; -4 an
// error or a rejected statement while writing (LetzterFehler says why).
platform::vb::Variant ADO_RB6DateiInZaehlerstaendeImportieren(
    platform::db::Connection& connection, ZaehlerTyp& meter, platform::ui::FlexGridModel& grid,
    const platform::vb::Variant& tarif, const platform::vb::Variant&, StatusLabel& label);

}  // namespace orvo
