/*
 * Places the raw-data viewer's buttons on the raw-data panel Frame10 and its table frame Frame14,
 * and runs their handlers against the panel's fields and grids. The period is read from Text2[5]
 * (von) and Text2[6] (bis). The memory file list is MSFlexGrid12, and the row tools act on
 * MSFlexGrid13 and the selection's fields. Opening the panel and the refresh after a delete run
 * their steps through Schritt, so a step that throws records LetzterFehler and the next step still
 * runs. A period delete asks through message boxes before it touches the rohdaten connection.
 */
#include "orvomaster/rawtools/forms/raw_viewer_panel.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <exception>
#include <string>

#include "orvomaster/acquisition/export_in_grid.h"
#include "orvomaster/acquisition/memory_file_info_grid.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "orvomaster/rawtools/forms/raw_viewer_controls.h"
#include "orvomaster/rawtools/forms/raw_viewer_impulses.h"
#include "orvomaster/rawtools/raw_viewer.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// Runs one step of the panel's opening; a failure is passed over.
template <typename F>
void Schritt(F schritt) {
  // Only failures derived from std::exception are caught and kept in LetzterFehler; any other
  // exception propagates.
  try {
    schritt();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
}

std::string Text(const QLineEdit* feld) { return feld->text().toStdString(); }

}  // namespace

RohdatenBetrachter::RohdatenBetrachter(Frame10& panel, Frame16& impulse)
    : QObject(&panel), panel_(panel), impulse_(impulse) {
  // kZeile is the twip top of the single row of Frame10 tools. Each left edge is the previous left
  // plus its width plus 80: 120 + 2200 + 80 = 2400, then 4280, 6160 and 8040.
  constexpr int kZeile = 3840;
  cmdHS_Info_aus_Hauptspeicher = WerkzeugTaste(&panel, "cmdHS_Info_aus_Hauptspeicher",
                                               "Info aus Hauptspeicher", 120, kZeile, 2200);
  cmdLoeschenAusRohdaten =
      WerkzeugTaste(&panel, "cmdLoeschenAusRohdaten", "Zeitraum Löschen", 2400, kZeile, 1800);
  cmdImpulseAnzeigen =
      WerkzeugTaste(&panel, "cmdImpulseAnzeigen", "Impulse Anzeigen", 4280, kZeile, 1800);
  cmdGetExportGrid = WerkzeugTaste(&panel, "cmdGetExportGrid", "ExportInGrid", 6160, kZeile, 1800);
  cmdHS_AnzeigenZurueck =
      WerkzeugTaste(&panel, "cmdHS_AnzeigenZurueck", "Zurück", 8040, kZeile, 1200);
  // These two buttons belong to Frame14, not to the panel itself, so they move with the tables'
  // frame.
  cmdLoeschenVonBisZeile = WerkzeugTaste(
      panel.Frame14, "cmdLoeschenVonBisZeile", "LoeschenVonBisZeile", 1380, 1680, 1700,
      "Löscht alle Werte einschließlich Zeile von bis in der angezeigten Tabelle. Jedoch nicht "
      "in der Datenbank!");
  cmdFlex13Zw = WerkzeugTaste(panel.Frame14, "cmdFlex13Zw", "Zwischenablage", 3100, 1680, 1300);
  // The panel is under the tables' frame, which covers it once a period is shown.
  panel.Frame14->raise();

  connect(cmdHS_Info_aus_Hauptspeicher, &QPushButton::clicked, this,
          [this] { cmdHS_Info_aus_Hauptspeicher_Click(); });
  connect(cmdLoeschenAusRohdaten, &QPushButton::clicked, this,
          [this] { cmdLoeschenAusRohdaten_Click(); });
  connect(cmdImpulseAnzeigen, &QPushButton::clicked, this, [this] { cmdImpulseAnzeigen_Click(); });
  connect(cmdGetExportGrid, &QPushButton::clicked, this, [this] { cmdGetExportGrid_Click(); });
  connect(cmdHS_AnzeigenZurueck, &QPushButton::clicked, this,
          [this] { cmdHS_AnzeigenZurueck_Click(); });
  connect(cmdLoeschenVonBisZeile, &QPushButton::clicked, this,
          [this] { cmdLoeschenVonBisZeile_Click(); });
  connect(cmdFlex13Zw, &QPushButton::clicked, this, [this] { cmdFlex13Zw_Click(); });
}

void RohdatenBetrachter::cmdDatenVomTolv_Click() {
  // The panel is shown before the steps run, so it appears even when every step fails.
  panel_.show();
  panel_.raise();
  Schritt([&] { panel_.setTitle(QString::fromStdString("Rohdaten " + AktTolv.iername)); });
  Schritt([&] { cmdHS_Info_aus_Hauptspeicher_Click(); });
  // The file list is refilled and then clicked before the period is proposed, because the proposal
  // is read from MSFlexGrid12.
  Schritt([&] { panel_.MSFlexGrid12_Click(); });
  Schritt([&] {
    std::string von = Text(panel_.Text2[5]);
    std::string bis = Text(panel_.Text2[6]);
    // With false, both fields keep their text; the test shows that a bis already holding a date
    // stays. With true, both fields are written. For a file last read at T0 + 1800, both fields
    // receive that time.
    if (!PeriodeVorschlagen(*panel_.MSFlexGrid12, von, bis)) return;
    panel_.Text2[6]->setText(QString::fromStdString(bis));
    panel_.Text2[5]->setText(QString::fromStdString(von));
  });
}

