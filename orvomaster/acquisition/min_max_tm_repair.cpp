/*
 * Fills the MinMaxTm columns that rows from older versions left NULL, in two start-up passes.
 * RepairPass opens at most kRowsPerStart rows matching a condition, hands each row's Tabelle and
 * DateiNr to a per-pass lambda and counts the rows the lambda reports written; any exception ends
 * the pass with Empty and LetzterFehler set. The MaxNr pass takes the newest raw row of the row's
 * own file through NewestRawRow and writes it with SetMinMaxTmRow. The MinTm pass writes MinTm and
 * MinDatum with a parameterised UPDATE. A written row no longer matches its pass's condition, so
 * later starts move on to the rest: 3500 open rows take 3000, then 500, then 0.
 */
#include "orvomaster/acquisition/min_max_tm_repair.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "orvomaster/acquisition/min_max_tm.h"
#include "orvomaster/acquisition/raw_min_time.h"
#include "orvomaster/acquisition/raw_table_positions.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The row cap handed to ADO_GetRecordset; rows past it wait for the next start.
constexpr int16_t kRowsPerStart = 3000;

// One pass: opens the rows `condition` selects (at most kRowsPerStart), calls `repair` with
// each row's Tabelle and DateiNr, counts the rows it reports as written. An error ends the
// pass with Empty, logged under `name` when the command line asks for AdminLog.
vb::Variant RepairPass(db::Connection& connection, const std::string& condition, const char* name,
                       const std::function<bool(const std::string&, int32_t)>& repair) {
  // Counts only rows whose lambda returned true, so a skipped row is not reported.
  int32_t count = 0;
  try {
    // The raw data of a new Mandant get MinMaxTm only from the layout update later in the
    // first start: a missing table has no row to repair.
    if (!ADO_TabelleExistiert(connection, "MinMaxTm")) return vb::Variant::Long(0);
    // The condition comes only from the two fixed literals of the callers below.
    std::string sql = " SELECT * from MINMAXTM where " + condition;
    db::Recordset rs;
    // A failed open is raised as an exception so that it ends the pass through the same catch as
    // any other fault.
    if (!ADO_GetRecordset(connection, rs, sql, 1, -1, kRowsPerStart)) {
      throw std::runtime_error(LetzterFehler);
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      // Yields to the event loop before each row, so up to 3000 rows do not freeze the window.
      platform::ui::DoEvents();
      const std::string tabelle = vb::CStr(rs.Fields("Tabelle").Value());
      // A row with a NULL DateiNr ends the whole pass with Empty, as the test with such a row
      // shows; rows before it keep their writes.
      const int32_t datei_nr = vb::CLng(rs.Fields("DateiNr").Value());
      if (repair(tabelle, datei_nr)) ++count;
    }
    // Reached only on success; after an exception the recordset is released when it leaves scope.
    rs.Close();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // InStr is 1-based and gives 0 when the text is absent, so any occurrence of "AdminLog" turns
    // the log line on.
    if (vb::InStr(Kommandozeile, "AdminLog") > 0) {
      LogSchreiben(std::string("Fehler in ") + name + " : " + LetzterFehler);
    }
    // Empty, unlike Long(0), tells the caller the pass failed rather than found nothing.
    return vb::Variant();
  }
  return vb::Variant::Long(count);
}

}  // namespace

vb::Variant ADO_SetMaxSpPlatzInTabelleMinMaxTm(db::Connection& connection) {
  // Looked up once for the whole pass; the lambda captures it by reference.
  const int16_t engine_type = EngineTypeOf(connection);
  return RepairPass(connection, "IsNull(maxnr)", "ADO_SetMaxSpPlatzInTabelleMinMaxTm",
                    [&](const std::string& tabelle, int32_t datei_nr) {
                      int32_t tm = 0;
                      int32_t satz_nr = 0;
                      const int32_t found =
                          NewestRawRow(connection, engine_type, tabelle, datei_nr, tm, satz_nr);
                      // -1 means the raw table could not be asked; the row is not written or
                      // counted and comes up again at a later start.
                      if (found == -1) return false;
                      // A failed write is raised so that it ends the pass instead of counting the
                      // row.
                      if (SetMinMaxTmRow(connection, datei_nr, tabelle, tm, satz_nr) != 0) {
                        throw std::runtime_error(LetzterFehler);
                      }
                      return true;
                    });
}

vb::Variant ADO_SetMinTmInTabelleMinMaxTm(db::Connection& connection) {
  return RepairPass(connection, "IsNull(MinTm)", "ADO_SetMinTmInTabelleMinMaxTm",
                    [&](const std::string& tabelle, int32_t datei_nr) {
                      // 900 for a file whose first Tm is 900, -99 for a file without rows, -1 when
                      // the raw table cannot be asked; each of these is non-NULL, so the row is
                      // done.
                      int32_t min_tm = ADO_GetMinTmVonDateiNr(connection, tabelle, datei_nr);
                      const int32_t stored_min_tm = min_tm;
                      vb::Variant min_datum = TmToDate(min_tm);
                      // An Empty date from TmToDate is written as SQL NULL, as for Z2 file 0 with
                      // MinTm -99.
                      if (min_datum.IsEmpty()) min_datum = vb::Variant::Null();
                      db::Command write;
                      write.SetActiveConnection(connection);
                      write.SetCommandText(
                          "UPDATE MINMAXTM SET MinTm = ?, MinDatum = ? "
                          "WHERE (TABELLE = ? AND DATEINR = ?)");
                      write.AppendParameter(vb::Variant(stored_min_tm));
                      write.AppendParameter(min_datum);
                      write.AppendParameter(vb::Variant(tabelle));
                      write.AppendParameter(vb::Variant(datei_nr));
                      write.Execute();
                      // Counted once the UPDATE has run, whatever MinTm it wrote, marks -99 and -1
                      // included.
                      return true;
                    });
}

}  // namespace orvo
