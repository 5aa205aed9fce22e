/*
 * Command buttons of VbzListenFenster, which lists VBZ rows from liste in MSFlexGrid1. A command
 * works on the grid's current row, where grid row r maps to liste[r - 1]; row 0 is the header.
 * Each command passes the row's data or file to the list_commands functions and reports the
 * outcome. When the file is reported as kVbzBelegt, only the status line shows it; other failures
 * go to a message box, often with LetzterFehler. After a successful change, most commands call
 * MSFlexGrid1_Click so the detail grids show the row again.
 */
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <vector>

#include "orvomaster/database/data_arrays.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "orvomaster/virtualmeters/formula_evaluation.h"
#include "orvomaster/virtualmeters/list_commands.h"
#include "orvomaster/virtualmeters/period_computation.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// Line separator inside message box prompts.
constexpr char kCR = '\r';

std::string Text(const QLineEdit* feld) { return feld->text().toStdString(); }

// The Tm of a date box; 0 when it holds no date.
int32_t DatumTm(const QLineEdit* feld) { return DateToTm(vb::Variant(Text(feld))); }

bool Enthaelt(const std::string& text, const char* teil) {
  return text.find(teil) != std::string::npos;
}

// The day display: the data array (slot number, result, parts) and the stored values.
void TagInRaster(ui::FlexGrid& g, const WerteFeld& d, const std::vector<double>& ausDatei) {
  // Copies the WerteFeld column by column: data[s] holds LetzteZeile() + 1 values of column s,
  // with LetzteSpalte() + 1 columns in total.
  ZahlenArray daten(static_cast<size_t>(d.LetzteSpalte() + 1));
  for (int32_t s = 0; s <= d.LetzteSpalte(); ++s) {
    for (int32_t z = 0; z <= d.LetzteZeile(); ++z) daten[s].push_back(d(s, z));
  }
  g.Clear();
  DatenArrayInFlexGrid(g, daten, "", false);
  // One extra column after those of DatenArrayInFlexGrid holds the stored values.
  g.SetCols(g.Cols() + 1);
  const int32_t letzte = g.Cols() - 1;
  // Stored value i goes to data row i + 1 with two decimals, so 104 shows as "104.00". Values
  // beyond the grid's last row are dropped.
  for (size_t i = 0; i < ausDatei.size() && static_cast<int32_t>(i) + 1 < g.Rows(); ++i) {
    g.SetTextMatrix(static_cast<int32_t>(i) + 1, letzte, vb::Format(ausDatei[i], "0.00"));
  }
  for (int32_t k = 1; k <= d.LetzteSpalte(); ++k) {
    // Part headers use no leading zero: k = 1 gives "Z1", written in column 2, after PeakNr and
    // Erg.
    g.SetTextMatrix(0, k + 1, "Z" + vb::Format(static_cast<double>(k), "0"));
  }
  g.SetTextMatrix(0, 0, "PeakNr");
  g.SetTextMatrix(0, 1, "Erg.");
  g.SetTextMatrix(0, letzte, "AusDatei");
}

}  // namespace

void VbzListenFenster::cmdZeileBerechnen_Click() {
  // The button stays hidden while the row is computed and is shown again on both exits. A row
  // outside liste skips straight to " Fertig".
  MSFlexGrid2->SetCols(9);
  cmdZeileBerechnen->hide();
  Status(" Berechne Zeile 0 von 0");
  const int32_t zeile = MSFlexGrid1->Row();
  if (zeile >= 1 && zeile <= static_cast<int32_t>(liste.size())) {
    // On failure, the busy status is shown and the row is not refreshed.
    if (!VbzZeileBerechnen(liste[zeile - 1], auswahl, ScriptControl1)) {
      Status(kVbzBelegt);
      cmdZeileBerechnen->show();
      return;
    }
    MSFlexGrid1_Click();
  }
  Status(" Fertig");
  cmdZeileBerechnen->show();
}

