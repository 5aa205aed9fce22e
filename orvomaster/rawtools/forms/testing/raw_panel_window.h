#pragma once

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_tables.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/testing/snapshot.h"

// For tests of the raw-data panel: Mandant 005 (MeterListWindow) with the Tolv collectors
// S0012 (selected, grid row 1) and S0013 (row 2), each with a raw table of three inputs in the
// program's layout on the embedded engine; the panel Frame10 in the window, its memory-file
// list holding files 0 to 3, and helpers that click grid cells with the mouse.
namespace orvo::testing {

class RawPanelWindow : public MeterListWindow {
 public:
  RawPanelWindow() {
    rohdatenTyp = 1;
    TolvListe.resize(3);
    Sammler(1, "S0012");
    Sammler(2, "S0013");
    fenster.resize(880, 560);
    panel = new Frame10(&fenster);
    panel->AuswahlElement = [this]() -> TolvTyp* { return &TolvListe[static_cast<size_t>(zeile)]; };
    panel->lbStatus = s.lbstatus;
    platform::ui::FlexGrid& dateien = *panel->MSFlexGrid12;
    dateien.SetCols(2);
    dateien.SetRows(5);
    dateien.SetTextMatrix(0, 0, "HS_DName [Dateinr]");
    for (int i = 0; i < 4; ++i)
      dateien.SetTextMatrix(i + 1, 0, "Datei [" + std::to_string(i) + "]");
    dateien.SetRow(1);
    fenster.show();
  }

  // A raw row of `tabelle`; DT the date of tm.
  void Zeile(const std::string& tabelle, int32_t dateiNr, int32_t tm, int32_t satzNr,
             std::vector<double> werte, int32_t mez = 2) {
    platform::db::Recordset rs;
    rs.Open("SELECT * FROM " + tabelle, rohdaten, platform::db::adOpenKeyset,
            platform::db::adLockOptimistic);
    rs.AddNew();
    rs.Fields("DateiNr").SetValue(dateiNr);
    int32_t t = tm;
    rs.Fields("DT").SetValue(platform::vb::Variant(TmToDateTage(t)));
    rs.Fields("Tm").SetValue(tm);
    rs.Fields("SatzNr").SetValue(satzNr);
    rs.Fields("MEZ").SetValue(mez);
    for (size_t k = 0; k < werte.size(); ++k) {
      rs.Fields("E00" + std::to_string(k + 1)).SetValue(werte[k]);
    }
    rs.Update();
    rs.Close();
  }

  // The period of memory file `datei` from `von` to `bis` (date texts) through the button.
  void Laden(const std::string& von, const std::string& bis, int32_t datei = 0) {
    panel->MSFlexGrid12->SetRow(datei + 1);
    panel->Text2[5]->setText(QString::fromStdString(von));
    panel->Text2[6]->setText(QString::fromStdString(bis));
    QTest::mouseClick(panel->cmdZeitRaumAnzeigen, Qt::LeftButton);
  }

  // The point of cell (row, col) in the grid's viewport.
  static QPoint Punkt(platform::ui::FlexGrid& grid, int32_t row, int32_t col) {
    const int32_t zeile = grid.Row();
    grid.SetRow(row == 0 ? 1 : row);
    grid.SetCol(col);
    const int x = (grid.CellLeft() + grid.CellWidth() / 2) / 15;
    const int y = row == 0 ? grid.RowHeight(0) / 30 : (grid.CellTop() + grid.CellHeight() / 2) / 15;
    grid.SetRow(zeile);
    return grid.viewport()->mapFrom(&grid, QPoint(x, y));
  }
  static void Klick(platform::ui::FlexGrid& grid, int32_t row, int32_t col) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, Punkt(grid, row, col));
  }
  // Press, release, double click, release: the events of a double click.
  static void Doppelklick(platform::ui::FlexGrid& grid, int32_t row, int32_t col) {
    const QPoint p = Punkt(grid, row, col);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, p);
  }

  static std::string Text(const QLineEdit* feld) { return feld->text().toStdString(); }
  RohdatenAuswahl& auswahl() const { return *panel->Auswahl; }

  Frame10* panel = nullptr;
  // The collector grid row whose TolvListe element the panel takes as selected.
  int32_t zeile = 1;

 private:
  void Sammler(size_t i, const std::string& name) {
    TolvTyp& t = TolvListe[i];
    t.iername = name;
    t.IERTyp = "Tolv";
    t.AnzEing = 3;
    for (TolvHSDatei& h : t.HS_Datei) h.HS_AnzEing = 3;
    ADO_CreateTolvTabelle(rohdaten, t, 0);
  }
};

}  // namespace orvo::testing
