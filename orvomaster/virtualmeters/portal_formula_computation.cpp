/*
 * Reads the parts of a portal formula meter into a table of quarter-hour slots and evaluates the
 * formula slot by slot. FormelTabelleFuellen fills each row with its time in column 0 and part k's
 * value in column k + 1. FormelTabelleAuswerten then gives each row's part values to the script
 * control and stores the formula's result in column 1. Lumio_Meter_Formelzaehler_Berechnen and
 * BerechneFormelzaehler both call these two in that order: the first returns a slot count or an
 * error code, the second copies the table into a grid. Failures are reported through the shared
 * LetzterFehler and the log.
 */
#include "orvomaster/virtualmeters/portal_formula_computation.h"

#include <cctype>
#include <charconv>
#include <exception>

#include "orvomaster/acquisition/portal_peak_values.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/ui/beep.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// A value as "name=number" text for the script control, with every digit of the double.
std::string Zuweisung(const std::string& name, double value) {
  char text[32];
  // to_chars without a format writes the shortest text that reads back as the same double, so a
  // value such as 12345678.9 reaches the formula unchanged; 32 characters hold any such text.
  const auto end = std::to_chars(text, text + sizeof text, value);
  return name + "=" + std::string(text, end.ptr);
}

// k = 3 gives "Z03" and k = 12 gives "Z12".
std::string ZweiStellen(int32_t k) { return (k < 10 ? "Z0" : "Z") + std::to_string(k); }

std::string Gross(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Looks only at the header row 0 and returns the first matching column, or -1 when no header
// matches.
int32_t Spalte(const ui::FlexGrid& grid, const std::string& kopf) {
  for (int32_t c = 0; c < grid.Cols(); ++c) {
    if (grid.TextMatrix(0, c) == kopf) return c;
  }
  return -1;
}

}  // namespace

int32_t FormelTabelleFuellen(db::Connection& portal, const ui::FlexGrid& teile, int32_t tmin,
                             int32_t tmax, FormelTabelle& tabelle,
                             std::vector<std::string>& variablen, std::string& schritt,
                             bool meter192) {
  // Row 0 of the grid is the header, so a grid holding only that row gives 0 parts and no reads.
  const int32_t teil_anzahl = teile.Rows() - 1;
  // A window of 1800 s gives 1800 / 900 + 2 = 4 rows: row 0 is the base, rows 1 and 2 are
  // evaluated, and row 3 is a spare row that is never evaluated.
  const int64_t zeilen = (static_cast<int64_t>(tmax) - tmin) / 900 + 2;
  tabelle.assign(zeilen > 0 ? static_cast<size_t>(zeilen) : 0,
                 std::vector<double>(static_cast<size_t>(teil_anzahl > 0 ? teil_anzahl : 0) + 4));
  variablen.clear();
  const int32_t zSpalte = Spalte(teile, "meter_z_nr");
  for (int32_t k = 1; k <= teil_anzahl; ++k) {
    const std::string name = zSpalte >= 0 ? Gross(teile.TextMatrix(k, zSpalte)) : "";
    variablen.push_back(name.empty() ? ZweiStellen(k) : name);
  }
  for (int32_t k = 1; k <= teil_anzahl; ++k) {
    const int32_t id = static_cast<int32_t>(vb::Round(vb::Val(teile.TextMatrix(k, 0))));
    // Parts before this one are already entered, so the table keeps their values.
    if (id == 0) return -1;
    schritt = "Lese Lastgang meter_id = " + std::to_string(id);
    db::Recordset rs;
    std::vector<std::vector<vb::Variant>> werte;
    const int32_t anzahl = vb::CLng(
        ADO_Lumio_GetPeakWerte(portal, rs, vb::Variant(MandantNr), vb::Variant(id),
                               vb::Variant(tmin), vb::Variant(tmax), werte, vb::Variant(1)));
    // Closes the recordset only when it is open.
    if (rs.State() != 0) rs.Close();
    // A cumulative part needs a previous reading, so reading j is paired with j − 1. A part with
    // fewer than 2 readings keeps 0 in its column.
    if (anzahl < 2) continue;
    double fa = ZahlAusText(vb::Variant(teile.TextMatrix(k, 2)), "");
    double imp = vb::Val(teile.TextMatrix(k, 3));
    const double offset = ZahlAusText(vb::Variant(teile.TextMatrix(k, 4)), "");
    const uint8_t typ = static_cast<uint8_t>(vb::Val(teile.TextMatrix(k, 6)));
    // A factor or impulse constant of 0 counts as 1, which keeps the division below finite.
    if (fa == 0) fa = 1;
    if (imp == 0) imp = 1;
    schritt = "Lastgang in Tabelle eintragen  meter_id = " + std::to_string(id);
    for (int32_t j = 1; j < anzahl; ++j) {
      const int64_t s = vb::CLng(werte[3][j]);
      // Uses werte[3] as the row index and drops readings whose row lies outside the table.
      if (s < 0 || s >= zeilen) continue;
      const double tm = vb::CDbl(werte[0][j]);
      const double wert = vb::CDbl(werte[1][j]);
      std::vector<double>& zeile = tabelle[static_cast<size_t>(s)];
      zeile[0] = tm;
      if (typ == 1) {
        // With factor 2, impulse 1 and offset 5, readings 0 then 1 give (1 − 0) × 2 / 1 + 5 = 7.
        double diff = (wert - vb::CDbl(werte[1][j - 1])) * fa / imp + offset;
        if (diff < 0) {
          if (meter192 && id == 192 && tm >= 1726561810 && tm <= 1726569010) diff = 0;
          LetzterFehler += "Fehler Zeile " + std::to_string(j) + "\r\n";
        }
        zeile[k + 1] = diff;
      } else {
        zeile[k + 1] = wert * fa / imp + offset;
      }
    }
  }
  return teil_anzahl;
}

