/*
 * Resize and grid events of VbzListenFenster. A click on MSFlexGrid1 loads the selected liste row
 * into the current LZ number, formula and parts, then refreshes the period and parts grid
 * MSFlexGrid2 through cmdZeitRaum_Click. A double click on MSFlexGrid2 appends part details from
 * VbzTeilDetailsLaden. Failures while measuring column widths are swallowed, and the current row
 * is set back afterwards where the code needs it.
 */
#include <QtWidgets/QGroupBox>
#include <exception>
#include <vector>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "orvomaster/virtualmeters/list_commands.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

void VbzListenFenster::Form_Resize() {
  // Returns while Frame1 is not set.
  if (Frame1 == nullptr) return;
  // A window made very small would give negative widths: the widths set so far stay.
  const int breite = width() - Px(120);
  if (breite <= 0) return;
  Frame1->resize(breite, Frame1->height());
  Frame2->resize(breite, Frame2->height());
  Frame3->resize(breite, Frame3->height());
  // The grids take the frame width less Px(120) and the left offset of MSFlexGrid1.
  const int raster = breite - Px(120) - MSFlexGrid1->x();
  if (raster <= 0) return;
  MSFlexGrid1->resize(raster, MSFlexGrid1->height());
  MSFlexGrid2->resize(raster, MSFlexGrid2->height());
}

void VbzListenFenster::MSFlexGrid1_Click() {
  const Sanduhr sanduhr;
  const int32_t zeile = MSFlexGrid1->Row();
  if (zeile < 1 || zeile > static_cast<int32_t>(liste.size())) return;
  VbzListenZeile& z = liste[zeile - 1];
  // The VBZLNr cell gives the starting LZ number passed to VBZ_In_GridEintragen.
  AktLznr = vb::CLng(vb::Variant(ZellenWert(z.VBZLNr)));
  // A two-column parts grid is widened to four before it is filled.
  if (MSFlexGrid2->Cols() == 2) MSFlexGrid2->SetCols(4);
  VBZ_In_GridEintragen(z, auswahl, AktFormelTxt, AktLznr, LznrTxt);
  if (MSFlexGrid1->Cols() > 7) MSFlexGrid1->SetTextMatrix(zeile, 7, z.DName);
  cmdZeitRaum_Click();
  try {
    FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid1);
  } catch (const std::exception&) {
  }
  // Measuring widths moves the current cell, so the clicked row is selected again.
  MSFlexGrid1->SetRow(zeile);
  MSFlexGrid1->SetTextMatrix(0, 7, "DName");
  FlexGridZeileMarkieren(*MSFlexGrid1, -1);
}

void VbzListenFenster::cmdZeitRaum_Click() {
  if (MSFlexGrid2->Cols() == 2) MSFlexGrid2->SetCols(4);
  // A copy of the current file name goes in by reference and is written back, so the call may
  // change auswahl.AktVBZDateiName.
  std::string datei = auswahl.AktVBZDateiName;
  VerfuegbarePeakzeitraeumeEintragen(datei, auswahl, AktLznr);
  auswahl.AktVBZDateiName = datei;
  TeileAnzeigen();
  try {
    FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid2);
  } catch (const std::exception&) {
  }
}

void VbzListenFenster::MSFlexGrid2_DblClick() {
  ui::FlexGrid& g = *MSFlexGrid2;
  const int32_t mausZeile = g.MouseRow();
  const int32_t mausSpalte = g.MouseCol();
  // A double click on the corner cell copies the grid to the clipboard. Another header cell takes
  // every data row, and a data cell takes only the current row.
  if (mausZeile == 0 && mausSpalte == 0) {
    FlexGridInZwischenablage(g);
    return;
  }
  const Sanduhr sanduhr;
  std::vector<int32_t> zeilen;
  if (mausZeile == 0) {
    for (int32_t r = 1; r < g.Rows(); ++r) zeilen.push_back(r);
  } else {
    zeilen.push_back(g.Row());
  }
  g.SetCols(10);
  for (const int32_t r : zeilen) {
    const double lznr = ZellenWert(g.TextMatrix(r, 0));
    // Rows without a positive LZ number in column 0, or without details, are skipped. The headers
    // are written only when at least one row has details.
    if (lznr <= 0) continue;
    const auto details = VbzTeilDetailsLaden(vb::CLng(vb::Variant(lznr)));
    if (!details) continue;
    const std::pair<const char*, const std::string*> spalten[] = {
        {"Eing", &details->eingang},
        {"TaGem", &details->taGem},
        {"TaBasis", &details->taBasis},
        {"Zählername", &details->name},
        {"DName", &details->datei}};
    // The details fill columns 4 to 8, from Eing to DName, which is why the grid is widened to 10
    // columns.
    for (int32_t k = 0; k < 5; ++k) {
      g.SetTextMatrix(0, 4 + k, spalten[k].first);
      g.SetTextMatrix(r, 4 + k, *spalten[k].second);
    }
  }
  try {
    FlexGridSpaltenBreiteAusText(*this, g);
  } catch (const std::exception&) {
  }
}

}  // namespace orvo
