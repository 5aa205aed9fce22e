#include "orvomaster/acquisition/raw_table_positions.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

int32_t ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(int32_t engine_type, int32_t datei_nr,
                                              const std::string& tabelle, int32_t& tm,
                                              int32_t& satz_nr) {
  if (engine_type == 2 || engine_type == 3) return -3;
  // The table is named by the collector: only a plain raw-table name reaches the SQL.
  if (!IsRawTableName(tabelle)) {
    LetzterFehler = "Ungültiger Tabellenname: " + tabelle;
    LogSchreiben("Fehler ADO_GetMaxTmUndSpPlatnrVonTabelleTolv : " + LetzterFehler);
    return -1;
  }
  db::Recordset rs;
  if (!OpenBoundQuery(rohdaten, rs,
                      "SELECT TM, SatzNr from " +
                          QuotedRawTableName(tabelle, EngineTypeOf(rohdaten)) +
                          " where DateiNr = ? order by Tm desc",
                      {vb::Variant(datei_nr)}, 1)) {
    LogSchreiben("Fehler ADO_GetMaxTmUndSpPlatnrVonTabelleTolv : " + LetzterFehler);
    return -1;
  }
  if (rs.Eof()) return -2;
  tm = vb::CLng(rs.Fields("TM").Value());
  satz_nr = vb::CLng(rs.Fields("SatzNr").Value());
  rs.Close();
  return 0;
}

}  // namespace orvo