void RohdatenBetrachter::cmdHS_Info_aus_Hauptspeicher_Click() {
  // AuswahlElement is an optional callback; without it, or without a selected element, the list is
  // left as it is.
  TolvTyp* element = panel_.AuswahlElement ? panel_.AuswahlElement() : nullptr;
  if (element == nullptr) return;
  ui::FlexGrid& dateien = *panel_.MSFlexGrid12;
  Tolv_HS_DateiInfoAnzeigen(dateien, *element);
  // The refilled list stands on its first memory file, never on its header.
  if (dateien.Row() < 1 && dateien.Rows() > 1) dateien.SetRow(1);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(panel_, dateien, breite, 0);
}

void RohdatenBetrachter::cmdHS_AnzeigenZurueck_Click() { panel_.hide(); }

void RohdatenBetrachter::cmdImpulseAnzeigen_Click() {
  // PeriodenGrenze turns each field into a Tm bound. The impulses use the global AktTolv, not the
  // panel's AuswahlElement.
  const int32_t von = PeriodenGrenze(Text(panel_.Text2[5]));
  const int32_t bis = PeriodenGrenze(Text(panel_.Text2[6]));
  impulse_.ImpulseAnzeigen(AktTolv, von, bis);
}

void RohdatenBetrachter::cmdGetExportGrid_Click() {
  // The Sanduhr object lives only for this scope, so it spans exactly the export call.
  Sanduhr sanduhr;
  // The period is passed as the raw field text, not as PeriodenGrenze bounds, and the file is the
  // panel's AktDateiNr.
  ExportInGrid(rohdaten, AktTolv, panel_.AktDateiNr, Text(panel_.Text2[5]), Text(panel_.Text2[6]));
}

void RohdatenBetrachter::cmdLoeschenAusRohdaten_Click() {
  const std::string vonText = Text(panel_.Text2[5]);
  const std::string bisText = Text(panel_.Text2[6]);
  // One date in either field is enough to go on. With no date at all, for example "" and "x", the
  // method returns before any question is asked.
  if (!vb::IsDate(vb::Variant(bisText)) && !vb::IsDate(vb::Variant(vonText))) return;
  ui::FlexGrid& dateien = *panel_.MSFlexGrid12;
  const int32_t zeile = dateien.Row();
  // The chosen row's column-0 text names the file in the question; a grid with no columns gives an
  // empty name.
  const std::string dateiText = dateien.Cols() > 0 ? dateien.TextMatrix(zeile, 0) : "";
  const std::string name = AktTolv.iername;
  // vbDefaultButton2 makes No the default button; any answer but Yes stops here.
  if (ui::MsgBox(ZeitraumLoeschenFrage(name, dateiText, vonText, bisText),
                 ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2) != ui::vbYes) {
    return;
  }
  const int32_t von = PeriodenGrenze(vonText);
  const int32_t bis = PeriodenGrenze(bisText);
  // Fields can hold dates yet give bounds of 0 or less, as 01.01.1960 and 02.01.1960 do. That case
  // ends here, after the confirmation has already been answered.
  if (von <= 0 && bis <= 0) {
    ui::MsgBox(kKeinZeitraum);
    return;
  }
  const bool alle = ui::MsgBox(kAlleDateienFrage, ui::vbYesNo) == ui::vbYes;
  {
    Sanduhr sanduhr;
    // zeile - 1 turns the grid row into the file number: row 1, just below the header, is file 0.
    if (!ZeitraumLoeschen(rohdaten, name, von, bis, alle, zeile - 1)) {
      ui::MsgBox(LetzterFehler);
    }
  }
  // The refresh runs whether the delete succeeded or not: first the main window's selection
  // callback, if one is set, then the file list.
  Schritt([&] {
    if (MSFlexGrid1_Click) MSFlexGrid1_Click();
  });
  Schritt([&] { cmdHS_Info_aus_Hauptspeicher_Click(); });
}

void RohdatenBetrachter::cmdLoeschenVonBisZeile_Click() {
  // The from and to grid rows come from the selection's Text8 fields, for example 2 after a click
  // on row 2. text25 receives the prepared DELETE.
  RohdatenAuswahl& auswahl = *panel_.Auswahl;
  ui::FlexGrid& grid = *panel_.MSFlexGrid13;
  std::string text25;
  grid.hide();
  const bool gemacht =
      ZeilenLeeren(grid, Text(auswahl.Text8[0]), Text(auswahl.Text8[1]), auswahl.Sammler().iername,
                   Text(auswahl.Text7[0]), Text(auswahl.Text7[1]), auswahl.DateiNr(), text25);
  grid.show();
  // On refusal, for example a to-row of 9 that lies beyond the table, both Text8 fields take the
  // grid's Row and RowSel, and Text25 keeps its old text.
  if (!gemacht) {
    ui::MsgBox(kZeileVonBis);
    auswahl.Text8[0]->setText(QString::number(grid.Row()));
    auswahl.Text8[1]->setText(QString::number(grid.RowSel()));
    return;
  }
  // Only the statement is shown; the database rows stay as they were.
  panel_.Text25->setPlainText(QString::fromStdString(text25));
}

void RohdatenBetrachter::cmdFlex13Zw_Click() { FlexGridInZwischenablage(*panel_.MSFlexGrid13); }

}  // namespace orvo
