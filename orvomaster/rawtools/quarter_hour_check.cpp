#include "orvomaster/rawtools/quarter_hour_check.h"

#include <algorithm>
#include <exception>
#include <map>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace vb = platform::vb;

constexpr int32_t kTag = 86400;

// The day number of a row as the engine writes it, over the column `tm`.
std::string TagAusdruck(int16_t engine) {
  if (engine == 5) return "(((tm DIV 900)+((tm MOD 900) DIV 450))*900 DIV 86400)";
  return "((([tm]\\900)+([tm] Mod 900)\\450)*900\\86400)";
}

}  // namespace

int32_t TagNummerVonTm(int32_t tm) {
  const int64_t slot = tm / 900 + (tm % 900) / 450;
  return static_cast<int32_t>(slot * 900 / kTag);
}

void PruefBereich(const std::string& jahr, int32_t heute, int32_t& tmVon, int32_t& tmBis) {
  const int32_t j = static_cast<int32_t>(vb::Val(jahr));
  tmVon = DateToTm(vb::Variant(std::string("1.1.") + std::to_string(j)));
  if (tmBis == 0) {
    tmBis = (heute / kTag - 1) * kTag;
  } else {
    tmBis = (tmBis / kTag) * kTag;
  }
}

std::string TageszaehlungSql(int16_t engine, const std::string& name, const std::string& quoted,
                             int32_t tmVon, int32_t tmBis) {
  const std::string tag = TagAusdruck(engine);
  const std::string datum =
      engine == 5 ? "'1970-01-01' + INTERVAL (" + tag + "*86400) SECOND"
                  : "DateAdd('s', (" + tag + "*86400), '1/1/1970')";
  // The name is a checked raw-table name (letters, digits, "_", "-"), safe inside quotes.
  return " SELECT '" + name + "' as Tolv, " + tag + " AS TgNr, Count(*) AS AnzTgNr, (" + tag +
         "*86400) AS TmTgNr, " + datum + " as DT FROM " + quoted +
         " WHERE DATEINR = 0 AND TM >= " + std::to_string(tmVon) + " AND TM < " +
         std::to_string(tmBis) + " GROUP BY " + tag;
}

bool UnvollstaendigeTage(db::Connection& connection, const std::string& name, int32_t tmVon,
                         int32_t tmBis, int32_t heute, std::vector<TagesZaehlung>& tage) {
  tage.clear();
  std::string quoted;
  if (!RohtabelleAufloesen(connection, name, quoted)) return false;
  const int16_t engine = EngineTypeOf(connection);
  std::map<int32_t, int32_t> gezaehlt;
  int32_t ersterTag = -1;
  try {
    db::Recordset rs;
    if (!OpenBoundQuery(connection, rs,
                        TageszaehlungSql(engine, name, quoted, tmVon, tmBis), {})) {
      return false;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      gezaehlt[vb::CLng(rs.Fields(1).Value())] = vb::CLng(rs.Fields(2).Value());
    }
    rs.Close();
    db::Recordset erster;
    if (!OpenBoundQuery(connection, erster,
                        "SELECT MIN(TM) AS ErsterTm FROM " + quoted + " WHERE DATEINR = 0", {})) {
      return false;
    }
    const vb::Variant wert = erster.Eof() ? vb::Variant() : erster.Fields(0).Value();
    if (!wert.IsNull() && !wert.IsEmpty()) ersterTag = TagNummerVonTm(vb::CLng(wert));
    erster.Close();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
  for (const auto& [tgNr, anzahl] : gezaehlt) {
    if (anzahl < 96) tage.push_back({tgNr, anzahl});
  }
  // Days without a row: after the first row's day, inside the range, before today.
  if (ersterTag >= 0) {
    const int32_t von = std::max(ersterTag + 1, tmVon / kTag);
    const int32_t bis = std::min(tmBis / kTag - 1, heute / kTag - 1);
    for (int32_t tag = von; tag <= bis; ++tag) {
      if (gezaehlt.count(tag) == 0) tage.push_back({tag, 0});
    }
  }
  std::sort(tage.begin(), tage.end(),
            [](const TagesZaehlung& a, const TagesZaehlung& b) { return a.tgNr < b.tgNr; });
  return true;
}

}  // namespace orvo
