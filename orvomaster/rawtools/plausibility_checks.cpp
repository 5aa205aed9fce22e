/*
 * Runs the three checks of the raw-row table over a FlexGrid of texts. Each check first empties
 * the correction list with KorrekturlisteNeu, then walks the chosen grid columns, clipped to the
 * grid. It reads cells as numbers through Wert, colours flagged cells through ZelleFaerben and
 * appends proposals through Vorschlag, then returns a message that starts with KopfZeile. Each
 * step sits in its own try, so a failing cell costs only that step. PruefSpalten and
 * SpaltenFeldZahl turn the panel's fields into the column range that the spike and backwards
 * checks take.
 */
#include "orvomaster/rawtools/plausibility_checks.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/number_text.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// A negative index, or one at Rows() or Cols(), is outside the grid, so a neighbour beyond the
// first or last row reads as a missing cell.
bool HatZelle(const ui::FlexGrid& grid, int32_t row, int32_t col) {
  return row >= 0 && col >= 0 && row < grid.Rows() && col < grid.Cols();
}

// The text of a cell; a cell that does not exist gives "".
std::string Zelle(const ui::FlexGrid& grid, int32_t row, int32_t col) {
  return HatZelle(grid, row, col) ? grid.TextMatrix(row, col) : std::string();
}

double Wert(const ui::FlexGrid& grid, int32_t row, int32_t col) {
  return ZahlAusText(vb::Variant(Zelle(grid, row, col)), "");
}

// A number as the regional settings write it ("12,5").
std::string ZahlText(double zahl) { return vb::CStr(vb::Variant(zahl)); }

// The value column of grid column `col`: "E" and the input number as three digits.
std::string Eingang(int32_t col) {
  // The input number is the grid column less four: column 5 gives E001 and column 20 gives E016. A
  // column left of 4 puts a sign before the digits, so column 3 gives E-001.
  const int32_t n = col - 4;
  std::string ziffern = std::to_string(n < 0 ? -n : n);
  if (ziffern.size() < 3) ziffern.insert(0, 3 - ziffern.size(), '0');
  return std::string("E") + (n < 0 ? "-" : "") + ziffern;
}

// Appends one row to the list; `zellen` must hold at least five texts, in the order Nr, Eing,
// Wert, Neu, Zeile.
void Vorschlag(ui::FlexGrid& liste, const std::vector<std::string>& zellen) {
  const int32_t zeile = liste.Rows();
  liste.SetRows(zeile + 1);
  for (int32_t c = 0; c < 5; ++c) liste.SetTextMatrix(zeile, c, zellen[c]);
}

// Moves the grid's current cell to (row, col) and narrows the selection to that column before it
// sets the colour; the grid keeps that position afterwards.
void ZelleFaerben(ui::FlexGrid& grid, int32_t row, int32_t col, int32_t farbe) {
  grid.SetRow(row);
  grid.SetCol(col);
  grid.SetColSel(col);
  grid.SetCellBackColor(farbe);
}

// The common first line of every closing message.
std::string KopfZeile(const ui::FlexGrid& grid, int32_t fehler) {
  // Rows() - 1 leaves out the header row, so a grid of 4 rows reports 3 lines checked.
  return std::to_string(grid.Rows() - 1) + " Zeilen geprüft Fehler : " + std::to_string(fehler) +
         "\r\n";
}

