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

// The day number of a row as the engine writes it, over the column `tm`: the quarter hour
// rounded ((tm \ 900) + (tm Mod 900) \ 450, which is (tm + 450) \ 900 for a Tm from 0 on),
// then its day (slot * 900 \ 86400, which is slot \ 96). The short form halves the integer
// divisions per row, which the embedded engine runs as functions.
std::string TagAusdruck(int16_t engine) {
  if (engine == 5) return "(((tm + 450) DIV 900) DIV 96)";
  return "((([tm] + 450) \\ 900) \\ 96)";
}

}  // namespace

int32_t TagNummerVonTm(int32_t tm) {
  const int64_t slot = tm / 900 + (tm % 900) / 450;
  return static_cast<int32_t>(slot / 96);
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
  const std::string von = std::to_string(tmVon);
  const std::string bis = std::to_string(tmBis);
  const bool server = engine == 5;
  const std::string imBereich =
      server ? "SUM(CASE WHEN tm >= " + von + " AND tm < " + bis + " THEN 1 ELSE 0 END)"
             : "Sum(IIf([tm] >= " + von + " And [tm] < " + bis + ", 1, 0))";
  const std::string datum = server ? "'1970-01-01' + INTERVAL (" + tag + "*86400) SECOND"
                                   : "DateAdd('s', (" + tag + "*86400), '1/1/1970')";
  // The name is a checked raw-table name (letters, digits, "_", "-"), safe inside quotes.
  return " SELECT '" + name + "' as Tolv, " + tag + " AS TgNr, " + imBereich +
         " AS AnzTgNr, Count(*) AS AnzGesamt, Min(tm) AS MinTm, Max(tm) AS MaxTm, (" + tag +
         "*86400) AS TmTgNr, " + datum + " as DT FROM " + quoted + " WHERE DATEINR = 0 GROUP BY " +
         tag;
}

bool UnvollstaendigeTage(db::Connection& connection, const std::string& name, int32_t tmVon,
                         int32_t tmBis, int32_t heute, std::vector<TagesZaehlung>& tage,
                         RohdatenUmfang& umfang) {
  tage.clear();
  umfang = RohdatenUmfang();
  std::string quoted;
  if (!RohtabelleAufloesen(connection, name, quoted)) return false;
  std::map<int32_t, int32_t> gezaehlt;
  try {
    db::Recordset rs;
    if (!OpenBoundQuery(connection, rs,
                        TageszaehlungSql(EngineTypeOf(connection), name, quoted, tmVon, tmBis),
                        {})) {
      return false;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
      const int32_t imBereich = vb::CLng(rs.Fields(2).Value());
      if (imBereich > 0) gezaehlt[vb::CLng(rs.Fields(1).Value())] = imBereich;
      const int32_t min = vb::CLng(rs.Fields(4).Value());
      const int32_t max = vb::CLng(rs.Fields(5).Value());
      if (umfang.minTm < 0 || min < umfang.minTm) umfang.minTm = min;
      if (max > umfang.maxTm) umfang.maxTm = max;
      umfang.anzahl += vb::CLng(rs.Fields(3).Value());
    }
    rs.Close();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
  for (const auto& [tgNr, anzahl] : gezaehlt) {
    if (anzahl < 96) tage.push_back({tgNr, anzahl});
  }
  // Days without a row: after the first row's day, inside the range, before today.
  if (umfang.minTm >= 0) {
    const int32_t von = std::max(TagNummerVonTm(umfang.minTm) + 1, tmVon / kTag);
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
