/*
 * Finds where one station value column falls from a row to the next older one and logs each
 * comparison to the daily log. The input number and the table name are validated before any SQL is
 * built. Only then is Z2520 reset and the newest rows read into memory. The comparison runs in
 * memory, so the result is a count and a log, and the raw table stays unchanged.
 */
#include "orvomaster/readings/z2520_fault_list.h"

#include <exception>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/station_checks.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

constexpr int32_t kLargestInput = 159;
constexpr int32_t kNewestRows = 3000;

// One row of the check, newest first.
struct CheckedRow {
  // Nr, Tm and SatzNr are kept as text only for the log line; a Null field becomes an empty
  // string.
  std::string nr, tm, satz_nr;
  double value = 0;
  bool fell = false;
  double old_value = 0;
  double new_value = 0;
};

std::string Text(const vb::Variant& value) {
  return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value);
}

// With no required digit before the point, zero prints as only the separator and three zeros
// (",000" in the tests).
std::string Amount(double value) { return vb::Format(value, "#,###.000"); }

}  // namespace

bool StationInputNumber(const std::string& text, int32_t& input) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(' ');
  const std::string digits = text.substr(first, last - first + 1);
  // Only up to three plain digits pass, so std::stoi below never meets a sign or overflows; "007"
  // gives 7, while "99999999999" is refused by its length.
  if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const int32_t number = std::stoi(digits);
  if (number < 1 || number > kLargestInput) return false;
  input = number;
  return true;
}

int32_t Z2520_FehlerlisteLaden(db::Connection& connection, const std::string& table,
                               const std::string& input_text) {
  int32_t input = 0;
  if (!StationInputNumber(input_text, input)) {
    LetzterFehler = "Ungültige Eingangsnummer: \"" + input_text + "\" (1 bis 159)";
    return -1;
  }
  if (!IsRawTableName(table)) {
    LetzterFehler = "Ungültiger Tabellenname: " + table;
    return -1;
  }
  try {
    // The reset runs before the table is read, so Z2520's marks are -1 even when the check then
    // finds no rows or fails.
    connection.Execute("UPDATE " + QuotedStationTable(connection, "Z2520") + " SET Fehler = -1");
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in Z2520_FehlerlisteLaden : " + LetzterFehler);
    return -1;
  }

  const std::string column = RawValueColumn(input);
  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs,
                      "SELECT Nr, Tm, SatzNr, " + column + " FROM " +
                          QuotedStationTable(connection, table) + " ORDER BY Tm DESC",
                      {}, kNewestRows)) {
    return -1;
  }
  std::vector<CheckedRow> rows;
  const bool read = Quietly([&] {
    for (; !rs.Eof(); rs.MoveNext()) {
      CheckedRow row;
      row.nr = Text(rs.Fields(0).Value());
      row.tm = Text(rs.Fields(1).Value());
      row.satz_nr = Text(rs.Fields(2).Value());
      const vb::Variant value = rs.Fields(3).Value();
      // A Null value counts as 0, which the walk below replaces by the newer value.
      row.value = value.IsNull() ? 0 : vb::CDbl(value);
      rows.push_back(row);
    }
  });
  CloseQuietly(rs);
  if (!read) return -1;
  if (rows.empty()) {
    LetzterFehler = "Keine daten zum Prüfen";
    return -3;
  }

  int32_t fell = 0;
  // The oldest row is only ever the older side of a pair, so it gets no log line and is never
  // marked.
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    CheckedRow& row = rows[i];
    CheckedRow& older = rows[i + 1];
    if (older.value <= 0) older.value = row.value;
    if (row.value < older.value) {
      row.fell = true;
      row.old_value = row.value;
      row.new_value = older.value;
      // Lowering the older row after a fall means the next comparison uses the lower value, e.g.
      // newest first 11, 12, 10: 11 falls against 12, then 11 is compared with 10, giving a count
      // of 1.
      older.value = row.value;
      ++fell;
    }
    LogSchreiben("Zeile = " + std::to_string(i) + " Nr = " + row.nr + " Tm = " + row.tm +
                 " SatzNr = " + row.satz_nr + " Value = " + Amount(row.value) +
                 " Fehler = " + (row.fell ? "1" : "0") + " Old Value = " + Amount(row.old_value) +
                 "New Value = " + Amount(row.new_value));
    platform::ui::DoEvents();
  }
  return fell;
}

}  // namespace orvo
