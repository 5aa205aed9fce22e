/*
 * Two repairs on a raw table's value columns over a range of Nr. One sets a block of inputs to a
 * single value with one parameterised UPDATE and logs the same statement with the numbers filled
 * in. The other reads the rows, converts whole non-zero values with Float32AusLong and writes back
 * only the rows it changed. Errors are caught, kept in LetzterFehler and logged.
 */
#include "orvomaster/readings/raw_repairs.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "orvomaster/acquisition/raw_columns.h"
#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/register_values.h"
#include "orvomaster/readings/raw_column_check.h"
#include "platform/db/ado_enums.h"
#include "platform/db/command.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Puts each clause of the logged statement on its own line.
constexpr char kCrLf[] = "\r\n";

// The statement that sets the columns, with the texts put in for the value and the two
// bounds: "?" for the statement that runs, the numbers for the log.
std::string SetColumnsStatement(const std::string& table, int32_t von_eing, int32_t bis_eing,
                                const std::string& wert, const std::string& von_nr,
                                const std::string& bis_nr) {
  // The same builder makes the logged text and the run text, so they always match. With "?" the
  // parameters must follow in the order: one per column, then von_nr, then bis_nr.
  std::string sql = " UPDATE " + table + kCrLf;
  sql += " SET " + RawValueColumn(von_eing) + " = " + wert + kCrLf;
  for (int32_t eing = von_eing + 1; eing <= bis_eing; ++eing) {
    sql += " , " + RawValueColumn(eing) + " = " + wert + kCrLf;
  }
  return sql + kCrLf + " WHERE nr >= " + von_nr + " AND NR <=" + bis_nr;
}

// An input number that a byte counts: 0 to 254, else overflow.
void CheckInputByte(int32_t eing) {
  // The raise is caught by the caller's handler and logged.
  if (eing < 0 || eing > 254) vb::Raise(vb::kErrOverflow);
}

// True when the stored value is a register pair still to convert: a whole number, not 0.
bool IsUnconvertedRegister(double x) { return x != 0 && x - std::nearbyint(x) == 0; }

}  // namespace

void RohdatenWerteAufNullSetzen(db::Connection& connection, const std::string& table,
                                int32_t von_nr, int32_t bis_nr, int32_t von_eing, int32_t bis_eing,
                                double wert) {
  try {
    // A closed connection gets one try through ADO_ConnectRohdaten; only when that also fails does
    // the call log and return.
    if (connection.State() != db::adStateOpen && !ADO_ConnectRohdaten("")) {
      LogSchreiben("Fehler RohdatenWerteAufNullSetzen! Datenbank konnte nicht geöffnet werden");
      return;
    }
    CheckInputByte(von_eing);
    CheckInputByte(bis_eing);
    const std::string quoted = CheckedRawTable(table, EngineTypeOf(connection));
    LogSchreiben("RohdatenWerteAufNullSetzen " + std::string(kCrLf) +
                 SetColumnsStatement(quoted, von_eing, bis_eing, vb::CStr(vb::Variant(wert)),
                                     std::to_string(von_nr), std::to_string(bis_nr)));
    db::Command command;
    command.SetActiveConnection(connection);
    command.SetCommandText(SetColumnsStatement(quoted, von_eing, bis_eing, "?", "?", "?"));
    // With bis_eing below von_eing the statement still sets von_eing's column, and max() adds
    // exactly one value parameter for it; e.g. 5 to 3 gives one SET and one value.
    for (int32_t eing = von_eing; eing <= std::max(von_eing, bis_eing); ++eing) {
      command.AppendParameter(vb::Variant(wert));
    }
    // The two bounds go last, matching the placeholders of the WHERE clause.
    command.AppendParameter(vb::Variant(von_nr));
    command.AppendParameter(vb::Variant(bis_nr));
    command.Execute();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("FEHLER RohdatenWerteAufNullSetzen " + LetzterFehler);
  }
}

int32_t Plexa_Float32AusLong_Berechnen(db::Connection& connection, const std::string& table,
                                       int32_t von_nr, int32_t bis_nr, int32_t von_eing,
                                       int32_t bis_eing) {
  try {
    std::string quoted;
    // A bad table name returns -1 without a log line; later errors return -99.
    try {
      quoted = CheckedRawTable(table, EngineTypeOf(connection));
    } catch (const std::exception& error) {
      LetzterFehler = error.what();
      return -1;
    }
    std::string columns;
    std::string assignments;
    // A column the table lacks is an error of the run, as a value it cannot convert is.
    for (int32_t eing = von_eing; eing <= bis_eing; ++eing) {
      const std::string column = CheckedRawColumn(connection, quoted, RawValueColumn(eing));
      if (column.empty()) vb::Raise(5, LetzterFehler);
      columns += ", " + column;
      assignments += std::string(assignments.empty() ? " SET " : ", ") + column + " = ?";
    }
    // Without a highest Nr above the lowest the rows run to the end of the table.
    const bool bis = bis_nr > von_nr;
    const std::string sql = " SELECT Nr" + columns + " from " + quoted + " where Nr >= ?" +
                            (bis ? "  AND Nr <= ?" : "") + " order by nr";
    const std::vector<vb::Variant> bounds =
        bis ? std::vector<vb::Variant>{vb::Variant(von_nr), vb::Variant(bis_nr)}
            : std::vector<vb::Variant>{vb::Variant(von_nr)};
    std::vector<std::vector<vb::Variant>> rows;
    // Rows come back column by column: rows[0] is Nr, rows[k] holds input von_eing + k - 1, and
    // row_count is taken from the Nr column.
    if (!ReadBoundRows(connection, sql, bounds, rows)) return -1;
    RowUpdate update(connection, " UPDATE " + quoted + assignments + " WHERE Nr = ?");
    const size_t row_count = rows.empty() ? 0 : rows[0].size();
    int32_t count = 0;
    for (size_t r = 0; r < row_count; ++r) {
      // Lets the UI handle its events between rows.
      platform::ui::DoEvents();
      bool converted = false;
      std::vector<vb::Variant> values;
      for (size_t k = 1; k < rows.size(); ++k) {
        vb::Variant value = rows[k][r];
        const double x = vb::CDbl(value);
        // Only a whole non-zero value is converted, e.g. 7 but not 7.25 or 0. Values left alone
        // are written back unchanged.
        if (IsUnconvertedRegister(x)) {
          value = vb::Variant(static_cast<double>(Float32AusLong(vb::CLng(vb::Variant(x)), false)));
          converted = true;
        }
        values.push_back(value);
      }
      // A row with nothing converted is neither updated nor counted, so the result counts the
      // updated rows.
      if (!converted) continue;
      // Nr goes last, after the values in column order, to match the UPDATE's "WHERE Nr = ?".
      values.push_back(rows[0][r]);
      update.Run(values);
      ++count;
    }
    LogSchreiben("Plexa_Float32AusLong_Berechnen Anz = " + std::to_string(count) + "  Tabelle " +
                 table + " VonNr " + std::to_string(von_nr) + " BisNr " + std::to_string(bis_nr) +
                 " VonEing " + std::to_string(von_eing) + " BisEing " + std::to_string(bis_eing));
    return count;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in Plexa_Float32AusLong_Berechnen : " + LetzterFehler);
    LogSchreibenAdmin("FEHLER Plexa_Float32AusLong_Berechnen " + LetzterFehler);
    return -99;
  }
}

}  // namespace orvo
