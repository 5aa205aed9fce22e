/*
 * Rounds the values of unexamined Z2520 rows, then marks the rows whose values fell from the
 * previous row. The rounding runs first, one UPDATE per input column, so the comparison sees
 * values already cut to thousandths. Both passes use the same kUnexamined filter, bound to one
 * hour before kStationCheckStart.
 */
#include "orvomaster/readings/z2520_rounding.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/readings/station_checks.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

constexpr int32_t kFirstInput = 10;
constexpr int32_t kLastInput = 34;
// kInputs is 25, the count of E010 to E034; index 0 of RowValues holds E010.
constexpr int32_t kInputs = kLastInput - kFirstInput + 1;

// A fall larger than this counts. The values are rounded to thousandths just before, so a
// fall of exactly one thousandth must not count, whatever its binary remainder.
constexpr double kFallLimit = 0.001 + 1e-9;

using RowValues = std::array<std::optional<double>, kInputs>;

// The rows that are rounded and marked: not yet examined or to be examined again, of memory
// file 0, after the bound Tm.
constexpr char kUnexamined[] = " WHERE (Fehler IS NULL OR Fehler = -1) AND DateiNr = 0 AND Tm > ?";

RowValues ValuesOf(const db::Recordset& rs) {
  RowValues values;
  for (int32_t i = 0; i < kInputs; ++i) {
    Quietly([&] {
      const vb::Variant value = rs.Fields(RawValueColumn(kFirstInput + i)).Value();
      // A Null stays an empty optional, and a failing read of a column is swallowed by Quietly,
      // leaving it empty too.
      if (!value.IsNull()) values[i] = vb::CDbl(value);
    });
  }
  return values;
}

bool AnyFell(const RowValues& before, const RowValues& now) {
  for (int32_t i = 0; i < kInputs; ++i) {
    // Example: 5.003 before and 5.002 now differ by one thousandth plus binary noise, which the
    // extra 1e-9 in kFallLimit keeps from counting.
    if (before[i] && now[i] && *before[i] - *now[i] > kFallLimit) return true;
  }
  return false;
}

}  // namespace

int32_t Z2520_WerteRunden(db::Connection& connection) {
  const vb::Variant after(kStationCheckStart - 3600);
  std::string table;
  try {
    table = QuotedStationTable(connection, "Z2520");
    // Engine type 5 gets FLOOR, any other engine Int; e.g. 1.2345 gives 1.23505*1000 = 1235.05,
    // floored to 1235, so 1.235.
    const std::string floor = EngineTypeOf(connection) == 5 ? "FLOOR(" : "Int(";
    for (int32_t input = kFirstInput; input <= kLastInput; ++input) {
      const std::string column = RawValueColumn(input);
      ExecuteBound(connection,
                   "UPDATE " + table + " SET " + column + " = " + floor + "(" + column +
                       " + 0.00055) * 1000) / 1000" + kUnexamined,
                   {after});
      platform::ui::DoEvents();
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler in Z2520_WerteRunden : " + LetzterFehler);
    return -1;
  }

  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs, "SELECT * FROM " + table + kUnexamined + " ORDER BY Tm",
                      {after})) {
    // A failing query returns 0, not -1, since the rounding already succeeded.
    return 0;
  }
  int32_t marked = 0;
  Quietly([&] {
    if (rs.Eof()) return;
    RowValues before = ValuesOf(rs);
    for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
      const RowValues now = ValuesOf(rs);
      const bool fell = AnyFell(before, now);
      Quietly([&] {
        ExecuteBound(connection, "UPDATE " + table + " SET Fehler = ? WHERE Nr = ?",
                     {vb::Variant(fell ? 99 : 0), rs.Fields("Nr").Value()});
        // marked counts only rows whose mark was written; a failing update is swallowed by the
        // inner Quietly and the walk goes on.
        if (fell) ++marked;
      });
      before = now;
      platform::ui::DoEvents();
    }
  });
  CloseQuietly(rs);
  return marked;
}

}  // namespace orvo