void VbzListenFenster::cmdTagberechnen_Click() {
  try {
    const Sanduhr sanduhr;
    const int32_t zeile = MSFlexGrid1->Row();
    // The header row or a row beyond liste leaves the window untouched.
    if (zeile < 1 || zeile > static_cast<int32_t>(liste.size())) return;
    std::string formel;
    int32_t lznr = 0;
    std::string teile;
    VBZ_In_GridEintragen(liste[zeile - 1], auswahl, formel, lznr, teile);
    const VbzAuftrag auftrag{liste[zeile - 1].DName, lznr, formel, teile};
    Frame5->move(0, 0);
    Frame5->show();
    Frame5->raise();
    int32_t von = DatumTm(Text1);
    // The computed span is one fixed step after the date in Text1; for example, von 1000 gives bis
    // 87400.
    const int32_t bis = von + 86400;
    cmdZeitRaum_Click();
    FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid1);
    Frame5->setTitle(QString::fromStdString(formel));
    WerteFeld daten;
    std::vector<double> ausDatei;
    const std::optional<int32_t> rc =
        VBZ_PeakBerechnenTagAnzeigen(auftrag, von, bis, ScriptControl1, daten, ausDatei);
    // The day grid is filled only when no result code came back and data exists. A negative code
    // shows a box instead, and a code of 0 or more shows nothing.
    if (!rc && !daten.Leer()) TagInRaster(*MSFlexGrid4, daten, ausDatei);
    if (rc && *rc < 0) {
      ui::MsgBox("Fehler VBZ Berechnen rc = " + std::to_string(*rc) + "  " + LetzterFehler);
    }
    // Measuring column widths moves the current cell, so the computed row is reselected before the
    // refresh. Text3 keeps the date, which cmdTagberechen2 copies back into Text1 to repeat the
    // computation.
    MSFlexGrid1->SetRow(zeile);
    Text3->setText(Text1->text());
    MSFlexGrid1_Click();
  } catch (const std::exception& e) {
    // Failures raise no box: the text goes to LetzterFehler and is logged only when VbzAdminLog is
    // on.
    LetzterFehler = e.what();
    if (VbzAdminLog()) LogSchreiben("Fehler in cmdTagberechnen_Click : " + LetzterFehler);
  }
}

void VbzListenFenster::cmdTagberechen2_Click() {
  Text1->setText(Text3->text());
  cmdTagberechnen_Click();
}

void VbzListenFenster::cmdTestclose_Click() { Frame5->hide(); }

void VbzListenFenster::cmdDateinamenEintragen_Click() {
  const Sanduhr sanduhr;
  // Connects the base database first when it is not open. mitZeitraumSpalte_ must be set before
  // ListeAnzeigen draws the list.
  if (adobasis.State() != platform::db::adStateOpen) ADO_ConnectBasis();
  mitZeitraumSpalte_ = true;
  const std::string letzte = VbzDateiNamenEintragen(liste);
  // An empty result keeps the current file name in auswahl.
  if (!letzte.empty()) auswahl.AktVBZDateiName = letzte;
  ListeAnzeigen();
  // Measuring the widths moves the current cell; the operator's row stays selected.
  const int32_t zeile = MSFlexGrid1->Row();
  try {
    FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid1);
  } catch (const std::exception&) {
  }
  MSFlexGrid1->SetRow(zeile);
}

void VbzListenFenster::cmdRbDump_Click() {
  const Sanduhr sanduhr;
  const std::optional<VbzDumpErgebnis> dump = VbzDateiDump(DateiDerZeile(MSFlexGrid1->Row()));
  if (!dump || !dump->datensatzDatei) return;
  // An empty count counts as 0; with no count above 0, the box shows LetzterFehler instead of the
  // csv name.
  const double anzahl = dump->anzahl.IsEmpty() ? 0 : vb::CDbl(dump->anzahl);
  if (anzahl > 0) {
    ui::MsgBox(vb::CStr(dump->anzahl) + " Datensätze exportiert in : " + dump->csvName);
  } else {
    ui::MsgBox(" Fehler Export in csv rc = " + LetzterFehler);
  }
}

void VbzListenFenster::cmdDateiLoeschen_Click() {
  const int32_t zeile = MSFlexGrid1->Row();
  const std::string datei = DateiDerZeile(zeile);
  // The number stays empty for a row outside liste, so the prompt then shows only the file name.
  const std::string nummer =
      zeile >= 1 && zeile <= static_cast<int32_t>(liste.size()) ? liste[zeile - 1].ZNummer : "";
  if (ui::MsgBox(nummer + kCR + datei + " löschen!" + kCR + "Sind sie sicher?",
                 ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2) == ui::vbNo) {
    return;
  }
  std::string fehler;
  if (!VbzDateiLoeschen(datei, fehler)) {
    if (fehler == kVbzBelegt) {
      Status(fehler);
    } else {
      ui::MsgBox(fehler + "  : " + datei);
    }
    return;
  }
  MSFlexGrid1_Click();
}

