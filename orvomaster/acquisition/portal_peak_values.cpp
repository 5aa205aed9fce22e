/*
 * Builds one parameterized query over a digits-only table suffix and numbers each reading by its
 * quarter hour counted from t1. When more than one reading is found, the result is copied into
 * column-major rows.
 */
#include "orvomaster/acquisition/portal_peak_values.h"

#include <algorithm>
#include <string>

#include "orvomaster/database/engine_sql.h"
#include "orvomaster/database/recordsets.h"
#include "platform/db/command.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

platform::vb::Variant ADO_Lumio_GetPeakWerte(
    platform::db::Connection& connection, platform::db::Recordset& recordset,
    const platform::vb::Variant& suffix, const platform::vb::Variant& meter,
    const platform::vb::Variant& t1, const platform::vb::Variant& t2,
    std::vector<std::vector<platform::vb::Variant>>& rows, const platform::vb::Variant& index) {
  // The suffix becomes part of the table name, which cannot be a bound parameter, so only digits
  // are let through.
  const std::string table_suffix = platform::vb::CStr(suffix);
  if (table_suffix.empty() || !std::all_of(table_suffix.begin(), table_suffix.end(),
                                           [](char c) { return c >= '0' && c <= '9'; })) {
    platform::vb::Raise(5, "Ungültige Tabellenendung der Zählerstände: \"" + table_suffix + "\"");
  }
  // The quarter hour of a reading: Tm rounded to the nearest 900 s, 450 rounding up; the
  // divisions in the dialect of the portal's engine (MySQL, or the embedded one).
  const int16_t engine = EngineTypeOf(connection);
  const auto durch = [engine](const std::string& a, const std::string& b) {
    return "(" + IntegerDivisionSql(engine, a, b) + ")";
  };
  // For example, Tm 2250 gives 2 * 900 + (450 div 450) * 900 = 2700, and with t1 1800 its TmPeakNr
  // is (2700 − 1800) div 900 = 1. Tm 2249 gives 1800 and number 0.
  const std::string quarter =
      "(" + durch("Tm", "900") + " * 900 + " + durch("Tm Mod 900", "450") + " * 900)";
  const std::string rest =
      "ABS(Tm - (" + durch("Tm", "900") + " * 900) + " + durch("Tm Mod 900", "450") + " * 900)";
  platform::db::Command command;
  command.SetActiveConnection(connection);
  command.SetCommandText("SELECT tm, value, 0 AS Diff, " + durch(quarter + " - ?", "900") +
                         " AS TmPeakNr, " + rest + " AS TmRest FROM LUMIO_METER_READINGS_" +
                         table_suffix +
                         " WHERE meter_id = ? AND index_id = ? AND Tm + 450 >= ? AND "
                         "Tm - 449 <= ? ORDER BY Tm");
  // Parameters bind by position: the first ? is the t1 inside TmPeakNr, then come meter, index and
  // the window's t1 and t2.
  command.AppendParameter(t1);
  command.AppendParameter(meter);
  command.AppendParameter(index);
  command.AppendParameter(t1);
  command.AppendParameter(t2);
  recordset = command.Execute();
  if (recordset.RecordCount() > 1) {
    recordset.MoveFirst();
    if (!recordset.Eof() && !recordset.Bof()) rows = recordset.GetRows();
  }
  return platform::vb::Variant(recordset.RecordCount());
}

}  // namespace orvo
