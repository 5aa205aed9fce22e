#pragma once

#include <cstdint>

#include "platform/db/connection.h"

// The energy meter of one site derived from a pressure sensor: collector "Z8195" records a
// pressure value (E009) once a minute in memory file 3 of its raw table, and each quarter hour
// becomes a running kWh reading (index 1) and the average pressure / 10 (index 2) of the
// portal meter on input 9 of databox "Z8195", customer "8190".
namespace orvo {

// Continues the readings from the newest stored quarter hour of index 1: that quarter hour
// and everything after it are computed again from the raw rows (rohdaten), the total carried
// on from the reading before it, so a run without new raw rows changes nothing. Power per raw
// row: ((E009 - 45) * 320 / 67 + 110) kW while E009 is at least 45 (the raw row's flag f is
// set to 1, else 0 and no power); each row counts as one minute. A quarter hour ends at
// TT = ((Tm - 1) \ 900) * 900 + 900 (raw time) and is stored at tm = TT - 3600. A quarter
// hour without any pressure value is left out; the first one more than 100 s ahead of the
// clock (the one still being filled) ends the run and is computed by the next. The delete and
// the writes of a run are one transaction on `portal`.
// The number of quarter hours written, or the step that failed: -1 before the query (also:
// no portal meter), -3 the query, -2 the delete, -4 writing; then nothing of the run stays,
// LetzterFehler holds why and the daily log the line "Fehler in
// LumioDatenDruckdoseKessinEintragen : ".
int32_t LumioDatenDruckdoseKessinEintragen(platform::db::Connection& portal);

}  // namespace orvo
