#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/variant.h"

// Opening recordsets on the system's connections: the query text adapted to the engine the
// connection was opened with (engine_sql.h), failures turned into False, LetzterFehler and a
// line in the daily log; and the small recordset operations beside it.
namespace orvo {

// The engine type (1 to 5) of a connection, from the provider it is set up with; see
// EngineTypeOfProvider.
int16_t EngineTypeOf(const platform::db::Connection& connection);

// Opens `recordset` (it must be closed) on `sql` adapted to the engine (AdaptSqlToEngine);
// the adapted text is written back to `sql`, also when the open fails.
//  - engine_type 0 or -1: the connection's own engine type; above 0: as given; below -1:
//    DBTypBasis.
//  - cursor_type 0 opens a keyset cursor read-only and sets `cursor_type` to 1; another
//    cursor type opens with that type and optimistic locking.
// True when open; a result with rows then stands on its first row (every row fetched).
// False on any failure: LetzterFehler holds the error text and the daily log the line
// "ADO_GetRecordset User=<AktBenutzer>  <text> sql = <sql>".
bool ADO_GetRecordset(platform::db::Connection& connection, platform::db::Recordset& recordset,
                      std::string& sql, int32_t& cursor_type, int16_t engine_type = -1,
                      int32_t row_limit = 0, bool keep_aliases = false);
// The same for a cursor type given as a value (the usual call).
inline bool ADO_GetRecordset(platform::db::Connection& connection,
                             platform::db::Recordset& recordset, std::string& sql,
                             int32_t&& cursor_type = 0, int16_t engine_type = -1,
                             int32_t row_limit = 0, bool keep_aliases = false) {
  return ADO_GetRecordset(connection, recordset, sql, cursor_type, engine_type, row_limit,
                          keep_aliases);
}

// Opens `recordset` on `sql` as it stands, with a keyset cursor and optimistic locking.
// False on failure, with the error text in LetzterFehler and nothing logged.
bool ADO_OpenRecordset(platform::db::Connection& connection, platform::db::Recordset& recordset,
                       const std::string& sql);

// The recordset's state (0 closed, 1 open), -99 when it cannot be read.
int32_t ADO_GetRecordsetStatus(const platform::db::Recordset& recordset);

// Reads the field count and visits every field index; it changes nothing. Errors of a
// closed recordset reach the caller.
void ADO_RecordsetFelderDurchlaufen(const platform::db::Recordset& recordset);

// The rows of a query ([field][row], both from 0), by ADO_GetRecordset with the aliases
// kept. The number of rows; -3 when there is none (`rows` left as it was); -2 when the
// query failed (logged by ADO_GetRecordset) or reading the rows failed.
int32_t ADO_GetRowsInArray(platform::db::Connection& connection, std::string& sql,
                           std::vector<std::vector<platform::vb::Variant>>& rows);

}  // namespace orvo
