/*
 * Writes grid rows back into the collector's raw table, whose name both saves first resolve with
 * RohtabelleAufloesen. ZeilenSpeichern handles one row at a time: it checks that the row's NR
 * exists and hands the row to ADO_GridZeileInTabelleSpeichern, and each failure goes to a message
 * box before the next row is tried. WerteSpeichern works inside one transaction: it updates the
 * input values of rows whose NR exists and inserts rows that have no NR, reporting progress
 * through `status` and polling `abbrechen`. It returns the update and insert counts only when the
 * transaction committed.
 */
#include "orvomaster/rawtools/raw_grid_saves.h"

#include <cmath>
#include <exception>
#include <vector>

#include "orvomaster/database/grid_row_save.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/rawtools/bound_count.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "orvomaster/rawtools/raw_table.h"
#include "orvomaster/rawtools/transaction.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace ui = platform::ui;
namespace vb = platform::vb;

// The earliest Tm the value save takes (rows before it are skipped).
constexpr int32_t kFruehesterTm = 325532800;

// The whole part of the cell's number (Val: an empty or non-numeric text gives 0).
int32_t Ganz(const ui::FlexGrid& grid, int32_t row, int32_t col) {
  // The number is cut toward zero: 3.9 gives 3 and -3.9 gives -3.
  return static_cast<int32_t>(std::trunc(vb::Val(grid.TextMatrix(row, col))));
}

}  // namespace

void ZeilenSpeichern(db::Connection& rohdaten, ui::FlexGrid& grid, const std::string& sammler,
                     int32_t dateiNr, int32_t von, int32_t bis) {
  // bis must be a grid row and von must lie past the header.
  if (bis >= grid.Rows() || von < 1) {
    ui::MsgBox("Bitte BisZeile eingeben", ui::vbOKOnly);
    return;
  }
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, sammler, tabelle)) {
    ui::MsgBox(LetzterFehler, ui::vbOKOnly);
    return;
  }
  // The header of the NR column names the key field that each row is stored under.
  const std::string schluessel = grid.TextMatrix(0, kSpalteNr);
  for (int32_t i = von; i <= bis; ++i) {
    // An empty or non-numeric NR gives 0 and takes the new-row path.
    const double k = vb::Val(grid.TextMatrix(i, kSpalteNr));
    const std::string fehler = "Fehler beim speichern Zeile " + std::to_string(i);
    if (k != 0) {
      vb::Variant wert(k);
      bool gespeichert = false;
      // Why the row was not stored; empty for an NR the table does not hold.
      std::string grund;
      try {
        // The count runs first, so an NR the table lacks gets the bare message with no reason.
        if (AnzahlGebunden(rohdaten, "SELECT COUNT(*) FROM " + tabelle + " WHERE NR = ?", {wert}) >
            0) {
          gespeichert =
              ADO_GridZeileInTabelleSpeichern(rohdaten, tabelle, schluessel, wert, grid, i) == 0;
          if (!gespeichert) grund = " : " + LetzterFehler;
        }
      } catch (const std::exception& e) {
        LetzterFehler = e.what();
        grund = " : " + LetzterFehler;
      }
      if (!gespeichert) ui::MsgBox(fehler + grund, ui::vbOKOnly);
    } else if (dateiNr == 0) {
      // A new row is stored with key value 0, and only for memory file 0.
      vb::Variant neu(0);
      if (ADO_GridZeileInTabelleSpeichern(rohdaten, tabelle, schluessel, neu, grid, i) != 0) {
        ui::MsgBox(fehler + " : " + LetzterFehler, ui::vbOKOnly);
      }
    } else {
      ui::MsgBox(
          "Speichern nicht möglich weil keine vorhandene Zeile und Dateienummer nicht 0 ist. "
          "(Dateinr=" +
              std::to_string(dateiNr),
          ui::vbOKOnly);
    }
  }
}

