#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

// Table MinMaxTm of the raw-data database: per raw table (column Tabelle, the collector's
// name) and memory file (DateiNr) the Tm and memory position of the last stored record
// (MaxTm, MaxDatum, HS_SatzNr and MaxNr, the last two always equal) and the Tm of the first
// (MinTm, MinDatum, filled only by the repair pass of min_max_tm_repair.h). Names and
// numbers reach the engine as bound values.
namespace orvo {

// Books the last stored record of file `datei_nr` of raw table `tabelle` in MinMaxTm on
// rohdaten: the row is added when missing; MaxTm, MaxDatum (TmToDateTage), HS_SatzNr and
// MaxNr are set; MinTm and MinDatum are never written. 0 written; -1 the row cannot be read
// (logged while AdminLog is on as "Fehler ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm : ");
// -3 the write failed (a beep and "Fehler in ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm : "
// with the statement in the daily log).
int32_t ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(int32_t datei_nr, const std::string& tabelle,
                                                int32_t tm, int32_t satz_nr);

// The same on a given connection (the repair passes work on the one they are handed).
int32_t SetMinMaxTmRow(platform::db::Connection& connection, int32_t datei_nr,
                       const std::string& tabelle, int32_t tm, int32_t satz_nr);

// The booked MaxTm and HS_SatzNr of file `datei_nr` of raw table `tabelle` on rohdaten:
// 0 with both outputs set; -2 no row (or a row whose values cannot be read as numbers: a beep
// and "Fehler in ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm : " in the daily log); -1 the query
// cannot be opened. The outputs change only on 0.
int32_t ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(int32_t datei_nr, const std::string& tabelle,
                                                 int32_t& tm, int32_t& satz_nr);

// Reads the Tm and record number of a last stored record from the current row of `rs`
// (columns `tm_column` and `nr_column`) and closes it: 0 with both outputs set; -2 when there
// is no row. A value that is no number raises, the outputs left as they were. MinMaxTm and the
// raw tables answer with the same pair.
int32_t ReadTmAndSatzNr(platform::db::Recordset& rs, const char* tm_column, const char* nr_column,
                        int32_t& tm, int32_t& satz_nr);

}  // namespace orvo
