/*
 * Opens one input's raw rows and walks them, turning each raw value into a running reading and
 * interval and passing each row whose shifted time is positive to a writer that the caller
 * supplies. OpenRawWalk binds the time window and memory file and opens the rows through
 * OpenCountedQuery, whose client cursor gives WalkRawRows a record count for its progress caption.
 * Between rows the walk lets events run and polls the status label and AbbruchAlle, so a cancel
 * ends it after the current row.
 */
#include "orvomaster/readings/raw_walk.h"

#include "orvomaster/acquisition/raw_columns.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/readings/row_time_text.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

void ApplyRawValue(const vb::Variant& value, const ValueRules& rules, RunningReading& running) {
  if (!rules.absolute) {
    const double pulses = vb::CDbl(value);
    // Pulses add up: from a reading of 0, four rows of 1 pulse end at a reading of 4, each with an
    // interval of 1.
    running.interval = pulses;
    running.reading += pulses;
    return;
  }
  const double reading = ZahlAusText(value);
  // An absolute value gives the difference from the previous reading as the interval: 100 then 104
  // gives 4.
  running.interval = rules.temperature ? reading : reading - running.reading;
  // The interval is still set here, but the running reading keeps its last positive value, so the
  // next difference is taken from that value.
  if (rules.keep_on_not_positive && reading <= 0) return;
  running.reading = reading;
}

bool WalkStopRequested(const StatusLabel& label) {
  const std::string caption = label.Caption();
  return caption == "Abbrechen" || caption == "AbbrechenAlle" || AbbruchAlle == "AbbrechenAlle";
}

bool OpenCountedQuery(db::Connection& connection, db::Recordset& recordset, const std::string& sql,
                      const std::vector<vb::Variant>& values, int32_t row_limit) {
  const int location = connection.CursorLocation();
  // The cursor location is set only around the open, and the caller's setting is put back
  // afterwards.
  connection.SetCursorLocation(db::adUseClient);
  const bool open = OpenBoundQuery(connection, recordset, sql, values, row_limit);
  connection.SetCursorLocation(location);
  return open;
}

bool OpenRawWalk(db::Connection& source, const RawWalkRows& rows, db::Recordset& recordset) {
  const bool until = rows.until_tm > 0;
  // Values are bound in this order: after_tm, datei_nr, then until_tm only when it is above 0.
  std::vector<vb::Variant> values{vb::Variant(rows.after_tm), vb::Variant(rows.datei_nr)};
  if (until) values.emplace_back(rows.until_tm);
  const std::string sql = RawWalkQuery(rows.table, rows.columns, until, EngineTypeOf(source));
  return OpenCountedQuery(source, recordset, sql, values);
}

int32_t WalkRawRows(db::Recordset& recordset, const std::string& column, const ValueRules& rules,
                    RunningReading& running, StatusLabel& label, const std::string& progress,
                    const std::function<bool(int32_t, const std::string&, bool&)>& write) {
  const std::string total = std::to_string(recordset.RecordCount());
  int32_t count = 0;
  const db::Field value_field = recordset.Fields(column);
  const db::Field tm_field = recordset.Fields("TM");
  std::string caption;  // one buffer for the progress text of every row
  platform::ui::EventPacer events;
  for (; !recordset.Eof(); recordset.MoveNext()) {
    events.DoEvents();
    // Only "Abbrechen" is checked here, before the row is applied; "AbbrechenAlle" and AbbruchAlle
    // end the walk after the row, through WalkStopRequested.
    if (label.Caption() == "Abbrechen") break;
    caption.assign(progress).append(". Satz ").append(std::to_string(count));
    label.SetCaption(caption.append(" von ").append(total));
    events.DoEvents();
    const vb::Variant value = value_field.Value();
    if (!value.IsNull()) ApplyRawValue(value, rules, running);
    // Rows are written one hour earlier: Tm 1770000900 gives tm 1769997300. Rows at 0 or below
    // still change the running values but are neither written nor counted.
    int32_t tm = vb::CLng(tm_field.Value()) - 3600;
    if (tm > 0) {
      const std::string dt = ReadingTimeText(tm);
      bool counted = true;
      if (!write(tm, dt, counted)) return -4;
      if (counted) ++count;
    }
    if (WalkStopRequested(label)) break;
  }
  return count;
}

}  // namespace orvo