WerteSpeichernErgebnis WerteSpeichern(db::Connection& rohdaten, const ui::FlexGrid& grid,
                                      const TolvTyp& sammler, int32_t dateiNr, int32_t von,
                                      int32_t bis,
                                      const std::function<void(const std::string&)>& status,
                                      const std::function<bool()>& abbrechen) {
  WerteSpeichernErgebnis ergebnis;
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, sammler.iername, tabelle)) return ergebnis;
  // A file number outside HS_Datei gives n = 0: inserts then carry no value columns, and updates
  // are skipped but still counted.
  const int32_t n = dateiNr >= 0 && dateiNr < static_cast<int32_t>(std::size(sammler.HS_Datei))
                        ? sammler.HS_Datei[dateiNr].HS_AnzEing
                        : 0;
  // The Tm of the von row is the lower bound for both existence checks, so table rows before it
  // are never matched.
  const int32_t tm0 = Ganz(grid, von, kSpalteTm);
  const std::string bisText = std::to_string(bis);
  std::string spalten;
  std::string platzhalter;
  // Built once for all rows; for n = 2 they give ", E001, E002" and ", ?, ?".
  for (int32_t j = 1; j <= n; ++j) {
    spalten += ", " + RawValueColumn(j);
    platzhalter += ", ?";
  }
  int32_t geaendert = 0;
  int32_t neu = 0;
  ergebnis.gespeichert = InEinerTransaktion(rohdaten, [&] {
    for (int32_t row = von; row <= bis; ++row) {
      if (abbrechen()) break;
      const int32_t tm = Ganz(grid, row, kSpalteTm);
      // An empty or non-numeric Tm reads as 0 and falls below this bound, so such rows are
      // skipped.
      if (tm < kFruehesterTm) continue;
      status("Bearbeite Zeile " + std::to_string(row) + " von " + bisText);
      const int32_t k = Ganz(grid, row, kSpalteNr);
      const std::string wo = " WHERE DateiNr = ? AND Tm >= ?";
      // An NR not found among the file's rows from tm0 on is skipped, not inserted.
      if (k != 0) {
        if (AnzahlGebunden(rohdaten, "SELECT COUNT(*) FROM " + tabelle + wo + " AND NR = ?",
                           {vb::Variant(dateiNr), vb::Variant(tm0), vb::Variant(k)}) == 0) {
          continue;
        }
      } else if (AnzahlGebunden(rohdaten, "SELECT COUNT(*) FROM " + tabelle + wo + " AND Tm = ?",
                                {vb::Variant(dateiNr), vb::Variant(tm0), vb::Variant(tm)}) > 0) {
        continue;
      }
      std::vector<vb::Variant> werte;
      bool abgebrochen = false;
      for (int32_t j = 1; j <= n; ++j) {
        status("Bearbeite Spalte " + std::to_string(row) + " von " + bisText + "  und  Eing " +
               std::to_string(j) + " von " + std::to_string(n));
        if (abbrechen()) {
          abgebrochen = true;
          break;
        }
        // Input j is read from column SatzNr + j, so input 1 comes from column 5.
        werte.emplace_back(ZahlAusText(vb::Variant(grid.TextMatrix(row, kSpalteSatzNr + j))));
      }
      // The break ends the loop normally, so the transaction still commits the rows already
      // written.
      if (abgebrochen) break;  // the row being filled is dropped
      if (k != 0) {
        std::string sets;
        for (int32_t j = 1; j <= n; ++j) sets += (j > 1 ? ", " : "") + RawValueColumn(j) + " = ?";
        // The NR is bound last, for the WHERE clause.
        werte.emplace_back(k);
        if (n > 0)
          ExecuteBound(rohdaten, "UPDATE " + tabelle + " SET " + sets + " WHERE NR = ?", werte);
        ++geaendert;
      } else {
        int32_t t = tm;
        // SatzNr is stored as 0, so a gap row marked -2 in the grid lands with 0.
        std::vector<vb::Variant> zeile{vb::Variant(tm), vb::Variant(TmToDateTage(t)),
                                       vb::Variant(dateiNr), vb::Variant(0),
                                       vb::Variant(sammler.Databox_id)};
        zeile.insert(zeile.end(), werte.begin(), werte.end());
        ExecuteBound(rohdaten,
                     "INSERT INTO " + tabelle + " (Tm, DT, DateiNr, SatzNr, Databox_ID" + spalten +
                         ") VALUES (?, ?, ?, ?, ?" + platzhalter + ")",
                     zeile);
        ++neu;
      }
    }
  });
  // The counts are reported only after a commit; a rollback leaves them at 0.
  if (ergebnis.gespeichert) {
    ergebnis.geaendert = geaendert;
    ergebnis.neu = neu;
  }
  return ergebnis;
}

}  // namespace orvo
