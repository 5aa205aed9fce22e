#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// Repairs of value columns of one collector's raw table on the raw-data database, started by
// the operator's raw-data checks: a block of columns set to one value over a range of record
// numbers, and register pairs stored as whole numbers turned into the single-precision value
// they encode. The table name must be a raw-table name (raw_table_name.h); it is quoted for
// the connection's engine and every number reaches the engine bound.
namespace orvo {

// Sets the columns E<von_eing> to E<bis_eing> (only E<von_eing> when von_eing > bis_eing) to
// `wert` in the rows whose Nr lies from `von_nr` to `bis_nr`, with one statement. The input
// numbers must lie from 0 to 254. A closed connection is first reconnected as rohdaten
// (ADO_ConnectRohdaten); when that fails the log says so and nothing is changed. Any error
// is kept in LetzterFehler and logged as "FEHLER RohdatenWerteAufNullSetzen ...".
void RohdatenWerteAufNullSetzen(platform::db::Connection& connection, const std::string& table,
                                int32_t von_nr, int32_t bis_nr, int32_t von_eing, int32_t bis_eing,
                                double wert);

// Converts, in the rows from Nr `von_nr` to `bis_nr` (to the end of the table when bis_nr is
// not above von_nr), each of the columns E<von_eing> to E<bis_eing> that holds a whole number
// other than 0: its 32 bits are read as an IEEE 754 single (Float32AusLong without word swap)
// and the result is written back row by row. Columns holding 0 or a fraction are left alone;
// a converted value that is whole again is converted again by a later call, so callers test
// a known cell first. Returns the number of rows with at least one converted column; -1 when
// the rows cannot be read (a name that is no raw table); -99 after an error, a missing column
// among them (LetzterFehler, a beep and a log line; rows written before stay written).
int32_t Plexa_Float32AusLong_Berechnen(platform::db::Connection& connection,
                                       const std::string& table, int32_t von_nr, int32_t bis_nr,
                                       int32_t von_eing, int32_t bis_eing);

}  // namespace orvo
