/*
 * Turns Sinus SL register pairs in a raw table into readings. SinusSLRegister swaps a register's
 * 16-bit halves, and SinusSLWert adds whole part and thousandths. Modbus_Sinus_SL_Berechnen
 * validates the table and column names, reads the matching rows with bound parameters, and updates
 * each row's target column by its Nr.
 */
#include "orvomaster/readings/derived_values.h"

#include <exception>
#include <vector>

#include "orvomaster/acquisition/raw_columns.h"
#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/register_values.h"
#include "orvomaster/readings/raw_column_check.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The first Tm whose rows carry the Sinus SL registers in this layout.
constexpr int32_t kSinusSLStart = 1720104300;

}  // namespace

int32_t SinusSLRegister(const vb::Variant& value) {
  // Val of the text form lets numeric text count by its number. For example, 65536 gives 00010000,
  // which swaps to 00000001, i.e. 1.
  const std::string hex = HexMitNullen(vb::Variant(vb::Val(vb::CStr(value))), 8);
  // &H reads the eight digits as a signed 32-bit value, so a stored 0000FFFF swaps to FFFF0000 and
  // gives -65536.
  return vb::CLng(vb::Variant("&H" + hex.substr(4) + hex.substr(0, 4)));
}

double SinusSLWert(const vb::Variant& whole, const vb::Variant& thousandths) {
  return SinusSLRegister(thousandths) / 1000.0 + SinusSLRegister(whole);
}

int32_t Modbus_Sinus_SL_Berechnen(db::Connection& connection, const std::string& table,
                                  const std::string& ganz, const std::string& tausendstel,
                                  const std::string& ziel) {
  if (connection.State() != db::adStateOpen) return -1;
  try {
    const int16_t engine = EngineTypeOf(connection);
    std::string quoted;
    try {
      quoted = CheckedRawTable(table, engine);
    } catch (const std::exception& error) {
      LetzterFehler = error.what();
      return -2;
    }
    const std::string w = CheckedRawColumn(connection, quoted, ganz);
    // Each column is checked only when the previous one passed, so the first unknown name stops
    // the chain and an empty z means -2.
    const std::string t = w.empty() ? "" : CheckedRawColumn(connection, quoted, tausendstel);
    const std::string z = t.empty() ? "" : CheckedRawColumn(connection, quoted, ziel);
    if (z.empty()) return -2;
    std::vector<std::vector<vb::Variant>> rows;
    if (!ReadBoundRows(connection,
                       " SELECT Nr, DateiNr, SatzNr, " + w + ", " + t + "," + z + " from " +
                           quoted + " WHERE Tm > ?  AND DateiNr = ? AND " + z + " = ?",
                       {vb::Variant(kSinusSLStart), vb::Variant(0), vb::Variant(0)}, rows)) {
      return -2;
    }
    RowUpdate update(connection, " UPDATE " + quoted + " SET " + z + " = ? WHERE Nr = ?");
    int32_t count = 0;
    // GetRows is field-major: rows[f][r] is field f of row r. The row count is therefore the
    // length of field 0, and fields 3 and 4 are the whole-part and thousandths columns.
    const size_t row_count = rows.empty() ? 0 : rows[0].size();
    for (size_t r = 0; r < row_count; ++r) {
      // Rows are written one by one. An exception leaves the earlier ones updated and the rest at
      // 0 for a later run to pick up.
      update.Run({vb::Variant(SinusSLWert(rows[3][r], rows[4][r])), rows[0][r]});
      ++count;
      platform::ui::DoEvents();
    }
    return count;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    platform::ui::Beep();
    LogSchreiben("Fehler in Modbus_Sinus_SL_Berechnen : " + LetzterFehler);
    return -99;
  }
}

}  // namespace orvo
