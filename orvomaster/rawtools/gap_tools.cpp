/*
 * Implements the raw-row grid's gap tools: stepping to the next row without NR or Tm, copying the
 * row above a range into it, turning a position field into a memory position, reading a position
 * range from a collector, and moving input read times back to a row's Tm. Grid cells are read
 * through Zahl, so a missing cell counts as 0. LueckeFuellen is the only one that reads the global
 * busy state and the collector; the others work on the grid or the element alone.
 */
#include "orvomaster/rawtools/gap_tools.h"

#include <algorithm>
#include <exception>
#include <regex>

#include "orvomaster/acquisition/position_range_read.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/busy_hold.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// The leading number of a cell, rounded to a whole number; 0 for a cell that does not exist.
double Zahl(const ui::FlexGrid& grid, int32_t row, int32_t col) {
  // Out-of-range rows and columns give 0, so callers can probe a row or column without checking
  // the grid's size first.
  if (row < 0 || col < 0 || row >= grid.Rows() || col >= grid.Cols()) return 0;
  return vb::Val(grid.TextMatrix(row, col));
}

}  // namespace

bool NaechsteLuecke(ui::FlexGrid& grid, const std::function<void()>& klick) {
  FlexGridZeileMarkieren(grid, -1);
  // Starting on a gap row (Tm 0) skips it, so repeated calls move on: from row 4 of the gap rows 4
  // to 6 the step goes to 5, and the search from 6 finds 6.
  if (Zahl(grid, grid.Row(), 3) == 0 && grid.Row() + 1 < grid.Rows()) grid.SetRow(grid.Row() + 1);
  for (int32_t r = grid.Row() + 1; r < grid.Rows(); ++r) {
    if (Zahl(grid, r, 3) != 0 && Zahl(grid, r, 0) != 0) continue;
    grid.SetRow(r);
    int32_t oben = r - 1;
    FlexGridTopRowSetzen(grid, oben);
    if (klick) klick();
    FlexGridZeileMarkieren(grid, -1);
    return true;
  }
  return false;
}

std::string AnalogAuffuellen(ui::FlexGrid& grid, int32_t datei, int32_t anzEing, int32_t vonZeile,
                             int32_t bisZeile) {
  if (vonZeile == 0 || bisZeile == 0) return "";
  if (vonZeile < 2) return kVonZeileAb2;
  const int32_t bis = std::min(bisZeile, grid.Rows() - 1);
  const int32_t letzteSpalte = std::min(anzEing + 4, grid.Cols() - 1);
  // Columns run outer and rows inner, so SatzNr, DateiNr and the colour are set again for each
  // column; with anzEing 0 the loop never runs and no row changes. With anzEing 2 on an
  // eight-column grid the last column is min(6, 7) = 6.
  for (int32_t c = 5; c <= letzteSpalte; ++c) {
    const std::string wert =
        vb::CStr(vb::Variant(ZahlAusText(vb::Variant(grid.TextMatrix(vonZeile - 1, c)))));
    for (int32_t r = vonZeile; r <= bis; ++r) {
      grid.SetTextMatrix(r, c, wert);
      grid.SetTextMatrix(r, 4, "-2");
      grid.SetTextMatrix(r, 1, std::to_string(datei));
      FlexGridZeileFaerben(grid, kFarbeAufgefuellt, r);
    }
  }
  return "";
}

bool SpeicherPosition(const ui::FlexGrid& grid, const std::string& feld, int32_t& position) {
  // At most nine digits, so std::stoi always fits in int32_t.
  static const std::regex kGanzeZahl(R"(\s*\d{1,9}\s*)");
  if (!std::regex_match(feld, kGanzeZahl)) return false;
  position = std::stoi(feld);
  for (int32_t r = 1; r < grid.Rows(); ++r) {
    // The first row whose NR equals the number wins; with no such row, position keeps the number
    // from the field itself.
    if (grid.Cols() > 4 && Zahl(grid, r, 0) == position) {
      position = static_cast<int32_t>(vb::Round(Zahl(grid, r, 4)));
      return true;
    }
  }
  return true;
}

std::string LueckeFuellen(LueckeLink& link, int32_t datei, TolvTyp& station, int32_t von,
                          int32_t bis, bool zyklusLaeuft) {
  if (Beschaeftigt == 1 || zyklusLaeuft) return kBeschaeftigt;
  // Served from the event loop of an import whose block of raw rows is open: the rows read
  // would go into its transaction, unseen by its duplicate test and lost with its rollback.
  if (RohdatenBloeckeOffen > 0) return kRohdatenBlockOffen;
  vb::Variant rc;
  {
    // The guard's scope ends right after the read, so Beschaeftigt is held only while reading and
    // released before the result is judged.
    BeschaeftigtHalten halten;
    rc = ADO_Tolv_DatenholenVonPosBisPos(link.tcp, link.comm, datei, station, link.status,
                                         link.protokoll, von, bis, 0);
  }
  if (!rc.IsEmpty() && vb::CLng(rc) == 0) return "";
  return "Fehler beim lesen : rc= " + vb::CStr(rc) + "  " + LetzterFehler;
}

std::string NachtragenVorbereiten(const ui::FlexGrid& grid, TolvTyp& element) {
  const double tm = vb::Round(Zahl(grid, grid.Row(), 3));
  // !(tm > 0) also refuses a NaN; the upper bound keeps the cast to int32_t in range.
  if (!(tm > 0) || tm > 2147483647.0) return kKeineZeit;
  // Eing is used from index 1, so at most size - 1 inputs are set even when AnzEing is larger.
  const int32_t anz =
      std::min<int32_t>(element.AnzEing, static_cast<int32_t>(element.Eing.size()) - 1);
  for (int32_t i = 1; i <= anz; ++i) element.Eing[i].PeakLastReadTm = static_cast<int32_t>(tm);
  return "";
}

}  // namespace orvo
