/*
 * Works on a customer's portal readings table, whose name PortalReadingsTable derives from the
 * suffix; an empty name ends each call as an invalid customer. Lumio_Formelzaehler_TeileTmMinMax
 * finds the tm span covered by all parts of a formula meter. Lumio_meter_WertBeiTm reads one
 * stored value. Lumio_Meter_Formelzaehler_Speichern writes a computed slot table as new readings
 * in a single INSERT. Each call catches its own errors and leaves their text in LetzterFehler.
 */
#include "orvomaster/portal/formula_meter_readings.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// A number as SQL text with a decimal point and every digit it needs to read back the same.
std::string SqlNumber(double value) {
  // to_chars without a format gives the shortest text that reads back as the same double, always
  // with "." whatever the locale.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

int32_t WholeNumber(const vb::Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return 0;
  // Rounded to a whole number; null or empty gives 0.
  return static_cast<int32_t>(vb::Round(vb::CDbl(value)));
}

}  // namespace

int32_t Lumio_Formelzaehler_TeileTmMinMax(db::Connection& portal, const std::string& suffix,
                                          int32_t formula_id, int32_t& first, int32_t& last,
                                          int32_t index_id, std::string& list) {
  first = 0;
  last = 0;
  try {
    const std::string table = PortalReadingsTable(portal, suffix);
    if (table.empty()) throw vb::VbError(5, "Ungültige Kundennummer: " + suffix);
    // The table name comes from PortalReadingsTable and the ids are numbers, so the concatenated
    // statement holds no free text.
    std::string sql =
        " SELECT lumio_arithmetic_meter_parts.meter_id, Min(" + table + ".Tm) AS TmMin, Max(" +
        table + ".Tm) AS TmMax" + " from lumio_arithmetic_meter_parts INNER JOIN " + table +
        " ON " + table + ".meter_id = lumio_arithmetic_meter_parts.meter_id" +
        " WHERE lumio_arithmetic_meter_parts.a_meter_id = " + std::to_string(formula_id) + " AND " +
        table + ".index_id = " + std::to_string(index_id) +
        " GROUP BY lumio_arithmetic_meter_parts.meter_id";
    std::vector<std::vector<vb::Variant>> rows;
    // rows is indexed by column first, then by row: rows[1][r] is row r's TmMin.
    const int32_t count = ADO_GetRowsInArray(portal, sql, rows);
    // A negative count from ADO_GetRowsInArray is passed on with first and last still 0 and list
    // untouched.
    if (count < 0) return count;
    list.clear();
    for (int32_t r = 0; r < count; ++r) {
      const int32_t tm_min = WholeNumber(rows[1][r]);
      const int32_t tm_max = WholeNumber(rows[2][r]);
      list += vb::CStr(rows[0][r]) + ";" + std::to_string(tm_min) + ";" + std::to_string(tm_max) +
              ";\r\n";
      // first keeps the largest TmMin and last the smallest TmMax, with the r == 0 test seeding
      // both from the first part. Parts spanning 100 to 500 and 200 to 400 give first 200 and last
      // 400.
      if (r == 0 || tm_min > first) first = tm_min;
      if (r == 0 || tm_max < last) last = tm_max;
    }
    return count;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

bool Lumio_meter_WertBeiTm(db::Connection& portal, const std::string& suffix, int32_t meter_id,
                           int32_t index_id, int32_t tm, double& value) {
  try {
    const std::string table = PortalReadingsTable(portal, suffix);
    // Returns false without touching value when the suffix names no table, the query fails, no row
    // matches or the stored value is null.
    if (table.empty()) return false;
    db::Recordset rs;
    if (!OpenBoundQuery(
            portal, rs,
            "SELECT value FROM " + table + " WHERE meter_id = ? AND index_id = ? AND tm = ?",
            {vb::Variant(meter_id), vb::Variant(index_id), vb::Variant(tm)}))
      return false;
    if (rs.Eof()) return false;
    const vb::Variant v = rs.Fields(0).Value();
    if (v.IsNull() || v.IsEmpty()) return false;
    value = vb::CDbl(v);
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
}

int32_t Lumio_Meter_Formelzaehler_Speichern(db::Connection& portal, const std::string& suffix,
                                            int32_t meter_id, int32_t last_tm, double start_value,
                                            const FormelTabelle& table, uint8_t index_id,
                                            uint8_t mode) {
  try {
    const std::string readings = PortalReadingsTable(portal, suffix);
    if (readings.empty()) {
      LetzterFehler = "Ungültige Kundennummer: " + suffix;
      return -1;
    }
    // Row 0 and the last row are never saved, so s runs from 1 to last_row − 1. With five rows (0
    // to 4), rows 1 to 3 are candidates and 3 is returned.
    const int32_t last_row = static_cast<int32_t>(table.size()) - 1;
    const std::string prefix =
        "('" + std::to_string(meter_id) + "','" + std::to_string(index_id) + "'";
    std::string rows;
    int32_t count = 0;
    double running = start_value;
    for (int32_t s = 1; s < last_row; ++s) {
      if (table[s].size() < 2) continue;
      const double tm = vb::Round(table[s][0]);
      // Written as a negation so that a NaN tm, which fails every comparison, is also skipped.
      if (!(tm > last_tm)) continue;
      ++count;
      // Mode 1 adds each value to the running total: a start of 10 and values 2 and 3 give 12 and
      // 15. Any other mode stores 2 and 3 as they are.
      running = mode == 1 ? running + table[s][1] : table[s][1];
      if (count > 1) rows += " , ";
      // Each row reads ('meter','index' ,'tm' ,'value') followed by CR; rows after the first are
      // joined with " , ".
      rows += prefix + " ,'" + std::to_string(static_cast<int64_t>(tm)) + "' ,'" +
              SqlNumber(running) + "')\r";
    }
    // When no row is newer than last_tm, no statement is sent.
    if (count == 0) return -1;
    portal.Execute("INSERT INTO " + readings + " (meter_id,index_id,tm,value) values \r" + rows);
    return last_row - 1;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in Lumio_Meter_Formelzaehler_Speichern : " + LetzterFehler);
    return -99;
  }
}

}  // namespace orvo
