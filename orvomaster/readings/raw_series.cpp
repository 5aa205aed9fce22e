/*
 * Fills a two-column grid with one input's series of readings, taken from its collector's raw
 * table, for the counter-file writer and the operator's buttons. The start time is taken back from
 * summer to standard time. A bound query then reads the value column, TM and MEZ of the rows that
 * follow. The collector's flag and the tariff's Anl in table Ta decide whether values are added to
 * the last stored reading as pulses or taken as readings. Interface 3 applies an interval rule
 * between consecutive rows. The `result` variable tracks which code a caught error returns: -1
 * before the rows are counted, -2 once rows are being written.
 */
#include "orvomaster/readings/raw_series.h"

#include <exception>
#include <string>

#include "orvomaster/acquisition/raw_columns.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/readings/raw_walk.h"
#include "orvomaster/readings/row_time_text.h"
#include "orvomaster/readings/value_mode.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The most raw rows one call reads; the next call continues from the last stored reading.
constexpr int32_t kMaxRows = 150000;

// The interval rule of interface 3: the reading less two per second since the previous row,
// when it is larger than that; 0 for a row without time difference.
double IntervalRule(double reading, int32_t seconds) {
  // A row with the same time as the one before, or an earlier one, gives 0. For example, 700 at a
  // 0-second gap gives 0.
  if (seconds <= 0) return 0;
  // Worked example: reading 5000 after 600 s is above 1200, so it becomes 3800. Reading 1000 after
  // 600 s is not above 1200, so it stays 1000.
  return reading > 2.0 * seconds ? reading - 2.0 * seconds : reading;
}

}  // namespace

vb::Variant RB6_WerteAus_tbTolv(db::Connection& connection, const TolvTyp& record, int32_t input,
                                int32_t inputOffset, uint8_t dateiNr,
                                platform::ui::FlexGridModel& grid, const vb::Variant& startTm) {
  int32_t result = -1;
  db::Recordset rs;
  try {
    // An input past the record's range throws here. The catch then returns -1, because no row has
    // been counted yet.
    const TolvEing& eing = record.Eing[CheckedIndex(input, kMaxEingNr)];
    if (eing.lznr == 0) return vb::Variant(int32_t{-1});
    // A start Tm of 0 continues from the input's last stored reading time.
    int32_t start = vb::CLng(startTm) != 0 ? vb::CLng(startTm) : eing.PeakLastReadTm;
    double reading = eing.PeakLastReadZStand;
    const bool detail = LogSchalter[0] != 0;
    if (detail) {
      LogSchreiben("Eing = " + std::to_string(input) + "  " + vb::CStr(TmToDate(start)) +
                   "  AktTolv.eing(eing).PeakLastReadZStand = " + vb::CStr(vb::Variant(reading)));
    }
    // A summer start moves back to standard time, so 12:30 summer time reads from 11:30 and still
    // finds a 12:00 standard-time row.
    const int32_t standard = start - GetSommerzeitOffset(vb::Variant(start), 0);

    const std::string column = ValueColumnName(input - inputOffset);
    const std::string sql = RawSeriesQuery(record.iername, column, EngineTypeOf(connection));
    // The start and the memory file reach the engine as bound values, and at most kMaxRows rows
    // are read. When opening fails, -1 is returned and the grid is left as it was.
    if (!OpenCountedQuery(connection, rs, sql,
                          {vb::Variant(standard), vb::Variant(int32_t{dateiNr})}, kMaxRows)) {
      return vb::Variant(int32_t{-1});
    }
    // Both Eof and Bof mean the query found no row: -1, and the grid is left untouched.
    if (rs.Eof() && rs.Bof()) {
      rs.Close();
      return vb::Variant(int32_t{-1});
    }
    result = -2;
    const int32_t count = rs.RecordCount();
    // Rows exist, but no count was reported, so the function returns 0 without touching the grid.
    if (count < 1) {
      rs.Close();
      return vb::Variant(int32_t{0});
    }
    // Rows are sized before the grid is cleared, and one row more than the count is reserved, so
    // the last row stays empty.
    grid.SetRows(count + 1);
    if (grid.Cols() < 2) grid.SetCols(2);
    grid.Clear();

    // Mode 0 takes each value as the reading. Mode 1 adds each value to the running reading.
    int mode = WerteSindZaehlerstaende(record) ? 0 : 1;
    uint8_t tarif = eing.Tarif;
    if (ZahlAusText(ADO_GetTabellenFeld(adobasis, "Ta", "Ta_Nr", vb::Variant(tarif), "Anl")) == 1) {
      mode = 0;
    }
    if (detail) LogSchreiben(record.iername + " Anl = " + std::to_string(mode));

    int32_t r = 0;
    int32_t previous = 0;
    const db::Field valueField = rs.Fields(column);
    const db::Field tmField = rs.Fields("TM");
    const db::Field mezField = rs.Fields("MEZ");
    platform::ui::EventPacer events;
    for (; !rs.Eof(); rs.MoveNext()) {
      events.DoEvents();
      const vb::Variant raw = valueField.Value();
      const double value = ZahlAusText(raw);
      // In pulse mode, starting at 1000 with values 5 and 7, the readings are 1005 and then 1012.
      reading = mode == 1 ? reading + value : value;
      int32_t tm = vb::CLng(tmField.Value());
      const int32_t mez = vb::CLng(mezField.Value());
      // MEZ 0 and 2 rows are stored in standard time. The summer offset makes them show local
      // time, so 12:00 in July becomes 13:00.
      if (mez == 2 || mez == 0) tm += GetSommerzeitOffset(vb::Variant(tm), 7200);
      grid.SetTextMatrix(r, 0, GridTimeText(tm));
      // The row's time as its text reads back: the text shows tm, a negative tm as 0.
      const int32_t rowTm = tm < 0 ? 0 : tm;
      // The rule starts at the second row, and `previous` holds the time the last row's text
      // shows. This way the gap matches what the grid displays.
      if (eing.SchnittstellenNr == 3 && r >= 1) reading = IntervalRule(reading, rowTm - previous);
      grid.SetTextMatrix(r, 1, vb::CStr(vb::Variant(reading)));
      previous = rowTm;
      if (detail) {
        LogSchreiben(std::to_string(r) + "  " + vb::CStr(TmToDate(tm)) +
                     " Tm = " + grid.TextMatrix(r, 0) + " NeuerZStand = " + grid.TextMatrix(r, 1) +
                     "  " + vb::CStr(vb::Variant(eing.PeakLastReadZStand)) +
                     " Imp=" + vb::CStr(raw) + " Anl = " + std::to_string(mode));
      }
      ++r;
    }
    rs.Close();
    if (detail) {
      int32_t shown = standard;
      LogSchreiben("Fertig " + record.iername + " Lese daten für " + record.iername + eing.Zname +
                   " E=" + std::to_string(input) + "DatNr=" + std::to_string(dateiNr) + " ab " +
                   TmToText(shown) + " Anl = " + std::to_string(mode));
    }
    // Returns the number of grid rows written, which equals the number of rows read.
    return vb::Variant(r);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in RB6_WerteAus_tbTolv : " + LetzterFehler);
    // The recordset is closed only when it is open. An error from the close is swallowed so that
    // it cannot replace the result code being returned.
    if (rs.State() != 0) {
      try {
        rs.Close();
      } catch (const std::exception&) {
      }
    }
    return vb::Variant(result);
  }
}

}  // namespace orvo
