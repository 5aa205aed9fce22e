#pragma once

#include <cstdint>

#include "orvomaster/counterfiles/value_array.h"

// Turning the value array of RB6_WerteLesen (readings at irregular times, row 0 the record
// before the range) into series on the quarter-hour raster: gap filling, the nearest row per
// raster time, and the rows summed per quarter hour. Arrays only; no file is touched. None
// returns a code: a failure leaves its text in LetzterFehler and ends the operation with the
// rows built so far (an empty value array thus fails at once).
namespace orvo {

// Replaces `feld` by the series from its start row (the first row later than half an
// interval before `startTm`) with filler rows at every quarter-hour end of a gap (more than
// 900 s between two rows) that lies at least 900 s before the row after it, each repeating
// the reading before the gap. Result columns 0 to 5: Tm, reading, Tm, reading, difference to
// the row before (0 in row 0), 0; one all-zero row follows the series. Left unchanged when
// rows 0 and 1 both have Tm 0 or the start row is the last row but one. `intervall` is 900
// afterwards.
void RB_RohDatenAuffuellenMitRecordset(WerteFeld& feld, int32_t& intervall, int32_t& startTm);

// For every raster time vonTm + k x intervall (k = 0 .. (bisTm - vonTm) div intervall; with
// exactly two raster rows the second time is bisTm) the row of the filled `feld` nearest to
// it, searching forward from the row picked last; all its columns are copied into `raster`
// (columns 0 .. last column of feld + 2).
void RB_RasterNaechsteWerte(const WerteFeld& feld, WerteFeld& raster, int32_t vonTm, int32_t bisTm,
                            int32_t intervall);

// Puts every row of the filled `feld` with a Tm (column 2) into the quarter hour
// MessperiodeAbStart gives it from `vonTm`; rows before slot 0 or past the last slot are
// dropped. A slot keeps the Tm and reading of its last row; in column 1 the readings
// (`modus` not 0, last row wins) or, in mode 0, the sum of the differences, column 4 then
// holding the larger of the sum before a row and the row's difference. `modus` is 1 after
// the call.
void RB_RasterSlotsFuellen(const WerteFeld& feld, WerteFeld& slots, int32_t& vonTm, int32_t bisTm,
                           int32_t& intervall, int32_t& modus);

}  // namespace orvo