void VbzListenFenster::cmdAlleDateienLoeschen_Click() {
  if (ui::MsgBox(std::string("Alle Dateien werden gelöscht!") + kCR + "Sind sie sicher?",
                 ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2) == ui::vbNo) {
    return;
  }
  // Each row is selected and refreshed before its file is deleted. A failed deletion shows a box,
  // and the loop continues with the next row.
  for (int32_t zeile = 1; zeile < MSFlexGrid1->Rows(); ++zeile) {
    MSFlexGrid1->SetRow(zeile);
    MSFlexGrid1_Click();
    const std::string datei = DateiDerZeile(zeile);
    std::string fehler;
    if (!VbzDateiLoeschen(datei, fehler)) ui::MsgBox(fehler + "  : " + datei);
  }
  ui::MsgBox("Alle Dateien gelöscht!");
}

void VbzListenFenster::ZeileRuecksetzen(int32_t zeile, int32_t tm) {
  const std::optional<int32_t> rc = VbzDateiRuecksetzen(DateiDerZeile(zeile), tm);
  if (!rc) {
    Status(kVbzBelegt);
    return;
  }
  // No result means the file is busy and the row's colour is left unchanged. Result 0 colours the
  // row green, and any other result colours it red.
  ZeileFaerben(zeile, *rc != 0 ? VbzFarbe::Rot : VbzFarbe::Gruen);
}

void VbzListenFenster::cmdRuecksetzenEinenZaehler_Click() {
  // The date is checked before asking, so an invalid entry only puts its text in the status line;
  // only a Yes answer resets.
  const int32_t tm = DatumTm(Text2);
  if (tm == 0) {
    Status("Kein gültiges Datum : " + Text(Text2));
    return;
  }
  if (ui::MsgBox("VBZ auf den " + Text(Text2) + " zurückgesetzt! Wollen Sie fortfahren?",
                 ui::vbYesNo) != ui::vbYes) {
    return;
  }
  const Sanduhr sanduhr;
  ZeileRuecksetzen(MSFlexGrid1->Row(), tm);
}

void VbzListenFenster::cmdRuecksetzten_Click() {
  const int32_t tm = DatumTm(Text2);
  if (tm == 0) {
    Status("Kein gültiges Datum : " + Text(Text2));
    return;
  }
  if (ui::MsgBox(
          "Alle VBZ werden auf den " + Text(Text2) + " zurückgesetzt! Wollen Sie fortfahren?",
          ui::vbYesNo) != ui::vbYes) {
    return;
  }
  const Sanduhr sanduhr;
  // Each row is selected and refreshed through MSFlexGrid1_Click before its file is reset.
  for (int32_t zeile = 1; zeile < MSFlexGrid1->Rows(); ++zeile) {
    MSFlexGrid1->SetRow(zeile);
    MSFlexGrid1_Click();
    ZeileRuecksetzen(zeile, tm);
  }
}

void VbzListenFenster::cmdVBZFuellen_Click() {
  const std::string datei = DateiDerZeile(MSFlexGrid1->Row());
  // The name is uppercased so ".15p" and ".orvo" match too. Without a valid date, the command does
  // nothing.
  const std::string gross = vb::UCase(datei);
  const int32_t tm = DatumTm(Text2);
  if (tm == 0) return;
  if (Enthaelt(gross, ".15P") &&
      ui::MsgBox("VBZ bis zum  " + Text(Text2) + " auffüllen! Wollen Sie fortfahren?",
                 ui::vbYesNo) == ui::vbYes) {
    if (!Vbz15pAuffuellen(datei, tm)) {
      if (LetzterFehler == kVbzBelegt) Status(kVbzBelegt);
      // A failed fill returns before the .ORVO step; only the busy case is reported.
      return;
    }
    MSFlexGrid1_Click();
  }
  // The .ORVO step runs without asking.
  if (Enthaelt(gross, ".ORVO") && !VbzDatensatzDateiBeginnen(datei, tm)) Status(kVbzBelegt);
}

}  // namespace orvo
