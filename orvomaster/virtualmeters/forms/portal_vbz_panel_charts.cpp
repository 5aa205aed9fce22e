// The saved charts of the portal window, the Tm columns of the formula meter list, the
// clipboard copies and the date pickers.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <cstdlib>

#include "orvomaster/database/query_lists.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/date_picker.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/meter_readings_store.h"
#include "orvomaster/portal/portal_list_grids.h"
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"
#include "orvomaster/virtualmeters/formula_notation.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// The colour value (lowest byte red) of a text "#RRGGBB"; -1 for an empty or other text.
int32_t Farbe(const std::string& text) {
  // Only exactly seven characters passing the check (a '#' and six hex digits) give a colour;
  // 'rot' or an empty colour text returns -1, so the row keeps its colour.
  if (text.size() != 7 || text[0] != '#') return -1;
  for (size_t i = 1; i < 7; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return -1;
  }
  // The bytes are reordered so that red is lowest: '#0000FF' gives rgb 0x0000FF, so blau is 0xFF
  // and the result 0xFF0000, the value the chart test expects for blue.
  const int32_t rgb = static_cast<int32_t>(std::strtol(text.c_str() + 1, nullptr, 16));
  const int32_t rot = (rgb >> 16) & 0xFF;
  const int32_t gruen = (rgb >> 8) & 0xFF;
  const int32_t blau = rgb & 0xFF;
  return rot | (gruen << 8) | (blau << 16);
}

}  // namespace

// Refills List2 with the saved charts whose name contains ENPI, sorted by name; the chart name is
// each item's text and indy_chart_id is passed as the id field.
void LumioVbzPanel::Lumio_EnPi_Dia_Load_in_Listbox() {
  std::string sql =
      " SELECT * from lumio_saved_indy_charts Where indy_chart_name Like '%ENPI%'"
      " ORDER BY indy_chart_name";
  // Cleared first, so a reload never keeps the previous entries.
  List2->clear();
  // -3 is an empty list, no failure.
  const int16_t rc =
      ADO_ListBoxFuellen(adoExport, sql, *List2, "indy_chart_name", "indy_chart_id", vb::Variant());
  // Only -1 and -2 count as failures here; any other code stays silent.
  if (rc == -1 || rc == -2) ui::MsgBox("Fehler beim laden  " + LetzterFehler);
}

// Loads the meters of the chart picked in List2 into MSFlexGrid9, one row per chart meter. The
// columns follow the SELECT: chart id, chart name, meter_id in column 2, then the colour, formula
// and type columns that MSFlexGrid9_Click finds by header.
void LumioVbzPanel::List2_Click() {
  QListWidgetItem* item = List2->currentItem();
  // Without a current item nothing is loaded.
  if (item == nullptr) return;
  // The chart id comes from the item's user role data.
  const int32_t chart = item->data(Qt::UserRole).toInt();
  const int32_t zeilen = BoundQueryInGrid(
      adoExport,
      " SELECT lumio_saved_indy_charts.indy_chart_id , indy_chart_name"
      " , lumio_meters.meter_id , lumio_meters.meter_lznr , lumio_meters.meter_name"
      " , meter_index , meter_index_color , meter_arithmetic_formular"
      " , meter_type_id FROM lumio_saved_indy_charts"
      " INNER JOIN  lumio_saved_indy_charts_meter"
      " ON  lumio_saved_indy_charts.indy_chart_id ="
      " lumio_saved_indy_charts_meter.indy_chart_id"
      " INNER JOIN lumio_meters"
      " on  lumio_saved_indy_charts_meter.meter_id = lumio_meters.meter_id"
      " WHERE lumio_saved_indy_charts.indy_chart_id = ?",
      {vb::Variant(chart)}, *MSFlexGrid9);
  // A negative count is a failed query; zero rows is no error.
  if (zeilen < 0) ui::MsgBox("Fehler beim laden  " + LetzterFehler);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid8, breite, 0);
}

