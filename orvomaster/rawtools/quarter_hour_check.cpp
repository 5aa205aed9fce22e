#include "orvomaster/rawtools/quarter_hour_check.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/backend.h"
#include "platform/db/connection_core.h"
#include "platform/db/db_errors.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace vb = platform::vb;

constexpr int32_t kTag = 86400;

// The day number of a row on the server, over the column `tm`: the quarter hour rounded
// ((tm \ 900) + (tm Mod 900) \ 450, which is (tm + 450) \ 900 for a Tm from 0 on), then its
// day (slot * 900 \ 86400, which is slot \ 96); both divisions cut towards zero and fold into
// one.
constexpr const char* kTagAusdruck = "((tm + 450) DIV 86400)";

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

std::string TageszaehlungSql(const std::string& name, const std::string& quoted, int32_t tmVon,
                             int32_t tmBis) {
  const std::string tag = kTagAusdruck;
  const std::string imBereich = "SUM(CASE WHEN tm >= " + std::to_string(tmVon) + " AND tm < " +
                                std::to_string(tmBis) + " THEN 1 ELSE 0 END)";
  // The name is a checked raw-table name (letters, digits, "_", "-"), safe inside quotes.
  return " SELECT '" + name + "' as Tolv, " + tag + " AS TgNr, " + imBereich +
         " AS AnzTgNr, Count(*) AS AnzGesamt, Min(tm) AS MinTm, Max(tm) AS MaxTm, (" + tag +
         "*86400) AS TmTgNr, '1970-01-01' + INTERVAL (" + tag + "*86400) SECOND as DT FROM " +
         quoted + " WHERE DATEINR = 0 GROUP BY " + tag;
}

namespace {

// The grouped query on a database server: per day the rows in the range, all rows and the
// first and last Tm, summed into `gezaehlt` (days with rows in the range) and `umfang`. False
// when the query cannot be opened (LetzterFehler says why).
bool TageGruppiert(db::Connection& connection, const std::string& name, const std::string& quoted,
                   int32_t tmVon, int32_t tmBis, std::map<int32_t, int32_t>& gezaehlt,
                   RohdatenUmfang& umfang) {
  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs, TageszaehlungSql(name, quoted, tmVon, tmBis), {})) {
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
  return true;
}

// The same on the embedded engine, which runs in this process: one plain read of the Tm of
// memory file 0, counted here. Sorting the rows into day groups costs the engine more than
// handing each row over, and the row's day, its range and the first and last Tm are plain
// integer work here. A row without Tm fails the check, as it fails the grouped query.
void TageGezaehlt(db::Connection& connection, const std::string& quoted, int32_t tmVon,
                  int32_t tmBis, std::map<int32_t, int32_t>& gezaehlt, RohdatenUmfang& umfang) {
  const std::shared_ptr<db::ConnectionCore> core = connection.core();
  if (!core || !core->open()) vb::Raise(db::kAdoObjectClosed);
  // The days of the range; every Tm of [tmVon, tmBis) has its day in [erster, letzter].
  const int32_t erster = TagNummerVonTm(tmVon);
  const int32_t letzter = tmBis > tmVon ? TagNummerVonTm(tmBis - 1) : erster - 1;
  std::vector<int32_t> proTag(static_cast<size_t>(letzter - erster + 1), 0);
  const std::unique_ptr<db::Statement> statement = core->session().Prepare(
      "SELECT tm FROM " + quoted + " WHERE DateiNr = 0", db::SqlDialect::kNative);
  statement->Execute();
  int32_t min = 0;
  int32_t max = 0;
  int32_t anzahl = 0;
  while (statement->Fetch()) {
    const vb::Variant wert = statement->Value(0);
    const int32_t tm = wert.Type() == vb::vbLong ? wert.LongValue() : vb::CLng(wert);
    if (anzahl == 0 || tm < min) min = tm;
    if (anzahl == 0 || tm > max) max = tm;
    ++anzahl;
    if (tm >= tmVon && tm < tmBis) ++proTag[static_cast<size_t>(TagNummerVonTm(tm) - erster)];
  }
  for (size_t i = 0; i < proTag.size(); ++i) {
    if (proTag[i] > 0)
      gezaehlt.emplace_hint(gezaehlt.end(), erster + static_cast<int32_t>(i), proTag[i]);
  }
  if (anzahl > 0) {
    umfang.minTm = min;
    umfang.maxTm = max;
    umfang.anzahl = anzahl;
  }
}

}  // namespace

bool UnvollstaendigeTage(db::Connection& connection, const std::string& name, int32_t tmVon,
                         int32_t tmBis, int32_t heute, std::vector<TagesZaehlung>& tage,
                         RohdatenUmfang& umfang) {
  tage.clear();
  umfang = RohdatenUmfang();
  std::string quoted;
  if (!RohtabelleAufloesen(connection, name, quoted)) return false;
  std::map<int32_t, int32_t> gezaehlt;
  try {
    if (EngineTypeOf(connection) == 1) {
      TageGezaehlt(connection, quoted, tmVon, tmBis, gezaehlt, umfang);
    } else if (!TageGruppiert(connection, name, quoted, tmVon, tmBis, gezaehlt, umfang)) {
      return false;
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    umfang = RohdatenUmfang();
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
