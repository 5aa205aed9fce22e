/*
 * Queries over raw tables and meter readings: the values of one input over a Tm range, the first
 * and last Tm of a meter or of a memory file, pulse sums written into a grid, and how complete a
 * memory file's quarter hours are. Each raw-table name passes Table, which refuses names that are
 * not raw-table names before quoting them for the engine. Errors end either in LetzterFehler with
 * a negative result or, in the two first/last readers, in outputs left at 0 through SkipOnFault.
 */
#include "orvomaster/acquisition/raw_queries.h"

#include <exception>

#include "orvomaster/database/engine_sql.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::db::Recordset;
using platform::vb::Variant;

// The raw table's name quoted for the connection's engine; error 5 for a name that may not
// reach SQL.
std::string Table(const platform::db::Connection& connection, const std::string& table) {
  // Raise throws, so a refused name stops the query before any SQL is sent; each caller catches it
  // with its own error path.
  if (!IsRawTableName(table)) {
    platform::vb::Raise(5, "Ungültiger Name der Rohdatentabelle: \"" + table + "\"");
  }
  return QuotedRawTableName(table, EngineTypeOf(connection));
}

void CloseQuietly(Recordset& recordset) {
  // A failing Close is swallowed here, so cleanup run inside a catch block cannot raise a second
  // error.
  SkipOnFault([&] {
    if (recordset.State() != 0) recordset.Close();
  });
}

}  // namespace

// Reads input `input` of memory file `datei` for from <= TM <= to, both ends included. Row 0 of
// values gets the Tm and row 1 the value over `divisor`; rows 2 and 3 stay 0. Example: stored 130
// with divisor 10 gives 13. Returns the row count, or -1 for no rows or any error.
Variant ADO_RohdatenEingangWerteLaden(const std::string& table, int32_t from, int32_t to,
                                      int32_t datei, int32_t input,
                                      std::vector<std::vector<double>>& values,
                                      const Variant& divisor) {
  Recordset recordset;
  try {
    const std::string t = Table(rohdaten, table);
    std::string sql = "SELECT TM, " + RawValueColumn(input) + " AS wert FROM " + t +
                      " WHERE DATEINR = " + std::to_string(datei) +
                      " AND TM >= " + std::to_string(from) + " AND TM <= " + std::to_string(to) +
                      " ORDER BY TM";
    if (!ADO_GetRecordset(rohdaten, recordset, sql, 3)) platform::vb::Raise(3704);
    if (recordset.Eof()) {
      recordset.Close();
      return Variant(-1);
    }
    // The arrays are sized from RecordCount plus one spare slot, and the loop also stops at that
    // count, so a cursor yielding more rows cannot write past them.
    const int32_t rows = recordset.RecordCount();
    const double by = platform::vb::CDbl(divisor);
    // A zero divisor raises only after the query has found rows, and it ends in -1 through the
    // catch, like an empty range.
    if (by == 0) platform::vb::Raise(11);
    std::vector<std::vector<double>> read(4, std::vector<double>(static_cast<size_t>(rows) + 1));
    for (size_t i = 0; !recordset.Eof() && i < static_cast<size_t>(rows); ++i) {
      read[0][i] = platform::vb::CDbl(recordset.Fields("TM").Value());
      read[1][i] = platform::vb::CDbl(recordset.Fields("wert").Value()) / by;
      recordset.MoveNext();
    }
    recordset.Close();
    // values is replaced only after every row has been read, so a failure midway leaves the
    // caller's data unchanged.
    values = std::move(read);
    return Variant(rows);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler -1 err=" + LetzterFehler);
    CloseQuietly(recordset);
    return Variant(-1);
  }
}

// Earliest and latest Tm of the meter's readings. Both start at 0, and each is read in its own
// SkipOnFault, so a value that cannot be converted keeps its 0 without losing the other value.
void ADO_GetMinMaxTmZaehlerstaende(platform::db::Connection& connection, const ZaehlerTyp& meter,
                                   int32_t& first_tm, int32_t& last_tm) {
  first_tm = 0;
  last_tm = 0;
  Recordset recordset;
  std::string sql =
      "SELECT max(tm) AS TmMax, min(tm) AS TmMin FROM zaehlerstaende "
      "WHERE Meter_id = " +
      std::to_string(meter.lznr);
  if (!SkipOnFault([&] {
        if (!ADO_GetRecordset(connection, recordset, sql, 0)) platform::vb::Raise(3704);
      })) {
    return;
  }
  if (!recordset.Eof()) {
    SkipOnFault([&] { first_tm = platform::vb::CLng(recordset.Fields("TmMin").Value()); });
    SkipOnFault([&] { last_tm = platform::vb::CLng(recordset.Fields("TmMax").Value()); });
  }
  CloseQuietly(recordset);
}

