#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Rebuilding the portal readings of one meter index from a single raw-data column: the
// column is exported from the raw table, loaded into a work table "MeterDump_<meter>_<index>"
// (and its companion "..._temp") of the portal's MySQL server, the differences between
// successive values are computed there, and the readings are continued from the portal's last
// reading by adding them up. The new readings pass through the staging table
// "Meter_readings_<meter>_<index>" and replace the portal's rows from their first tm on. The
// tables and the export file stay after a rebuild; the next one of the meter index replaces
// them.
namespace orvo {

// "MeterDump_<meter_id>_<index_id>"; "" for a meter id of 0 or below. An index id of 0 or
// below is first set to 1 (in the caller's variable too).
std::string MeterDump_GetTabellenName(int32_t meter_id, int32_t& index_id);

// Rebuilds the readings of the meter index from column E<input> (memory file 0) of the raw
// table `raw_table` on `raw`. A meter id of 0 is looked up (MandantNr, raw table, input) and
// written back, an index id of 0 becomes 1. When `start` holds no date the rebuild continues
// from the portal's newest reading of the index (the value stored at its last tm), else from
// value 0 over the whole column. The portal connection's session is set to UTC
// (time_zone '+00:00') for the work table's DT. `label` shows each step. 0 done, also when the
// input has no meter (LetzterFehler "Kein Zähler auf dem Eingang <input>") or no raw table is
// named ("Keine Datenquelle angegeben "); -1 the export or the XML load failed, or the
// transfer found no change to continue from (LetzterFehler says why, with the step's caption);
// -99 another error (LetzterFehler).
int16_t MeterDump_TableBerechnen_MitStartWert(platform::db::Connection& portal,
                                              platform::db::Connection& raw, int32_t& meter_id,
                                              int32_t& index_id, const platform::vb::Variant& start,
                                              const std::string& raw_table, int32_t input,
                                              StatusLabel& label);

// Turns the work table's differences into readings continuing `start_value`: from the first
// row whose value changed after a non-zero value, every row later than `start_tm` (UTC) adds
// its difference to the running reading. The readings go in INSERTs of up to 1000 rows into
// the staging table and then, in one transaction, replace the meter index's portal rows of
// customer `customer` from the staging table's first tm on. 0 done (also with no row later
// than `start_tm`: then nothing is replaced); -1 no change to continue from, or the rows do
// not open; -99 another error (LetzterFehler).
int16_t MeterDump_In_Lumio_MeterReadingsUebertragen(platform::db::Connection& portal,
                                                    int32_t meter_id, int32_t index_id,
                                                    double start_value, int32_t start_tm,
                                                    const std::string& customer,
                                                    StatusLabel& label);

}  // namespace orvo
