/*
 * Implements the raw-data viewer's period and row operations. Period fields become Tm bounds, and
 * the memory-file grid proposes a period. A period is deleted from the raw table and MinMaxTm in
 * one transaction. A row range of the raw-row grid is blanked while a DELETE text is prepared for
 * the operator. Only ZeitraumLoeschen uses the database, with the quoted name from
 * RohtabelleAufloesen and bound parameters.
 */
#include "orvomaster/rawtools/raw_viewer.h"

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/rawtools/raw_table.h"
#include "orvomaster/rawtools/transaction.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

// A row field as a row number; false when it is no number.
bool ZeileLesen(const std::string& text, int32_t& zeile) {
  const vb::Variant wert(text);
  if (!vb::IsNumeric(wert)) return false;
  const double zahl = vb::CDbl(wert);
  // The range check keeps CLng inside int32; larger numbers are refused like non-numbers.
  if (zahl < -1e9 || zahl > 1e9) return false;
  zeile = vb::CLng(wert);
  return true;
}

}  // namespace

int32_t PeriodenGrenze(const std::string& text) { return DateVarToTm(vb::Variant(text), false); }

bool PeriodeVorschlagen(const ui::FlexGrid& dateien, std::string& von, std::string& bis) {
  if (dateien.Rows() < 2 || dateien.Cols() < 10) return false;
  // Mid from the third character drops the first two characters, for "Do  01.02.2024  12:00:00"
  // the weekday.
  const std::string t = vb::Mid(dateien.TextMatrix(1, 9), 3);
  if (!vb::IsDate(vb::Variant(t)) || vb::IsDate(vb::Variant(bis))) return false;
  bis = t;
  von = bis;
  return true;
}

std::string ZeitraumLoeschenFrage(const std::string& name, const std::string& dateiText,
                                  const std::string& von, const std::string& bis) {
  return name + " : Alle Daten aus " + name + "  " + dateiText + "]\r\n\r\nvon " + von +
         "\r\nbis " + bis + "\r\n\r\n werden gelöscht Wollen Sie fortfahren?";
}

bool ZeitraumLoeschen(db::Connection& rohdaten, const std::string& name, int32_t von, int32_t bis,
                      bool alleDateien, int32_t datei) {
  // This check also guarantees a TM condition exists before " AND DateiNr = ?" is appended.
  if (von <= 0 && bis <= 0) {
    LetzterFehler = kKeinZeitraum;
    return false;
  }
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return false;
  std::string sql = "DELETE FROM " + tabelle + " WHERE ";
  std::vector<vb::Variant> werte;
  if (von > 0) {
    sql += "TM >= ?";
    werte.emplace_back(von);
  }
  if (bis > 0) {
    sql += von > 0 ? " AND TM <= ?" : "TM <= ?";
    werte.emplace_back(bis);
  }
  if (!alleDateien) {
    sql += " AND DateiNr = ?";
    werte.emplace_back(datei);
  }
  // Both deletes share one transaction: when the MinMaxTm delete fails, the raw rows stay.
  return InEinerTransaktion(rohdaten, [&] {
    ExecuteBound(rohdaten, sql, werte);
    ExecuteBound(rohdaten, "DELETE FROM MinMaxTm WHERE Tabelle = ?", {vb::Variant(name)});
  });
}

bool ZeilenLeeren(ui::FlexGrid& grid, const std::string& vonZeile, const std::string& bisZeile,
                  const std::string& name, const std::string& vonNr, const std::string& bisNr,
                  int32_t datei, std::string& text25) {
  int32_t von = 0;
  int32_t bis = 0;
  if (!ZeileLesen(vonZeile, von) || !ZeileLesen(bisZeile, bis)) return false;
  const int32_t letzte = grid.Rows() - 1;
  if (von < 1 || bis < 1 || von > letzte || bis > letzte) return false;
  // With von > bis the loop runs zero times, yet the statement is still written; columns 0 to 3
  // keep their values.
  for (int32_t r = von; r <= bis; ++r) {
    for (int32_t c = 4; c < grid.Cols(); ++c) grid.SetTextMatrix(r, c, "");
  }
  text25 = "DELETE FROM " + name + "\r\n WHERE Nr >=  " + vonNr + " AND Nr <= " + bisNr +
           "\r\n AND DateiNr = " + std::to_string(datei);
  return true;
}

}  // namespace orvo