// Colours data rows `von` to the last white, passing over a row that refuses.
void ZeilenWeiss(ui::FlexGrid& grid, int32_t von) {
  for (int32_t r = von; r < grid.Rows(); ++r) {
    try {
      FlexGridZeileFaerben(grid, kFarbeWeiss, r);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

int32_t SpaltenFeldZahl(const std::string& text) {
  const double zahl = vb::Round(vb::Val(text));
  // A value outside the int32 range gives 0 instead of going through the cast.
  if (zahl > 2147483647.0 || zahl < -2147483648.0) return 0;
  return static_cast<int32_t>(zahl);
}

void PruefSpalten(const std::string& knotenAdr, const std::string& vonText,
                  const std::string& bisText, int32_t& erste, int32_t& letzte) {
  // Only the exact text "2520" ignores both fields; "25200" still reads them.
  if (knotenAdr == "2520") {
    erste = 14;
    letzte = 38;
    return;
  }
  erste = SpaltenFeldZahl(vonText);
  letzte = SpaltenFeldZahl(bisText);
}

void KorrekturlisteNeu(ui::FlexGrid& liste) {
  // The headers are written after Clear, which would otherwise wipe them.
  liste.SetRows(1);
  liste.SetCols(5);
  liste.Clear();
  const char* koepfe[] = {"Nr", "Eing", "Wert", "Neu", "Zeile"};
  for (int32_t c = 0; c < 5; ++c) liste.SetTextMatrix(0, c, koepfe[c]);
}

std::string SpitzenPruefen(ui::FlexGrid& grid, ui::FlexGrid& liste, int32_t erste, int32_t letzte) {
  KorrekturlisteNeu(liste);
  // All data rows go white first, so red left by an earlier run is cleared and only this run's
  // spikes stay coloured.
  ZeilenWeiss(grid, 1);
  int32_t fehler = 0;
  for (int32_t c = std::max(erste, 0); c <= letzte && c < grid.Cols(); ++c) {
    // Only rows 2 to Rows() - 2 are examined, because the first and last data rows lack a
    // neighbour and are never flagged. Example 10, 50, 20: 10 < 50, 20 < 50 and 10 <= 20, so row 2
    // turns red and is listed with Neu "10".
    for (int32_t i = 2; i <= grid.Rows() - 2; ++i) {
      try {
        const double cur = Wert(grid, i, c);
        const double prev = Wert(grid, i - 1, c);
        const double next = Wert(grid, i + 1, c);
        if (!(next < cur && prev < cur && prev <= next)) continue;
        ZelleFaerben(grid, i, c, kFarbeRot);
        // A spike whose value above is 0 or less stays red, but it is neither listed nor counted
        // in the message.
        if (prev <= 0) continue;
        Vorschlag(liste, {grid.TextMatrix(i, 0), Eingang(c), ZahlText(cur),
                          grid.TextMatrix(i - 1, c), std::to_string(i)});
        ++fehler;
      } catch (const std::exception&) {
        // The step is passed over; the check goes on.
      }
    }
  }
  return KopfZeile(grid, fehler);
}

std::string RueckgaengePruefen(ui::FlexGrid& grid, ui::FlexGrid& liste, int32_t erste,
                               int32_t letzte, int32_t& ersteZeile) {
  KorrekturlisteNeu(liste);
  // With only the header row, letzteDaten is 0, the loops below do not run and the message counts
  // 0 lines.
  const int32_t letzteDaten = grid.Rows() - 1;
  // Without a data row the header row does not stand in for the last one.
  const std::string letzteNr = letzteDaten >= 1 ? Zelle(grid, letzteDaten, 0) : std::string();
  // The report opens with this statement text, built from the last row's NR, the first row's NR
  // and row 1 of column 14. Missing cells leave gaps in it, and the first report line follows it
  // without a line break.
  std::string bericht = "select E010 from Z2520 where Nr < " + letzteNr + " AND nr > " +
                        Zelle(grid, 1, 0) + " AND DateiNr = 0" + " AND E010 < " +
                        Zelle(grid, 1, 14);
  // Row 1 is not whitened here, unlike in the spike check.
  ZeilenWeiss(grid, 2);
  ersteZeile = 0;
  int32_t fehler = 0;
  for (int32_t c = std::max(erste, 0); c <= letzte && c < grid.Cols(); ++c) {
    // The column's last value, rounded, is the proposal for a drop that is not a single dip but
    // lies below it.
    const double letzterWert = vb::Round(Wert(grid, letzteDaten, c));
    for (int32_t z = 2; z <= letzteDaten; ++z) {
      try {
        const double cur = Wert(grid, z, c);
        const double prev = Wert(grid, z - 1, c);
        if (!(cur < prev)) continue;
        ++fehler;
        bericht += "Nr = " + grid.TextMatrix(z, 0) + " Zeile = " + std::to_string(z) +
                   " Eing = " + std::to_string(c - 4) + "\r\n";
        // It is set only once across all columns, so it holds the first drop of the first column
        // that has one, not necessarily the smallest row.
        if (ersteZeile == 0) ersteZeile = z;
        ZelleFaerben(grid, z, c, kFarbeRot);
        // The last row counts as a dip without a next value being read. Example 100, 90, 95, 120:
        // at row 2 the next value 95 is above 90 but below 100, so there is no dip; 90 is below
        // the last value 120, which becomes Neu. In 100, 90, 80, 80 neither rule fires, so both
        // drops are counted but not listed.
        bool senke = z == letzteDaten;
        if (!senke) {
          const double next = Wert(grid, z + 1, c);
          senke = cur < next && prev <= next;
        }
        if (senke) {
          Vorschlag(liste, {grid.TextMatrix(z, 0), Eingang(c), ZahlText(cur),
                            grid.TextMatrix(z - 1, c), ""});
        } else if (cur < letzterWert) {
          Vorschlag(liste,
                    {grid.TextMatrix(z, 0), Eingang(c), ZahlText(cur), ZahlText(letzterWert), ""});
        }
      } catch (const std::exception&) {
      }
    }
  }
  return KopfZeile(grid, fehler) + bericht;
}

std::string NullWerteInterpolieren(ui::FlexGrid& grid, ui::FlexGrid& liste, int32_t erste,
                                   int32_t letzte, const std::function<void()>& pumpe) {
  KorrekturlisteNeu(liste);
  // The swap lets columns given right to left, such as 7 to 6, still run.
  if (erste > letzte) std::swap(erste, letzte);
  int32_t geaendert = 0;
  for (int32_t c = std::max(erste, 0); c <= letzte && c < grid.Cols(); ++c) {
    // letzterGuter moves on only when a row at or above it comes while no run is open; the row
    // that closes a run does not become it.
    double letzterGuter = vb::Round(Wert(grid, 1, c));
    int32_t laufStart = 0;
    for (int32_t z = 2; z < grid.Rows(); ++z) {
      try {
        const double cur = Wert(grid, z, c);
        if (cur < letzterGuter) {
          // laufStart is the row before the first low value; 0 means no run is open.
          if (laufStart == 0) laufStart = z - 1;
        } else if (laufStart > 0) {
          // The gap from letzterGuter to the closing value is split over the rows from laufStart
          // to z and cut towards zero. Example 100, 0, 0, 130: 30 / 3 = 10 gives 110 and 120. In
          // 100, 0, 106, 0, 0, 0, 130 the second run still measures from 100: 30 / 4 = 7, added to
          // 106, gives 113, 120 and 127.
          const double differenz = vb::Round(cur - letzterGuter);
          const double schritt = std::trunc(differenz / (z - laufStart));
          for (int32_t r = laufStart + 1; r < z; ++r) {
            // Each new value builds on the text of the row above, which the previous step has just
            // rewritten.
            const double neu = vb::CDbl(vb::Variant(grid.TextMatrix(r - 1, c))) + schritt;
            const std::string alt = grid.TextMatrix(r, c);
            // Eing here is the grid's header text of the column, not the Eingang number.
            Vorschlag(liste,
                      {grid.TextMatrix(r, 0), grid.TextMatrix(0, c), alt, ZahlText(neu), ""});
            grid.SetTextMatrix(r, c, ZahlText(neu));
            ++geaendert;
            // The whole row goes red before its cell goes green, so the green is not painted over.
            FlexGridZeileFaerben(grid, kFarbeRot, r);
            ZelleFaerben(grid, r, c, kFarbeGruen);
          }
          laufStart = 0;
        } else {
          letzterGuter = vb::Round(cur);
        }
      } catch (const std::exception&) {
      }
      // It is called once per examined row, failed steps included, so five data rows in one column
      // give four calls.
      if (pumpe) pumpe();
    }
  }
  // The count is of values changed, shown under the heading "Fehler".
  return KopfZeile(grid, geaendert);
}

}  // namespace orvo
