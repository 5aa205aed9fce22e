/*
 * Reads the newest reading time per meter and tariff of one collector into a generic grid result,
 * turns its rows into Lesezeit values, and picks for each input the row of that input's tariff.
 * The three functions form a pipeline. LetzteLesezeitenLesen fills GridQueryResult with every
 * column's name and value, Lesezeiten reads three fixed columns by position, and
 * LesezeitenDerEingaenge filters the rows into a map keyed by input number.
 */
#include "orvomaster/masterdata/reading_times.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// The newest reading time per meter and tariff of one collector's meters.
constexpr char kLetzteLesezeiten[] =
    " select Zaehler.lznr, ZAEHLER.ZQUELLE, Zaehler.EINGNR as Eingang, "
    " ZAEHLERSTAENDE.LZNR as LZNR, max(ZAEHLERSTAENDE.Tm) As Tm, max(ZAEHLERSTAENDE.ta) As Tarif"
    " from  ZAEHLERSTAENDE ZAEHLERSTAENDE, Zaehler Zaehler"
    " where Zaehler.lznr = ZAEHLERSTAENDE.lznr and ZAEHLER.ZQUELLE = ?"
    " group by ZAEHLER.ZQUELLE, ZAEHLERSTAENDE.LZNR, ZAEHLER.EingNr, Zaehler.lznr,"
    " ZAEHLERSTAENDE.ta order by Zaehler.EINGNR";

// The result's columns that the rows are read from.
constexpr size_t kSpalteEingang = 2;
// Positions follow the select list: 0 lznr, 1 ZQUELLE, 2 Eingang, 3 LZNR, 4 Tm, 5 Tarif. Changing
// that list means changing these constants.
constexpr size_t kSpalteTm = 4;
constexpr size_t kSpalteTarif = 5;

}  // namespace

bool LetzteLesezeitenLesen(db::Connection& connection, const std::string& zquelle,
                           GridQueryResult& result) {
  // The result is cleared first, so a closed connection or a failed open leaves it empty.
  result = {};
  if (connection.State() != db::adStateOpen) {
    LetzterFehler = "Keine Verbindung zur Datenbank";
    return false;
  }
  db::Recordset rs;
  // zquelle is bound as a value, so a quote in the name is compared literally rather than becoming
  // part of the SQL text.
  if (!OpenBoundQuery(connection, rs, kLetzteLesezeiten, {vb::Variant(zquelle)})) return false;
  try {
    // The column names are read once; each record then gets one Variant per column, in the same
    // order as the names.
    for (int32_t i = 0; i < rs.FieldCount(); ++i) result.field_names.push_back(rs.Fields(i).Name());
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<vb::Variant>& werte = result.records.emplace_back();
      for (int32_t i = 0; i < rs.FieldCount(); ++i) werte.push_back(rs.Fields(i).Value());
    }
    rs.Close();
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return false;
  }
}

std::vector<Lesezeit> Lesezeiten(const GridQueryResult& result) {
  std::vector<Lesezeit> zeilen;
  for (const std::vector<vb::Variant>& werte : result.records) {
    // at() throws for a record shorter than six columns, and CLng raises its own error for a value
    // that is no number.
    zeilen.push_back({vb::CLng(werte.at(kSpalteEingang)), vb::CLng(werte.at(kSpalteTarif)),
                      vb::CLng(werte.at(kSpalteTm))});
  }
  return zeilen;
}

std::map<int32_t, int32_t> LesezeitenDerEingaenge(
    const std::vector<Lesezeit>& rows, int32_t hoechsterEingang,
    const std::function<int32_t(int32_t eingang)>& tarifDesEingangs) {
  std::map<int32_t, int32_t> zeiten;
  for (const Lesezeit& zeile : rows) {
    // Inputs from 0 to hoechsterEingang, both ends included, are kept.
    if (zeile.eingang < 0 || zeile.eingang > hoechsterEingang) continue;
    if (zeile.tarif != tarifDesEingangs(zeile.eingang)) continue;
    // When several rows share an input and match its tariff, the last one wins. Example: rows
    // {1,2,500} and {1,1,300}, where input 1's tariff is 1, give {1: 300}.
    zeiten[zeile.eingang] = zeile.tm;
  }
  return zeiten;
}

}  // namespace orvo
