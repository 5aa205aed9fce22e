#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/variant.h"

// The series of readings of one input from its collector's raw table: the work grid that the
// counter-file writer and the operator's buttons read.
namespace orvo {

// Reads the raw rows of `input` (value column "E" + input - offset, rows of memory file
// `dateiNr`, newer than the start time and without the overflow mark 2147483647, oldest
// first, at most 150000) and writes one grid row each: column 0 the local time as date-time
// text (MEZ 0 and 2 rows are standard time and get the summer hour), column 1 the reading
// after the row as number text. A start time of 0 means the input's PeakLastReadTm; a start
// in summer is first taken back to standard time. Values are added to PeakLastReadZStand as
// pulses unless the collector's values are readings (WerteSindZaehlerstaende) or the input's
// tariff has Anl = 1 in table Ta. Interface 3 turns the reading into an interval value
// (minus two per second since the previous row; 0 for rows with one time).
//
// Result: n > 0 rows written (row n of the grid stays empty); 0 the query reported no count;
// -1 no meter on the input, the query failed or found nothing (grid untouched), or an error
// before the rows were counted; -2 an error while writing rows (rows written stay). Errors go
// to LetzterFehler and the log line "Fehler in RB6_WerteAus_tbTolv : ".
platform::vb::Variant RB6_WerteAus_tbTolv(platform::db::Connection& connection,
                                          const TolvTyp& record, int32_t input, int32_t inputOffset,
                                          uint8_t dateiNr, platform::ui::FlexGridModel& grid,
                                          const platform::vb::Variant& startTm);

}  // namespace orvo