int32_t FormelTabelleAuswerten(ScriptControl& script, const std::string& formel,
                               const std::vector<std::string>& variablen, FormelTabelle& tabelle,
                               int32_t& fehler_tm, std::string& fehler) {
  std::string uebersetzung;
  // Compiles the formula before any row is touched, so a syntax error throws before evaluation
  // starts.
  if (script.Programm(formel, uebersetzung) == nullptr) throw vb::VbError(1002, uebersetzung);
  script.Reset();
  const int32_t n = static_cast<int32_t>(variablen.size());
  // Presetting Z1 to Zn to 1 lets a formula written with plain Z names still run when the parts
  // are named Z01 and so on; "Z1+Z2+Z3" then gives 3.
  for (int32_t k = 1; k <= n; ++k) script.AddCode("Z" + std::to_string(k) + "=1");
  int32_t fehlschlaege = 0;
  const int64_t letzte = static_cast<int64_t>(tabelle.size()) - 1;
  // Skips the base row 0 and the spare last row; a table with fewer than 3 rows evaluates nothing.
  for (int64_t s = 1; s < letzte; ++s) {
    std::vector<double>& zeile = tabelle[static_cast<size_t>(s)];
    // The assignments are added again for every row, so each evaluation sees that row's values.
    for (int32_t k = 1; k <= n; ++k) script.AddCode(Zuweisung(variablen[k - 1], zeile[k + 1]));
    try {
      zeile[1] = script.Eval(formel);
    } catch (const vb::VbError& error) {
      zeile[1] = 0;
      // Only the first failure sets fehler_tm and fehler; later failures only raise the count.
      if (fehlschlaege++ == 0) {
        fehler_tm = static_cast<int32_t>(zeile[0]);
        fehler = error.what();
      }
    }
  }
  return fehlschlaege;
}

int32_t Lumio_Meter_Formelzaehler_Berechnen(db::Connection& portal, const ui::FlexGrid& teile,
                                            int32_t tmin, int32_t tmax, const std::string& formel,
                                            ScriptControl& script, FormelTabelle& tabelle,
                                            const std::string& zaehler) {
  std::string schritt;
  try {
    std::vector<std::string> variablen;
    if (FormelTabelleFuellen(portal, teile, tmin, tmax, tabelle, variablen, schritt, true) < 0)
      return -1;
    schritt = "Start Tabelle berechnen ";
    int32_t fehler_tm = 0;
    std::string fehler;
    if (FormelTabelleAuswerten(script, formel, variablen, tabelle, fehler_tm, fehler) > 0) {
      int32_t tm = fehler_tm;
      LetzterFehler = "Formelzaehler " + zaehler + " : " + fehler +
                      " Tm = " + std::to_string(fehler_tm) + " (" + vb::CStr(TmToDate(tm)) + ")";
      LogSchreiben("Fehler in Lumio_Meter_Formelzaehler_Berechnen : " + LetzterFehler);
    }
    // This count depends only on the window, not on how many slots failed: a window of 1800 s
    // gives 1.
    return static_cast<int32_t>((static_cast<int64_t>(tmax) - tmin) / 900 - 1);
  } catch (const std::exception& error) {
    // Both a failing read and a formula that does not compile end here, and `schritt` names the
    // step that was reached.
    LetzterFehler = std::string(error.what()) + " Status = " + schritt;
    ui::Beep();
    LogSchreiben("Fehler in Lumio_Meter_Formelzaehler_Berechnen : " + LetzterFehler);
    return -99;
  }
}

void BerechneFormelzaehler(db::Connection& portal, const ui::FlexGrid& teile, ui::FlexGrid& ausgabe,
                           int32_t tm_von, int32_t tm_bis, const std::string& formel,
                           ScriptControl& script) {
  std::string schritt;
  try {
    FormelTabelle tabelle;
    std::vector<std::string> variablen;
    // Passes false for meter192, so every negative difference is kept here.
    if (FormelTabelleFuellen(portal, teile, tm_von, tm_bis, tabelle, variablen, schritt, false) < 0)
      return;
    int32_t fehler_tm = 0;
    std::string fehler;
    if (FormelTabelleAuswerten(script, formel, variablen, tabelle, fehler_tm, fehler) > 0) {
      LetzterFehler = fehler + " Tm = " + std::to_string(fehler_tm);
      LogSchreibenAdmin("Fehler in BerechneFormelzaehler : " + LetzterFehler);
    }
    const int32_t zeilen = static_cast<int32_t>(tabelle.size());
    const int32_t spalten = zeilen > 0 ? static_cast<int32_t>(tabelle[0].size()) : 0;
    // The grid takes the whole table, including row 0 and the spare last row, with no header row.
    ausgabe.Clear();
    ausgabe.SetRows(zeilen);
    ausgabe.SetCols(spalten);
    for (int32_t r = 0; r < zeilen; ++r) {
      for (int32_t c = 0; c < spalten; ++c) {
        ausgabe.SetTextMatrix(r, c, vb::CStr(vb::Variant(tabelle[r][c])));
      }
    }
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreibenAdmin("Fehler in BerechneFormelzaehler : " + LetzterFehler);
  }
}

}  // namespace orvo