// Handles a row of the chart meter list. It colours the row from meter_index_color and, for a
// formula meter (meter_type_id 3), shows its formula in Label5 and its parts in MSFlexGrid8.
void LumioVbzPanel::MSFlexGrid9_Click() {
  ui::FlexGrid& g = *MSFlexGrid9;
  const int32_t a = g.Row();
  // The header row and rows past the end do nothing.
  if (a < 1 || a >= g.Rows()) return;
  // Column 2 holds lumio_meters.meter_id, by the column order of List2_Click's SELECT.
  const int32_t mid = static_cast<int32_t>(vb::Round(vb::Val(g.TextMatrix(a, 2))));
  // Headers are matched by name, so the work follows the column order: the colour column comes
  // before meter_type_id and is applied even when the loop then stops.
  for (int32_t i = 1; i < g.Cols(); ++i) {
    const std::string kopf = g.TextMatrix(0, i);
    if (kopf == "meter_index_color") {
      const int32_t farbe = Farbe(g.TextMatrix(a, i));
      if (farbe >= 0) FlexGridZeileFaerben(g, farbe, a);
    } else if (kopf == "meter_type_id") {
      // Any other type clears the window's parts grid MSFlexGrid2 and leaves Label5 and
      // MSFlexGrid8 as they were, still showing the last formula meter.
      if (vb::Val(g.TextMatrix(a, i)) != 3) {
        MSFlexGrid2->Clear();
        break;
      }
      // The column just before meter_type_id is meter_arithmetic_formular; the replacement turns,
      // for instance, 'Z01xZ02÷4' into 'Z01*Z02/4'.
      std::string formel = g.TextMatrix(a, i - 1);
      Label5->setText(QString::fromStdString(FormelZeichenErsetzen(formel)));
      // Gets the parts of meter mid with their index 1 data, ordered by Z number, so Z01 comes
      // before Z02 whatever order the parts were stored in.
      const int32_t teile =
          BoundQueryInGrid(adoExport,
                           " SELECT Lumio_meters.meter_id ,meter_name,meter_factor,meter_impulse,"
                           "meter_value_offset,meter_digits,index_type_id,"
                           " lumio_arithmetic_meter_parts.meter_z_nr"
                           " from lumio_arithmetic_meter_parts INNER JOIN Lumio_meters"
                           " ON Lumio_meters.meter_id = lumio_arithmetic_meter_parts.meter_id"
                           " INNER JOIN lumio_meter_indices"
                           " ON Lumio_meters.meter_id = lumio_meter_indices.meter_id"
                           " Where a_meter_id = ? AND lumio_meter_indices.index_id = 1"
                           " ORDER BY lumio_arithmetic_meter_parts.meter_z_nr",
                           {vb::Variant(mid)}, *MSFlexGrid8);
      if (teile < 0) ui::MsgBox("Fehler beim laden  " + LetzterFehler);
    }
  }
}

// Appends the columns TmMin and TmMax after the grid's last column and fills them for each data
// row from the meter id in column 0. Each call adds two more columns, so on a grid that was not
// reloaded the pairs repeat.
void LumioVbzPanel::TmMinMax_in_Grid_Eintragen(ui::FlexGrid& grid) {
  const int32_t erste = grid.Cols();
  grid.SetCols(erste + 2);
  grid.SetTextMatrix(0, erste, "TmMin");
  grid.SetTextMatrix(0, erste + 1, "TmMax");
  bool fehler = false;
  for (int32_t r = 1; r < grid.Rows(); ++r) {
    const int32_t id = static_cast<int32_t>(vb::Round(vb::Val(grid.TextMatrix(r, 0))));
    int32_t max_tm = 0;
    int32_t min_tm = 0;
    double max_wert = 0;
    double min_wert = 0;
    // A negative result marks the run as failed and leaves that row's cells empty; a successful
    // read writes the smallest and largest Tm as plain integers.
    if (Lumio_meter_GetTmMinMax_und_ZStandMinMax(adoExport, MandantNr, id, max_tm, max_wert, min_tm,
                                                 min_wert, 1) >= 0) {
      grid.SetTextMatrix(r, erste, std::to_string(min_tm));
      grid.SetTextMatrix(r, erste + 1, std::to_string(max_tm));
    } else {
      fehler = true;
    }
  }
  // The rows whose span could not be read keep empty cells; the failure is shown once.
  if (fehler) ui::MsgBox("Fehler beim laden  " + LetzterFehler);
}

// Copies only when the mouse is over the top-left cell, row 0 column 0; a click or double click
// elsewhere does nothing.
void LumioVbzPanel::GridKopieren(ui::FlexGrid& grid) {
  if (grid.MouseRow() == 0 && grid.MouseCol() == 0) FlexGridInZwischenablage(grid);
}

// Only the date boxes Text6(0) and Text6(2) open the picker; the filter box Text6(1) is ignored.
void LumioVbzPanel::Text6_DblClick(int index) {
  if (index != 0 && index != 2) return;
  frmCalendar kalender(this);
  // exec blocks in a modal event loop until the picker closes.
  kalender.exec();
  // An empty Tag, as after Cancel, keeps the old text.
  if (!kalender.Tag().empty()) Text6[index]->setText(QString::fromStdString(kalender.Tag()));
}

}  // namespace orvo
