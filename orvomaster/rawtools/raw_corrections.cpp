/*
 * Applies raw-value corrections to a collector's raw table: a row-by-row correction list, a
 * multiplication of input columns over a period and memory file, and the clearing of the overflow
 * value in E008 to E047. Each run first resolves the table through RohtabelleAufloesen and, where
 * a column name comes from outside, checks it against the table's actual columns read by Spalten.
 * Only checked names and fixed patterns go into statement text; numbers, keys and bounds are
 * bound. The *Text and *Frage functions build the operator-facing statements, which are separate
 * from what runs. The multiplication validates all columns first and runs inside one transaction;
 * list and overflow statements stay written when a later one fails.
 */
#include "orvomaster/rawtools/raw_corrections.h"

#include <exception>
#include <regex>
#include <set>
#include <vector>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/rawtools/raw_table.h"
#include "orvomaster/rawtools/transaction.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

// The column names of the raw table `quoted`, in capitals.
std::set<std::string> Spalten(db::Connection& rohdaten, const std::string& quoted) {
  std::set<std::string> namen;
  db::Recordset rs;
  try {
    // "WHERE 1 = 0" returns no rows, only the field list the names are read from.
    rs.Open("SELECT * FROM " + quoted + " WHERE 1 = 0", rohdaten);
    for (int i = 0; i < rs.FieldCount(); ++i) namen.insert(vb::UCase(rs.Fields(i).Name()));
  } catch (...) {
    // The recordset is closed on failure too before the exception goes on to the caller.
    CloseQuietly(rs);
    throw;
  }
  CloseQuietly(rs);
  return namen;
}

// The key of a list row: a whole number, blanks around it allowed.
bool NrLesen(const std::string& text, int32_t& nr) {
  // Up to 10 digits can exceed the int32 range, hence the explicit bounds check after parsing.
  static const std::regex kZahl(R"(\s*-?\d{1,10}\s*)");
  if (!std::regex_match(text, kZahl)) return false;
  const long long wert = std::stoll(text);
  if (wert < -2147483648LL || wert > 2147483647LL) return false;
  nr = static_cast<int32_t>(wert);
  return true;
}

// A value column of the table: "E" and three digits, and the table has it.
bool IstEingang(const std::set<std::string>& spalten, const std::string& eing) {
  static const std::regex kEingang(R"([Ee]\d{3})");
  // Both the shape and membership are required: "E048" has the shape but fails on a 47-input
  // table.
  return std::regex_match(eing, kEingang) && spalten.count(vb::UCase(eing)) > 0;
}

// The text is normalised to a decimal point first, so "12,5" reads as 12.5.
double NeuWert(const std::string& text) { return vb::Val(ZahlInSQLText(vb::Variant(text))); }

}  // namespace

std::string AenderungText(const std::string& name, const std::string& nr, const std::string& eing,
                          const std::string& neu) {
  return " update " + name + "\r\n set " + eing + " = " + ZahlInSQLText(vb::Variant(neu)) +
         "\r\n where Nr = " + nr;
}

std::string AenderungLogZeile(const std::string& name, const std::string& nr,
                              const std::string& eing, const std::string& wert,
                              const std::string& neu) {
  return name + " ; Update ; Pos=" + nr + "; Eing. = " + eing + "; OldWert = " + wert +
         "; NewWert = " + neu;
}

std::string AenderungenFrage(const ui::FlexGrid& liste) {
  // Counts every data row of the list, starred ones included.
  return std::to_string(liste.Rows() - 1) + " Änderung weren durchgeführt!\r\n";
}

