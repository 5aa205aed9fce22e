#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

// Where the raw data of a collector's memory file end: its newest stored record, asked of the
// raw table itself or of the bookkeeping table MinMaxTm.
namespace orvo {

// The query for the newest row of one memory file of raw table `quoted_table` (already
// quoted), the file number as its one "?" placeholder: on engine type 4 a WITH clause that
// finds the file's greatest Tm and joins back on Tm and file number; on every other engine
// the file's rows by descending Tm, to be opened with a row limit of 1.
std::string NewestRawRowSql(int16_t engine_type, const std::string& quoted_table);

// The newest row of memory file `datei_nr` in raw table `tabelle` on `connection`, asked in
// the form of `engine_type`: 0 with its Tm and SatzNr; -2 when the file has no row; -1 when
// the name is no raw-table name or the query fails (LetzterFehler; the outputs unchanged).
int32_t NewestRawRow(platform::db::Connection& connection, int16_t engine_type,
                     const std::string& tabelle, int32_t datei_nr, int32_t& tm, int32_t& satz_nr);

// The last stored Tm and record number of memory file `datei_nr` of collector `tabelle`:
// from MinMaxTm when it holds the row, else from the raw table on rohdaten, which is then
// booked in MinMaxTm. 0 found; -2 no record of that file; -1 a query cannot be opened
// (logged as "Fehler ADO_GetMaxTmUndSpPlatnrVonTabelleTolv : "); -3 for an engine type
// without a query (SQL Server, 2 and 3) when MinMaxTm has no row, nothing written.
int32_t ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(int32_t engine_type, int32_t datei_nr,
                                              const std::string& tabelle, int32_t& tm,
                                              int32_t& satz_nr);

// The newest stored record of memory file `datei_nr` in the station's raw table (named by
// its iername) on `connection`: its SatzNr, with its Tm in `tm`; 0 with `tm` 0 when the file
// has no row. -1 is an error, never a position: a query failed or the name was refused
// (LetzterFehler set, `tm` unchanged); callers skip the file.
int32_t Quelm_HSGetMaxTmUndPos(platform::db::Connection& connection, const TolvTyp& record,
                               int32_t datei_nr, int32_t& tm);

}  // namespace orvo
