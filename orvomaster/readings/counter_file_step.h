#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/ui/flex_grid_model.h"

class QProgressBar;

// The counter-file write of one input's readings, as the readings entry and the raw-table
// button "Zaehlerstaende schreiben" both do it.
namespace orvo {

// Writes the readings series in `workGrid` (RB6_WerteAus_tbTolv's) into the RB6 file of input
// `eingang`'s meter under its tariff, then reads the input's PeakFirstReadTm (TmVon) and
// PeakLastReadTm back from the file's header and its PeakLastReadZStand from the file's last
// record, so that the next series of the record continues from there. An interface-3 input first
// loses the grid's row 0 when the grid has two rows or more; the meter's last-read time is set
// unless the input is on interface 2. Result: 0 written; -1 the grid held no value row, or the
// header could not be read back (both times then 0); below -1 a failed step of RB6_WerteSchreiben,
// logged with the meter's name, LetzterFehler and the DB folder.
int32_t RB6_EingangSchreiben(TolvTyp& tolv, int32_t eingang, platform::ui::FlexGridModel& workGrid,
                             QProgressBar* progress);

}  // namespace orvo
