/*
 * Builds the virtual-meter list from adobasis in three query passes (formula meters, then sum
 * meters, then rest meters). It then fills each row's parts and formula according to its kind and
 * appends the last read-out date to every row's number. ListeInGrid seeds one empty row and
 * catches errors. Aufbauen replaces that row only when the formula query returns rows, and drops
 * it at the end when later rows follow it. A failing query in the later passes throws through
 * Oeffnen, so the list keeps what was filled until then.
 */
#include "orvomaster/virtualmeters/virtual_meter_list.h"

#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/virtualmeters/formula_evaluation.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// A NULL field reads as an empty text, so no column ever holds a NULL.
std::string Text(const db::Recordset& rs, int feld) {
  const vb::Variant wert = rs.Fields(feld).Value();
  return wert.IsNull() ? std::string() : vb::CStr(wert);
}

// Opens a query of the list; a failure ends the build.
void Oeffnen(db::Recordset& rs, std::string sql) {
  // Error 3709 carries the text LetzterFehler holds at this point; ListeInGrid catches it and ends
  // the build.
  if (!ADO_GetRecordset(adobasis, rs, sql)) throw vb::VbError(3709, LetzterFehler);
}

// Column 0 of the sum and rest queries is the LZNR, so it fills both VBZLNr and LZNR; Formel stays
// empty until SummeRestTeile assembles it.
void Anhaengen(VbzListe& liste, const std::string& sql, VbzArt art) {
  db::Recordset rs;
  Oeffnen(rs, sql);
  for (; !rs.Eof(); rs.MoveNext()) {
    VbzListenZeile zeile;
    zeile.VBZLNr = Text(rs, 0);
    zeile.LZNR = Text(rs, 0);
    zeile.ZNummer = Text(rs, 1);
    zeile.Zaehlername = Text(rs, 2);
    zeile.art = art;
    liste.push_back(std::move(zeile));
  }
  CloseQuietly(rs);
}

// Turns a cell into an integer text for the SQL, Val then CLng: "7" gives "7" and an empty cell
// gives "0".
std::string Nummer(const std::string& zelle) {
  return std::to_string(vb::CLng(vb::Variant(ZellenWert(zelle))));
}

// Parts are collected in Zeile order. The mark "0" is set only here, so formula rows that Aufbauen
// skips keep an empty mark.
void FormelTeile(VbzListenZeile& zeile) {
  db::Recordset rs;
  Oeffnen(rs,
          " SELECT  DISTINCTROW VBZ_Zuordnung.VBZNr, VBZ_Zuordnung.Zeile, VBZ_Zuordnung.lznr"
          " from VBZ_Zuordnung Where ((VBZ_Zuordnung.VBZNr = " +
              Nummer(zeile.VBZLNr) + ")) ORDER BY VBZ_Zuordnung.Zeile");
  std::string teile;
  for (; !rs.Eof(); rs.MoveNext()) teile += Text(rs, 2) + ";";
  CloseQuietly(rs);
  zeile.AlleZaehler = teile;
  zeile.Markierung = "0";
}

// The assembled formula of a sum or rest meter: "+Zk" or "-Zk" per part, a leading "+" dropped.
void SummeRestTeile(VbzListenZeile& zeile, bool rest) {
  const std::string bedingung = " Where ((SummeRestZuO.lznr = " + Nummer(zeile.VBZLNr) + "))";
  db::Recordset rs;
  Oeffnen(rs,
          " SELECT SummeRestZuO.Lznr, SummeRestZuO.Z_Lznr, SummeRestZuO.vz, "
          "SummeRestZuO.Lznr_Stufe from SummeRestZuO" +
              bedingung + (rest ? " ORDER BY SummeRestZuO.vz desc " : ";"));
  std::string formel;
  std::string teile;
  // k numbers the parts in query order, so Zk is the k-th lznr in AlleZaehler.
  for (int32_t k = 1; !rs.Eof(); rs.MoveNext(), ++k) {
    teile += Text(rs, 1) + ";";
    const vb::Variant vz = rs.Fields(2).Value();
    // Sum meters add every part. Rest meters add only parts whose vz is exactly 1 and subtract any
    // other or NULL vz. Example: parts 101 (-1), 102 (1) and 103 (-1) sort by vz descending to
    // 102, 101, 103, which gives "+Z1-Z2-Z3" and then "Z1-Z2-Z3".
    const bool plus = !rest || (!vz.IsNull() && vb::CDbl(vz) == 1);
    formel += (plus ? "+Z" : "-Z") + std::to_string(k);
  }
  CloseQuietly(rs);
  // Only a leading "+" is dropped; a leading "-" stays, as in "-Z1-Z2".
  if (formel.starts_with("+")) formel.erase(0, 1);
  zeile.Formel = formel;
  zeile.AlleZaehler = teile;
}

