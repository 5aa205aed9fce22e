/*
 * Finds the earliest Tm stored for one memory file of a raw table. The table name is checked
 * before it is quoted into the SQL, and the file number goes in as a bound parameter. The MinTm of
 * the single grouped row is converted to a whole number.
 */
#include "orvomaster/acquisition/raw_min_time.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

int32_t ADO_GetMinTmVonDateiNr(db::Connection& connection, const std::string& tabelle,
                               int32_t datei_nr) {
  // A refused name returns -1, the same as a query that cannot be opened, so callers see one code
  // for both.
  if (!IsRawTableName(tabelle)) {
    LetzterFehler = "Ungültiger Tabellenname: " + tabelle;
    LogSchreiben("Fehler ADO_GetMinTmVonDateiNr : " + LetzterFehler);
    return -1;
  }
  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs,
                      "SELECT  DateiNr , Min(TM) AS MinTm FROM " +
                          QuotedRawTableName(tabelle, EngineTypeOf(connection)) +
                          " where DateiNr = ? GROUP BY DATEINR",
                      {vb::Variant(datei_nr)})) {
    return -1;
  }
  try {
    // A file without rows gives no group: reading the missing row fails like a Null would.
    const int32_t min_tm = vb::CLng(rs.Fields("MinTm").Value());
    rs.Close();
    return min_tm;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

}  // namespace orvo