// Does the same for one memory file of a raw table. HAVING leaves no group for a file without
// rows, so both values stay 0. A refused table name raised inside SkipOnFault also leaves them 0.
void ADO_GetRohdatenVonBis(platform::db::Connection& connection, const std::string& table,
                           int32_t& first_tm, int32_t& last_tm, int32_t datei) {
  first_tm = 0;
  last_tm = 0;
  Recordset recordset;
  if (!SkipOnFault([&] {
        std::string sql = "SELECT DATEINR, Min(TM) AS rbVon, Max(TM) AS rbBis FROM " +
                          Table(connection, table) +
                          " GROUP BY DATEINR HAVING DATEINR = " + std::to_string(datei);
        if (!ADO_GetRecordset(connection, recordset, sql, 0)) platform::vb::Raise(3704);
      })) {
    return;
  }
  if (!recordset.Eof()) {
    SkipOnFault([&] { first_tm = platform::vb::CLng(recordset.Fields("rbVon").Value()); });
    SkipOnFault([&] { last_tm = platform::vb::CLng(recordset.Fields("rbBis").Value()); });
  }
  CloseQuietly(recordset);
}

// Sums inputs first to last over memory file 0 for from <= TM <= to and writes each sum in grid
// row equal to the input number. Column 0 means the grid's last column, and a column past the end
// widens the grid. Returns 0, or -2 on any failure.
int32_t ADO_SummeImpulseRohdaten(platform::ui::FlexGrid& grid, const std::string& table,
                                 int32_t first, int32_t last, int32_t from, int32_t to,
                                 int32_t& column) {
  if (column == 0) column = grid.Cols() - 1;
  if (column > grid.Cols() - 1) grid.SetCols(column + 1);
  Recordset recordset;
  try {
    // Sum k is named "S" and the input's three digits, so the input comes back from its name.
    std::string sql =
        "SELECT sum(" + RawValueColumn(first) + ") AS S" + RawValueColumn(first).substr(1);
    for (int32_t k = first + 1; k <= last; ++k) {
      sql += ", sum(" + RawValueColumn(k) + ") AS S" + RawValueColumn(k).substr(1);
    }
    sql += " FROM " + Table(rohdaten, table) +
           " WHERE DATEINR = 0 AND TM >= " + std::to_string(from) +
           " AND TM <= " + std::to_string(to);
    if (!ADO_GetRecordset(rohdaten, recordset, sql, 1)) return -2;
    // The header is written only once the query has opened.
    grid.SetTextMatrix(0, column, "Impulse im Brask");
    if (!recordset.Eof()) {
      for (int i = 0; i < recordset.FieldCount(); ++i) {
        const Variant value = recordset.Fields(i).Value();
        // A Null sum, from an input without values in the range, leaves that grid cell as it was.
        if (value.IsNull()) continue;
        const int32_t input =
            platform::vb::CLng(platform::vb::Val(platform::vb::Mid(recordset.Fields(i).Name(), 2)));
        grid.SetTextMatrix(input, column, platform::vb::CStr(value));
      }
    }
    recordset.Close();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(recordset);
    return -2;
  }
}

// MaxTm minus MinTm, integer-divided by 900, gives AnzPeak; COUNT(TM) gives the rows; their
// difference goes to `missing`. Example: rows at 0, 900 and 2700 give span 3, count 3 and
// CountDiff 0. Null aggregates leave the caller's outputs untouched.
Variant ADO_GetPeakVollstaendigkeit(platform::db::Connection& connection, const std::string& table,
                                    int32_t& last_tm, int32_t& first_tm, int32_t& missing,
                                    int32_t datei) {
  Recordset recordset;
  try {
    const int16_t engine = EngineTypeOf(connection);
    // The span expression is built once for the engine and used twice: as AnzPeak and inside
    // CountDiff.
    const std::string span = IntegerDivisionSql(engine, "MAX(TM) - MIN(TM)", "900");
    std::string sql = "SELECT MAX(TM) AS MaxTm, MIN(TM) AS MinTm, " + span +
                      " AS AnzPeak, COUNT(TM) AS CountPeak, " + span +
                      " - COUNT(TM) AS CountDiff FROM " + Table(connection, table) +
                      " WHERE DATEINR = " + std::to_string(datei);
    if (!ADO_GetRecordset(connection, recordset, sql, 1, -1, 0, true)) {
      // A query that cannot be opened sets both Tms to -1 and returns -1, which keeps it apart
      // from the -99 of an error.
      last_tm = -1;
      first_tm = -1;
      return Variant(-1);
    }
    if (!recordset.Eof()) {
      const Variant min_tm = recordset.Fields("MinTm").Value();
      const Variant max_tm = recordset.Fields("MaxTm").Value();
      const Variant diff = recordset.Fields("CountDiff").Value();
      if (!min_tm.IsNull()) first_tm = platform::vb::CLng(min_tm);
      if (!max_tm.IsNull()) last_tm = platform::vb::CLng(max_tm);
      if (!diff.IsNull()) missing = platform::vb::CLng(diff);
    }
    recordset.Close();
    // The result is last_tm as it now stands, so for a file without rows it is whatever the caller
    // passed in.
    return Variant(last_tm);
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(recordset);
    return Variant(-99);
  }
}

}  // namespace orvo
