/*
 * Books and reads, per raw table and memory file, the Tm and memory position of the last stored
 * record in MinMaxTm. SetMinMaxTmRow counts the matching rows with a bound query. It then runs
 * either the UPDATE or the INSERT statement with one shared list of six parameters. The two ADO_
 * functions work on rohdaten. The getter hands its open row to ReadTmAndSatzNr, which closes the
 * recordset and sets the outputs only after both values have converted.
 */
#include "orvomaster/acquisition/min_max_tm.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Both statements name their columns in the same order: Tm, position twice (HS_SatzNr and MaxNr),
// date, table, file. One parameter list therefore fits either.
constexpr char kUpdateRow[] =
    "UPDATE MINMAXTM SET MaxTm = ?, HS_SatzNr = ?, MaxNr = ?, MaxDatum = ? "
    "WHERE (TABELLE = ? AND DATEINR = ?)";
constexpr char kInsertRow[] =
    "INSERT INTO MINMAXTM (MaxTm, HS_SatzNr, MaxNr, MaxDatum, Tabelle, DateiNr) "
    "VALUES (?, ?, ?, ?, ?, ?)";

}  // namespace

int32_t ReadTmAndSatzNr(db::Recordset& rs, const char* tm_column, const char* nr_column,
                        int32_t& tm, int32_t& satz_nr) {
  if (rs.Eof()) return -2;
  // Both values are converted before anything is assigned. A CLng that throws thus leaves tm and
  // satz_nr as they were.
  const int32_t found_tm = vb::CLng(rs.Fields(tm_column).Value());
  const int32_t found_nr = vb::CLng(rs.Fields(nr_column).Value());
  rs.Close();
  tm = found_tm;
  satz_nr = found_nr;
  return 0;
}

int32_t SetMinMaxTmRow(db::Connection& connection, int32_t datei_nr, const std::string& tabelle,
                       int32_t tm, int32_t satz_nr) {
  db::Recordset rs;
  if (!OpenBoundQuery(
          connection, rs,
          " SELECT COUNT(*) AS Anzahl from MINMAXTM WHERE (TABELLE = ? AND DATEINR = ?)",
          {vb::Variant(tabelle), vb::Variant(datei_nr)})) {
    LogSchreibenAdmin("Fehler ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm : " + LetzterFehler);
    return -1;
  }
  // TmToDateTage is handed the copy day_tm, so MaxTm is bound to the caller's tm whatever the call
  // does with its argument.
  int32_t day_tm = tm;
  const vb::VbDate max_datum = TmToDateTage(day_tm);
  std::string sql;
  try {
    // The count recordset is closed before the write runs on the same connection.
    const bool exists = vb::CLng(rs.Fields("Anzahl").Value()) > 0;
    rs.Close();
    // sql is declared outside the try, so the catch can log the chosen statement. It is empty when
    // the failure came before the choice.
    sql = exists ? kUpdateRow : kInsertRow;
    db::Command write;
    write.SetActiveConnection(connection);
    write.SetCommandText(sql);
    for (const vb::Variant& value :
         {vb::Variant(tm), vb::Variant(satz_nr), vb::Variant(satz_nr), vb::Variant(max_datum),
          vb::Variant(tabelle), vb::Variant(datei_nr)}) {
      write.AppendParameter(value);
    }
    write.Execute();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // Any failure after the count query opened ends here with -3. Only a query that did not open
    // gives -1.
    platform::ui::Beep();
    LogSchreiben("Fehler in ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm : " + LetzterFehler +
                 " sql = " + sql);
    return -3;
  }
  // Reached only after a successful write. The admin log shows the date text rather than the raw
  // Tm.
  LogSchreibenAdmin(
      "ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm : DateiNr = " + std::to_string(datei_nr) +
      " ; Tm = " + vb::CStr(vb::Variant(max_datum)) + " ; SatzNr = " + std::to_string(satz_nr));
  return 0;
}

int32_t ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(int32_t datei_nr, const std::string& tabelle,
                                                int32_t tm, int32_t satz_nr) {
  return SetMinMaxTmRow(rohdaten, datei_nr, tabelle, tm, satz_nr);
}

int32_t ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(int32_t datei_nr, const std::string& tabelle,
                                                 int32_t& tm, int32_t& satz_nr) {
  db::Recordset rs;
  if (!OpenBoundQuery(rohdaten, rs,
                      " SELECT MINMAXTM.TABELLE, MINMAXTM.DATEINR, MINMAXTM.MINTM, "
                      "MINMAXTM.MAXTM, MINMAXTM.HS_SATZNR from MINMAXTM "
                      "WHERE (((MINMAXTM.TABELLE)=?) AND ((MINMAXTM.DATEINR)=?))",
                      {vb::Variant(tabelle), vb::Variant(datei_nr)})) {
    return -1;
  }
  try {
    // A conversion error is turned into -2, the same result as no row, with the outputs left
    // unchanged.
    return ReadTmAndSatzNr(rs, "MAXTM", "HS_SATZNR", tm, satz_nr);
  } catch (const std::exception& error) {
    // A row from an older version may lack its position: the raw table answers instead.
    LetzterFehler = error.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm : " + LetzterFehler);
    return -2;
  }
}

}  // namespace orvo
