#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// One customer's portal readings table ("lumio_meter_readings_" + customer number): storing
// one reading, and the span of a meter index. Numbers reach the server as bound values; the
// customer number only as part of a checked table name.
namespace orvo {

// Stores the reading `value` of index `index_id` of meter `meter_id` at `tm` (UTC).
//  0  the row was inserted;
// -1  tm lies more than 100 s after the current UTC time (nothing runs), the customer number
//     makes no table name, or the insert failed (with detailed logging on, the line "Fehler in
//     Lumio_MeterReadings_DatenSatzSpeichern : Tm = ..." goes to the daily log);
// -2  a reading of that key is stored already: LetzterFehler "Datensatz schon vorhanden".
int16_t Lumio_MeterReadings_DatenSatzSpeichern(platform::db::Connection& connection,
                                               const std::string& customer, int32_t meter_id,
                                               int32_t tm, double value, uint8_t index_id);

// The span of index `index_id` of meter `meter_id`: the newest and oldest tm, the largest and
// smallest value. The result is MaxTm; 0 when the meter index has no reading (all four outs
// 0); -1 when the query does not open (outs untouched; the open failure is logged); -99 after
// an error while reading, logged as "Fehler in Umio_meter_GetTmMinMax_und_ZStandMinMax : ".
int32_t Lumio_meter_GetTmMinMax_und_ZStandMinMax(platform::db::Connection& connection,
                                                 const std::string& customer, int32_t meter_id,
                                                 int32_t& MaxTm, double& MaxWert, int32_t& MinTm,
                                                 double& MinWert, int32_t index_id);

}  // namespace orvo
