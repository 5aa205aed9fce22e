/*
 * Finds the newest stored record of one memory file in a collector's raw table. NewestRawRowSql
 * builds the query for each engine. NewestRawRow checks the name, binds the file number and reads
 * Tm and SatzNr. ADO_GetMaxTmUndSpPlatnrVonTabelleTolv asks MinMaxTm first and falls back to the
 * raw table, booking what it finds there. Quelm_HSGetMaxTmUndPos turns the result into a position.
 */
#include "orvomaster/acquisition/raw_table_positions.h"

#include <exception>

#include "orvomaster/acquisition/min_max_tm.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

std::string NewestRawRowSql(int16_t engine_type, const std::string& quoted_table) {
  // Engine 4 joins the file's greatest Tm back on both Tm and DateiNr. Joining on DateiNr keeps a
  // row of another file with the same Tm from being found.
  if (engine_type == 4) {
    return " with MinMax as ( SELECT DATEINR,  Max(TM) AS MaxTM from " + quoted_table +
           " where DateiNr = ? GROUP BY DATEINR ) select SatzNr, Tm from " + quoted_table +
           " inner join MinMax on " + quoted_table + ".tm = MinMax.maxtm AND " + quoted_table +
           ".DateiNr = MinMax.DATEINR";
  }
  // Other engines sort by descending Tm and take only the first row through the row limit of 1 set
  // in NewestRawRow.
  return "SELECT TM, SatzNr from " + quoted_table + " where DateiNr = ? order by Tm desc";
}

int32_t NewestRawRow(db::Connection& connection, int16_t engine_type, const std::string& tabelle,
                     int32_t datei_nr, int32_t& tm, int32_t& satz_nr) {
  // The table is named by the collector: only a plain raw-table name reaches the SQL.
  if (!IsRawTableName(tabelle)) {
    LetzterFehler = "Ungültiger Tabellenname: " + tabelle;
    return -1;
  }
  const std::string table = QuotedRawTableName(tabelle, EngineTypeOf(connection));
  db::Recordset rs;
  // The WITH form finds the one row itself; the other form takes the first of its rows.
  const int16_t row_limit = engine_type == 4 ? 0 : 1;
  if (!OpenBoundQuery(connection, rs, NewestRawRowSql(engine_type, table), {vb::Variant(datei_nr)},
                      row_limit)) {
    return -1;
  }
  try {
    return ReadTmAndSatzNr(rs, "TM", "SatzNr", tm, satz_nr);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -1;
  }
}

int32_t ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(int32_t engine_type, int32_t datei_nr,
                                              const std::string& tabelle, int32_t& tm,
                                              int32_t& satz_nr) {
  if (ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(datei_nr, tabelle, tm, satz_nr) == 0) return 0;
  LogSchreibenAdmin("ADO_GetMaxTmUndSpPlatnrVonTabelleTolv Keine Einträge gefunden für : " +
                    tabelle + " DateiNr " + std::to_string(datei_nr));
  // Engine types without a fallback query (2, 3 or any other) give -3, leaving the raw table and
  // MinMaxTm untouched.
  if (engine_type != 1 && engine_type != 4 && engine_type != 5) return -3;

  const int32_t rc =
      NewestRawRow(rohdaten, static_cast<int16_t>(engine_type), tabelle, datei_nr, tm, satz_nr);
  // Only -1 is logged; -2, a file with no rows, returns quietly and nothing is booked.
  if (rc == -1) LogSchreiben("Fehler ADO_GetMaxTmUndSpPlatnrVonTabelleTolv : " + LetzterFehler);
  if (rc != 0) return rc;
  // Books the found row so the next call is answered from MinMaxTm.
  ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(datei_nr, tabelle, tm, satz_nr);
  return 0;
}

int32_t Quelm_HSGetMaxTmUndPos(db::Connection& connection, const TolvTyp& record, int32_t datei_nr,
                               int32_t& tm) {
  int32_t found_tm = 0;
  int32_t satz_nr = 0;
  const int32_t rc = NewestRawRow(connection, EngineTypeOf(connection), record.iername, datei_nr,
                                  found_tm, satz_nr);
  if (rc == -1) return -1;
  // A file with no rows becomes position 0 with tm 0 rather than an error.
  if (rc == -2) {
    tm = 0;
    return 0;
  }
  tm = found_tm;
  LogSchreibenAdmin("Quelm_HSGetMaxTmUndPos SatzNr = " + std::to_string(satz_nr) +
                    "  Tm = " + TmToText(found_tm) + "  DateiNr = " + std::to_string(datei_nr));
  return satz_nr;
}

}  // namespace orvo
