#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

// The raw rows of one input into zaehlerstaende of the readings database, in whichever of its
// two layouts the table has (lznr/zstand/Ta/impulse or Meter_id/Value/Index_id).
namespace orvo {

// Writes one row per raw row of `input` (value column input - `offset`, memory file
// `dateiNr`) newer than the meter's newest stored reading under the input's tariff: tm = raw
// Tm - 3600, the running reading (pulses added up, or readings as they are when
// WerteSindZaehlerstaende) and in the classic layout DT and the interval value ("°C" tariffs:
// the value itself). A meter missing from table zaehler or the operator's No to deleting
// readings before the installation date end it with -1;
// readings before installation and after removal are deleted first (without a question
// when no operator is present), the walk starts after the installation (InstallationReadingTm)
// and rows after the removal are not read; raw rows with the overflow mark are left out. Rows
// are committed every 1000 rows and at every end; a row refused as a duplicate key is skipped
// uncounted. Result: the rows written and committed (also after a cancel); -1 an early end;
// -2 the raw query failed; -4 a rejected statement ended the walk or a commit failed;
// kReadingsTableUnreadable zaehlerstaende is missing, cannot be read or has no columns for
// meter, index and value (LetzterFehler says why in each case).
inline constexpr int32_t kReadingsTableUnreadable = -5;
int32_t ZaehlerstaendeAusRohdatenImportierenEingangV2(platform::db::Connection& source,
                                                      platform::db::Connection& target,
                                                      TolvTyp& record, int32_t input,
                                                      int32_t dateiNr, int32_t offset,
                                                      StatusLabel& label);

}  // namespace orvo