int32_t AenderungenAusfuehren(db::Connection& rohdaten, const std::string& name,
                              const ui::FlexGrid& liste, bool nurNull,
                              const std::function<void(const std::string&)>& zeigen,
                              const std::function<void()>& pumpe) {
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return -1;
  int32_t korrigiert = 0;
  try {
    const std::set<std::string> spalten = Spalten(rohdaten, tabelle);
    for (int32_t i = 1; i < liste.Rows(); ++i) {
      const std::string nrText = liste.TextMatrix(i, 0);
      // A starred row is neither shown, written, logged nor followed by `pumpe`.
      if (nrText.find('*') != std::string::npos) continue;
      const std::string eing = liste.TextMatrix(i, 1);
      const std::string wert = liste.TextMatrix(i, 2);
      const std::string neu = liste.TextMatrix(i, 3);
      // The row is shown before its key and column are checked, so a failing row is still visible.
      if (zeigen) zeigen(AenderungText(name, nrText, eing, neu));
      int32_t nr = 0;
      if (!NrLesen(nrText, nr)) {
        LetzterFehler = "Nr ist keine Zahl : " + nrText;
        return -1;
      }
      if (!IstEingang(spalten, eing)) {
        LetzterFehler = "Keine Spalte der Tabelle " + name + " : " + eing;
        return -1;
      }
      // `nurNull` tests the list's Wert column, not the value now in the table.
      if (!nurNull || NeuWert(wert) == 0) {
        ExecuteBound(rohdaten,
                     "UPDATE " + tabelle + " SET " + vb::UCase(eing) + " = ? WHERE NR = ?",
                     {vb::Variant(NeuWert(neu)), vb::Variant(nr)});
        ++korrigiert;
      }
      // Logged whether or not `nurNull` let the update run.
      LogSchreiben(AenderungLogZeile(name, nrText, eing, wert, neu), "", true, "yymmdd");
      if (pumpe) pumpe();
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return -1;
  }
  return korrigiert;
}

std::string MultiplizierenText(const std::string& name, int32_t eingang, const std::string& faktor,
                               int32_t von, int32_t bis, int32_t datei) {
  const std::string& t = name;
  const std::string col = RawValueColumn(eingang);
  // Kept in Access form with the factor text as typed, e.g. "0,001", so it is only for display.
  return " UPDATE " + t + " SET " + t + "." + col + " = [" + col + "]*" + faktor + " WHERE ((((" +
         t + ".TM)>=" + std::to_string(von) + ") AND (" + t + ".TM)<=" + std::to_string(bis) +
         ") AND ((" + t + ".DATEINR)=" + std::to_string(datei) + "));";
}

std::string MultiplizierenFrage(const std::string& name, int32_t eingang, const std::string& faktor,
                                int32_t von, int32_t bis, int32_t datei) {
  return "Datenänderung an sehr vielen Daten! Möchten Sie fortfahren?\r\n\r\n" +
         MultiplizierenText(name, eingang, faktor, von, bis, datei);
}

bool FaktorLesen(const std::string& text, double& faktor) {
  std::string punkt = text;
  for (char& c : punkt) {
    if (c == ',') c = '.';
  }
  // Accepts "2.5", ".5", "1e3" with blanks around; "1.000.5" from "1,000,5" fails.
  static const std::regex kZahl(R"(\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*)");
  if (!std::regex_match(punkt, kZahl)) return false;
  faktor = vb::Val(punkt);
  return true;
}

bool PeriodenFeldTm(const ui::FlexGrid& grid, const std::string& text, int32_t& tm) {
  static const std::regex kZeile(R"(\s*\d{1,9}\s*)");
  tm = 0;
  if (std::regex_match(text, kZeile)) {
    // At most 9 digits keeps stoi inside int range.
    const int32_t zeile = std::stoi(text);
    if (zeile < 1 || zeile >= grid.Rows() || grid.Cols() < 3) return false;
    // Column 2 holds the row's DT; an empty cell yields no positive Tm and false.
    tm = DateToTm(vb::Variant(grid.TextMatrix(zeile, 2)), false);
  } else {
    tm = DateToTm(vb::Variant(text), false);
  }
  return tm > 0;
}

bool RohdatenMultiplizieren(db::Connection& rohdaten, const std::string& name, int32_t vonEing,
                            int32_t bisEing, double faktor, int32_t von, int32_t bis,
                            int32_t datei) {
  // A closed connection counts as success with nothing done.
  if (rohdaten.State() != db::adStateOpen) return true;
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return false;
  // Every column is checked before anything changes, and the inputs are multiplied in one
  // transaction: a second run after a failure must not multiply some of them twice.
  std::vector<std::string> eingaenge;
  try {
    const std::set<std::string> spalten = Spalten(rohdaten, tabelle);
    for (int32_t n = vonEing; n <= bisEing; ++n) {
      // Inputs outside 1 to 999 get an empty name, which IstEingang refuses.
      const std::string col = n >= 1 && n <= 999 ? RawValueColumn(n) : std::string();
      if (!IstEingang(spalten, col)) {
        LetzterFehler = "Keine Spalte der Tabelle " + name + " : Eingang " + std::to_string(n);
        return false;
      }
      eingaenge.push_back(col);
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
  return InEinerTransaktion(rohdaten, [&] {
    for (const std::string& col : eingaenge) {
      ExecuteBound(rohdaten,
                   "UPDATE " + tabelle + " SET " + col + " = " + col +
                       " * ? WHERE TM >= ? AND TM <= ? AND DateiNr = ?",
                   {vb::Variant(faktor), vb::Variant(von), vb::Variant(bis), vb::Variant(datei)});
    }
  });
}

std::string UeberlaufText(const std::string& name, const std::string& spalte, int32_t datei) {
  return "Update " + name + " set " + spalte + " = 0 where  " + spalte +
         " = 2147483647 and DateiNr = " + std::to_string(datei);
}

bool UeberlaufEntfernen(db::Connection& rohdaten, const std::string& name, const ui::FlexGrid& grid,
                        int32_t datei, const std::function<void(const std::string&)>& zeigen,
                        const std::function<void()>& pumpe) {
  // Rows() < 2 means only the header row is present.
  if (grid.Rows() < 2) {
    LetzterFehler = kKeineDaten;
    return false;
  }
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return false;
  // E008 to E047 are 40 columns, each its own statement.
  for (int32_t n = 8; n <= 47; ++n) {
    const std::string col = RawValueColumn(n);
    // Shown before running, so after a failure the last shown text is the failing column's.
    if (zeigen) zeigen(UeberlaufText(name, col, datei));
    try {
      ExecuteBound(
          rohdaten,
          "UPDATE " + tabelle + " SET " + col + " = 0 WHERE " + col + " = ? AND DateiNr = ?",
          {vb::Variant(kUeberlaufWert), vb::Variant(datei)});
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
      return false;
    }
    if (pumpe) pumpe();
  }
  if (zeigen) zeigen("Fertig");
  return true;
}

}  // namespace orvo
