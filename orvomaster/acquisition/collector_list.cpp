/*
 * Builds the SQL of the collector list and loads its result into a grid and into TolvListe.
 * ADO_SQLInFlexgrid fills the grid and reports how many rows it read. TolvListe is then rebuilt
 * with one record per row, each loaded by ADO_Tolv_GetInfoAll, its raw tables made, and its grid
 * cells extended. `status` marks the step reached, so the log line of the catch block tells where
 * a fault occurred.
 */
#include "orvomaster/acquisition/collector_list.h"

#include <exception>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/raw_tables.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

namespace vb = platform::vb;

std::string CollectorListSql(int16_t db_typ_basis, const std::string& prefixes,
                             const std::string& condition) {
  // With prefixes "S;T" and condition "IER.X=1" the result is " SELECT *  From IER where (IER.X=1)
  // AND ((IER.IERNAME Like 'S%') OR (IER.IERNAME Like 'T%')) ORDER BY IER.IERNAME".
  std::string sql = std::string(" SELECT * ") + " From IER";
  if (db_typ_basis == 4) {
    sql += " where (IER.IERNAME Like 'S%')";
  } else {
    const int16_t count = TextFieldGetAnz(prefixes, ";");
    if (count < 1) {
      sql += condition;
    } else {
      std::string names = "(IER.IERNAME Like '" + TextFieldGet(prefixes, 0, ";") + "%')";
      for (int16_t k = 1; k < count; ++k) {
        names += " OR (IER.IERNAME Like '" + TextFieldGet(prefixes, k, ";") + "%')";
      }
      // The condition holds for every prefix, not only the first.
      if (condition.empty()) {
        sql += " where " + names;
      } else {
        sql += " where (" + condition + ") AND (" + names + ")";
      }
    }
  }
  return sql + " ORDER BY IER.IERNAME";
}

void Kesk_ListeLadenInFlexgrid(platform::db::Connection& connection, platform::ui::FlexGrid& grid,
                               const std::string& prefixes, const std::string& condition) {
  int status = 0;
  try {
    LogSchreiben("Starte : Sub Kesk_ListeLadenInFlexgrid");
    // Stored before the query runs, so TolvListeAuswahl holds the latest arguments even when the
    // load fails.
    TolvListeAuswahl = {prefixes, condition};
    std::string sql = CollectorListSql(DBTypBasis, prefixes, condition);

    // Steps -1 to -4 mark the grid fill, the row loop, the record load and the table creation.
    status = -1;
    // The rows the query delivered: a fill without records still leaves the grid its empty
    // first row, which names no collector.
    int32_t rows_read = 0;
    ADO_SQLInFlexgrid(connection, sql, grid, false, 0, "", rows_read, 0, 0, false, 0);

    // Replaces every earlier record: 3 rows read give 4 elements, with element 0 left empty.
    TolvListe.assign(static_cast<size_t>(rows_read) + 1, TolvTyp{});
    const double started = vb::Timer();
    status = -2;
    for (int32_t i = 1; i <= rows_read; ++i) {
      int32_t top = i;
      // Scrolls the grid to the row being loaded and lets the UI process events while the loop
      // runs.
      FlexGridTopRowSetzen(grid, top);
      platform::ui::DoEvents();
      platform::ui::DoEvents();

      TolvTyp& record = TolvListe[i];
      // The record is looked up by the iernr text in column 0 of the grid row.
      record.iernr = vb::CLng(vb::Variant(grid.TextMatrix(i, 0)));
      status = -3;
      const vb::Variant rc = ADO_Tolv_GetInfoAll(record, record.iernr, true);
      // An empty or nonzero result is only logged and the loop goes on; column 4 is still extended
      // with whatever port the record holds.
      if (!rc.IsEmpty() && vb::CLng(rc) == 0) {
        status = -4;
        // The Lumio table is made once, on row 1 only, with that first record's input count.
        if (rohdatenTyp == 5 && i == 1 &&
            ADO_CreateLumioRohdatenTabelle(rohdaten, MandantNr, record.AnzEing) < 0) {
          platform::ui::MsgBox("Fehler beim anlegen der Lumio Rohdatentabelle " + LetzterFehler,
                               platform::ui::vbOKOnly);
        }
        // A failure is shown in a message box and the loop continues with the next row.
        if (ADO_CreateTolvTabelle(rohdaten, record, 64) < 0) {
          platform::ui::MsgBox("Fehler beim anlegen der Rohdatentabelle für Zeile " +
                                   std::to_string(i) + " Datensammler " + record.iername,
                               platform::ui::vbOKOnly);
        }
        int32_t last_tm = record.HS_Datei[0].HS_PosLastReadTm;
        // A last Tm of 0 means no read is stored, and columns 8 and 9 keep the text from the
        // query.
        if (last_tm != 0) {
          grid.SetTextMatrix(i, 8, TmToText(last_tm));
          grid.SetTextMatrix(i, 9, std::to_string(record.HS_Datei[0].HS_PosLastRead));
        }
      } else {
        LogSchreiben("Fehler ADO_Tolv_GetInfoAll rc=" + vb::CStr(rc) + "  " + LetzterFehler);
      }
      grid.SetTextMatrix(i, 4, grid.TextMatrix(i, 4) + " P=" + std::to_string(record.IP_Port));
    }
    LogSchreiben("Dauer Kesk_ListeLadenInFlexgrid = " +
                 vb::CStr(vb::Variant(vb::Timer() - started)));
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // LetzterFehler is followed directly by "Fehler", with no separator between them.
    LogSchreiben(LetzterFehler + "Fehler Kesk_ListeLadenInFlexgrid " +
                 "  Status=" + std::to_string(status));
  }
}

}  // namespace orvo