// " [" and the date of the meter's last read-out "]".
std::string LetzteAuslesung(const std::string& lznr) {
  db::Recordset rs;
  if (!OpenBoundQuery(adobasis, rs, "SELECT MB_LastRead FROM zaehler WHERE lznr = ?",
                      {vb::Variant(ZellenWert(lznr))})) {
    throw vb::VbError(3709, LetzterFehler);
  }
  // With no row or an empty MB_LastRead the time stays 0, and the list shows the date of Tm 0.
  int32_t tm = 0;
  if (!rs.Eof()) {
    const std::string text = Text(rs, 0);
    tm = vb::CLng(vb::Variant(vb::Val(text)));
  }
  CloseQuietly(rs);
  return " [" + vb::CStr(TmToDate(tm)) + "]";
}

void Aufbauen(VbzListe& liste) {
  {
    db::Recordset rs;
    std::string sql =
        "SELECT VBZListe.VBZLNr, zaehler.LZNR, VBZListe.VBZNr, VBZListe.VBZName, "
        "VBZListe.Formel FROM zaehler INNER JOIN VBZListe ON zaehler.ZNR = VBZListe.VBZNr "
        " Order by VBZListe.VBZNr; ";
    // A failed or empty formula query leaves ListeInGrid's placeholder row in place; only rows
    // that are found replace it.
    if (ADO_GetRecordset(adobasis, rs, sql) && !rs.Eof()) {
      liste.clear();
      for (; !rs.Eof(); rs.MoveNext()) {
        VbzListenZeile zeile;
        zeile.VBZLNr = Text(rs, 0);
        zeile.LZNR = Text(rs, 1);
        zeile.ZNummer = Text(rs, 2);
        zeile.Zaehlername = Text(rs, 3);
        zeile.Formel = Text(rs, 4);
        zeile.art = VbzArt::Formel;
        liste.push_back(std::move(zeile));
      }
    }
    // The recordset is closed only when it was opened.
    if (rs.State() != 0) CloseQuietly(rs);
  }
  Anhaengen(liste,
            " SELECT zaehler.LZNR, zaehler.znr, zaehler.zName, zaehler.stufe   FROM zaehler "
            " where zaehler.znr = 'summe'  Order by zaehler.stufe desc; ",
            VbzArt::Summe);
  Anhaengen(liste,
            " SELECT zaehler.LZNR, zaehler.znr, zaehler.zName, zaehler.stufe, zaehler.feld   "
            "FROM zaehler  where zaehler.znr = 'rest'  Order by zaehler.stufe desc; ",
            VbzArt::Rest);
  for (VbzListenZeile& zeile : liste) {
    // The "VBZ" test is case-sensitive, so a formula row numbered "vbz9" keeps its stored formula
    // but gets no parts and no mark.
    if (zeile.art == VbzArt::Formel && zeile.ZNummer.find("VBZ") != std::string::npos) {
      FormelTeile(zeile);
    }
    if (zeile.art == VbzArt::Rest) SummeRestTeile(zeile, true);
    if (zeile.art == VbzArt::Summe) SummeRestTeile(zeile, false);
  }
  // Every row gets the date suffix, including a remaining placeholder, whose empty LZNR reads as
  // 0.
  for (VbzListenZeile& zeile : liste) zeile.ZNummer += LetzteAuslesung(zeile.LZNR);
  // When no formula meter was found but sum or rest rows followed the placeholder, the placeholder
  // is dropped; a lone placeholder stays.
  if (liste.size() > 1 && liste.front().VBZLNr.empty()) liste.erase(liste.begin());
}

}  // namespace

double ZellenWert(const std::string& zelle) { return vb::Val(zelle); }

void ListeInGrid(VbzListe& liste) {
  // The list starts with one empty row, so it is never empty, even when the build fails early.
  liste.assign(1, VbzListenZeile{});
  try {
    Aufbauen(liste);
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    if (VbzAdminLog()) LogSchreiben("Fehler in ListeInGrid : " + LetzterFehler);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    if (VbzAdminLog()) LogSchreiben("Fehler in ListeInGrid : " + LetzterFehler);
  }
}

}  // namespace orvo
