#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "platform/db/connection.h"

// Carrying one meter's counter file into a customer's portal readings table
// ("lumio_meter_readings_" + customer number): an RB6 record file (".orvo") or a 15-minute
// value file. The files hold standard time; every time written is the file's time less
// `shift` seconds (3600 gives UTC). Only what is newer than the portal's last tm of the meter
// index is sent, so a second run adds nothing; `neu_import` first deletes every reading of the
// meter (all indices) for a complete reload.
namespace orvo {

// The RB6 file at `path` (a stored path): its records after the portal's last tm of index 1
// (read on adoExport for MandantNr), in INSERTs of up to 10000 rows. A record not later than
// the one before is left out. A batch refused for a key already stored is sent again row by
// row, those rows left out. The number of rows stored; -1 the header cannot be read (logged
// "Fehler RB6_In_LumioUebertragen  öffnen Datei <path>"), -2 the file is empty, -3 it holds
// fewer than 10 records, -9 another error (LetzterFehler; batches sent before stay).
int32_t RB6_In_LumioUebertragen(platform::db::Connection& portal, const std::string& customer,
                                const std::string& path, int32_t meter_id, uint8_t index,
                                StatusLabel& label, int32_t shift, bool neu_import);

// The 15-minute file at `path`: the ring is walked from its first slot to read (header word
// 3, the ring's size standing for slot 0) up to, not into, the slot of the newest sample
// (word 2), at most once round. Samples with a Tm above 100000 that are later than the
// portal's last tm of the meter index, and not more than 100 s ahead of the clock, are
// stored one by one as a running total: it continues from the reading stored at that tm, or,
// with none stored, starts from `start_value`; past 1E10 it starts again from the remainder.
// 0 done; -2 the header cannot be read or does not describe a ring in the file (word 1 below
// 1, word 2 outside 0 to word 1 - 1, word 3 outside 0 to word 1, samples shorter than three
// Longs, a ring past the end of the file); -9 another error, also a row the database refuses
// other than as already stored (LetzterFehler; rows before it stay).
int32_t MBus_RB_DateiIn_Lumio_MeterReadingsUebertragen(platform::db::Connection& portal,
                                                       const std::string& customer,
                                                       const std::string& path, int32_t meter_id,
                                                       uint8_t index, StatusLabel& label,
                                                       int32_t shift, bool neu_import,
                                                       double start_value);

}  // namespace orvo
