#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"

// The readings side of the portal formula meters: the period every part has readings for,
// the value a meter stored at one time, and the saving of a computed slot table as readings
// of the formula meter's VBZ meter.
namespace orvo {

// A computed slot table: table[row][column]; column 0 the tm of the slot's reading, column 1
// the formula's value, column k + 1 part k's value. Row 0 (the window's start) and the last
// row (a spare) are never saved.
using FormelTabelle = std::vector<std::vector<double>>;

// The common period of the parts of formula meter `formula_id` in customer `suffix`'s readings
// of index `index_id`: `first` the latest first tm, `last` the earliest last tm of the parts
// with readings; `list` gets "meter_id;TmMin;TmMax;" and CR LF per part. The number of parts
// with readings; -2 when the query fails, -3 when no part has readings (both outs 0); -99
// after an error (LetzterFehler).
int32_t Lumio_Formelzaehler_TeileTmMinMax(platform::db::Connection& portal,
                                          const std::string& suffix, int32_t formula_id,
                                          int32_t& first, int32_t& last, int32_t index_id,
                                          std::string& list);

// The value meter `meter_id` stored at `tm` in index `index_id` of customer `suffix`'s
// readings; false (value untouched) when there is none or the read fails.
bool Lumio_meter_WertBeiTm(platform::db::Connection& portal, const std::string& suffix,
                           int32_t meter_id, int32_t index_id, int32_t tm, double& value);

// Saves the rows 1 to last − 1 of `table` whose tm is after `last_tm` as readings of meter
// `meter_id`, index `index_id`, into customer `suffix`'s readings table, in one INSERT: with
// mode 1 a running total from `start_value`, otherwise the formula values themselves. The
// last row index − 1; -1 when no row is newer (nothing sent) or the suffix names no table;
// -99 after an error (LetzterFehler, a beep, the log line "Fehler in
// Lumio_Meter_Formelzaehler_Speichern : ").
int32_t Lumio_Meter_Formelzaehler_Speichern(platform::db::Connection& portal,
                                            const std::string& suffix, int32_t meter_id,
                                            int32_t last_tm, double start_value,
                                            const FormelTabelle& table, uint8_t index_id,
                                            uint8_t mode);

}  // namespace orvo
