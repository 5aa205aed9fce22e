#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/database/ddl_text.h"
#include "platform/db/connection.h"

// Creating tables, columns and indexes on an ADO connection of any engine type, with the
// columns described by DAO type codes (ddl_text.h has the statements per engine type).
namespace orvo {

// Creates `table` with its one column `field` of DAO type `type_code`; attribute 16 makes the
// column an autoincrement primary key. `table` and `field` come back upper-cased, and
// `engine_type` comes back as 3 when the connection's provider is SQLOLEDB. Engine types 2
// and 3 create the same SQL Server table.
// Result 0 created; -1 not created: LetzterFehler "Keine Datenbankverbindung" (closed),
// "Tabelle Existiert bereits" (on the connection, or for engine type 1 also in the raw-data
// database `rohdaten`, whose check fails when that is closed), or the text of the failed
// statement, which also goes to the daily log; -99 for an engine type outside 1 to 5
// ("Kein oder falscher Datenbanktyp(DBTyp) übergeben").
int16_t DDL_CreateTableADO(platform::db::Connection& connection, std::string& table,
                           std::string& field, int16_t type_code, int16_t attributes, bool nullable,
                           int16_t& engine_type);

// Adds column `field` to `table` unless it is there. The column is found by reading it: the
// probe's failure counts as a missing column only when the database layer classifies it as
// an unknown column; any other failure is an error. `size` comes back as 0 for the types
// that take no size (DdlTypeKeepsSize). With `with_index` an index is added as well (MySQL,
// and Access through DDL_CreateIndexADO); with `test_information_schema` SQL Server's column
// list is asked first.
// Result 0 the column is there (LetzterFehler "Feld existiert bereits" when it was before);
// -1 the connection is closed; -2 the table is missing (LetzterFehler 'Tabelle "T" existiert
// nicht' with T upper-cased), the probe failed otherwise, or the addition failed: then
// LetzterFehler holds the error and, while AdminLog is on, the daily log the line
// "FEHLER AddFieldToTable <error>SQL > <statement>".
int16_t AddFieldToTable(int16_t engine_type, platform::db::Connection& connection,
                        const std::string& table, const std::string& field, int16_t type_code,
                        int16_t& size, bool nullable, bool with_index,
                        bool test_information_schema);
// The same for a size given as a value.
inline int16_t AddFieldToTable(int16_t engine_type, platform::db::Connection& connection,
                               const std::string& table, const std::string& field,
                               int16_t type_code, int16_t&& size, bool nullable, bool with_index,
                               bool test_information_schema) {
  return AddFieldToTable(engine_type, connection, table, field, type_code, size, nullable,
                         with_index, test_information_schema);
}

// Runs DdlCreateIndexStatement on the connection. True when it ran; on an error a critical
// message box titled "modKap03.DDL_CreateIndexADO" shows "Fehler <number>: <text>" and the
// result is False.
bool DDL_CreateIndexADO(platform::db::Connection& connection, const std::string& table,
                        const std::string& field, int primary, int unique,
                        const std::string& index_name);

// True when the column probe of the connection's engine (DdlColumnProbe: one row of `field`
// from `table`) runs; every error gives False and is neither kept nor logged.
bool ADO_FeldExistiert(const std::string& table, const std::string& field,
                       platform::db::Connection& connection);

}  // namespace orvo
