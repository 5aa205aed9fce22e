#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The formula meters of a portal customer (meters of type 3 whose readings are computed from
// their parts) and their VBZ copies: lists, the parts list, look-ups, copies and deletion.
// Names, numbers and ids from outside reach the server as bound values.
namespace orvo {

// The meter numbers (meter_lznr) from which the copies of formula meters are numbered: a range
// of their own, far above the basis database's meter numbers, so that no basis meter ever
// takes a copy's number and the meter import never takes a copy for a basis meter.
inline constexpr int32_t kFormelKopieLznrAb = 1000000000;

// The next meter number of a copy of a formula meter: the highest of the copies' range + 1,
// or the range's first number.
int32_t Lumio_NextFormelKopieLznr(platform::db::Connection& portal);

// The formula meters of customer `customer_id` whose name contains `filter` (none when empty;
// "%" and "_" keep their LIKE meaning), one row per index row: meter_id, meter_type_id,
// meter_nr, meter_name, meter_digits, meter_arithmetic_formular. The number of meter rows; -1
// when the query fails (LetzterFehler says why).
int32_t Lumio_Formelzaehler_KundeInGrid(platform::db::Connection& portal, int32_t customer_id,
                                        platform::ui::FlexGrid& grid, const std::string& filter);

// The meters of databox `databox_id` whose name contains `filter` (an empty filter leaves out
// names that are NULL), in the columns above, by meter_io_nr. The grid's row count with the
// header; -1 when the query fails (LetzterFehler says why).
int32_t Lumio_Meters_MitFormel_DataboxInGrid(platform::db::Connection& portal, int32_t databox_id,
                                             platform::ui::FlexGrid& grid,
                                             const std::string& filter);

// The parts of formula meter `formula_id`, one row per part with its index 1, ordered by the
// variable it stands for: meter_id, meter_name, Fa, Imp, Offset, Stellen, Type (index type),
// meter_z_nr. The number of parts; -1 when the query fails.
int32_t Lumio_Formelzaehler_TeileInGrid(platform::db::Connection& portal, int32_t formula_id,
                                        platform::ui::FlexGrid& grid);

// The id of customer `customer_id`'s meter numbered `meter_nr` (the number compared by the one
// name rule of name_match.h; the lowest id when several) that has an index 1, with that index's
// type in `index_type`; -1 (index_type untouched) when there is none.
int32_t LumioGetMeter_ID_AusMeterNr(platform::db::Connection& portal, int32_t customer_id,
                                    const std::string& meter_nr, uint8_t& index_type);

// The highest `column` of `table` whose `where_column` equals `where_value`, + 1 when above 0;
// 0 for none. Column and table names are the program's own (letters, digits and "_"; others
// give 0).
int32_t Lumio_GetNextNumberWhere(platform::db::Connection& portal, const std::string& column,
                                 const std::string& where_column, int32_t where_value,
                                 const std::string& table);

// The highest `column` of `table` + 1 (the highest itself for "meter_id"); 0 for none.
int32_t Lumio_GetNextNumber(platform::db::Connection& portal, const std::string& column,
                            const std::string& table);

// Gives meter `new_id` a copy of the lowest index row of meter `source_id` (every column but
// the key). Step code: -1 an id not above 0 or the read failed, -2 no index row, -3 written.
// Errors: LetzterFehler, a beep and the log line "Fehler in Lumio_Meters_Index_1_Anlegen : ".
int16_t Lumio_Meters_Index_1_Anlegen(platform::db::Connection& portal, int32_t source_id,
                                     int32_t new_id);

// Copies formula meter `source_id` within its databox as "Kopie " + number and name, with a new
// meter_lznr of the copies' range, its lowest index row and its part rows, in one transaction.
// -3 copied; -1 no source id or the read failed, -2 no such meter (LetzterFehler says why);
// -99 an error, rolled back (LetzterFehler, a beep and "Fehler in
// Lumio_Meters_Formelzaehler_Kopieren : ").
int16_t Lumio_Meters_Formelzaehler_Kopieren(platform::db::Connection& portal, int32_t source_id);

// Copies formula meter `source_id` onto databox `databox_id` as its VBZ meter: "VBZ " + number
// and name, type `type_id`, a new meter_lznr of the copies' range, meter_io_nr the databox's
// highest + 2 (1 on an empty databox), its lowest index row, no parts; one transaction. The new
// meter's id, or the step code -1 to -3 as above (ids not above 0 are logged; errors roll back and
// are logged as "Fehler in Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox : ").
int32_t Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(platform::db::Connection& portal,
                                                      int32_t source_id, int32_t databox_id,
                                                      int32_t type_id);

// Deletes meter `meter_id` from the meters, readings (customer `suffix`), indices, EnPI,
// key-figure, timetable, chart and SEU tables on adoExport, one statement after the other;
// part rows stay. 0; -99 at the first failure (LetzterFehler, beep, "Fehler in
// Lumio_Meter_Loeschen_Alles : "), the earlier deletions staying done.
int16_t Lumio_Meter_Loeschen_Alles(int32_t meter_id, const std::string& suffix);

}  // namespace orvo
