// Selecting a formula meter or a VBZ meter in the portal window, and the computations.
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <optional>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/formula_meters.h"
#include "orvomaster/portal/portal_list_grids.h"
#include "orvomaster/virtualmeters/forms/portal_vbz_panel.h"
#include "orvomaster/virtualmeters/formula_notation.h"
#include "orvomaster/virtualmeters/portal_formula_computation.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A Tm as the date text of TmToDate.
std::string Datum(int32_t tm) { return vb::CStr(TmToDate(tm)); }

// The slot table into `grid`, every cell in the general number format.
void TabelleZeigen(ui::FlexGrid& grid, const FormelTabelle& tabelle) {
  // The grid is hidden while it is filled and shown again at the end.
  grid.hide();
  const int32_t zeilen = static_cast<int32_t>(tabelle.size());
  grid.Clear();
  // The grid gets at least two rows, and its column count comes from the first table row. An empty
  // table therefore gives a blank grid of 2 by 2.
  grid.SetRows(zeilen > 1 ? zeilen : 2);
  grid.SetCols(zeilen > 0 ? static_cast<int32_t>(tabelle[0].size()) : 2);
  for (int32_t r = 0; r < zeilen; ++r) {
    for (int32_t c = 0; c < static_cast<int32_t>(tabelle[r].size()); ++c) {
      grid.SetTextMatrix(r, c, vb::CStr(vb::Variant(tabelle[r][c])));
    }
  }
  grid.show();
}

}  // namespace

// Text4(4) always gets the largest VBZ value. Callers pass auswahl.VBZMaxTm, so a positive Tm
// shows its date in Text4(0), and 0 or less writes 'Fehler' into Text4(1).
void LumioVbzPanel::VbzSpanneZeigen(int32_t ergebnis) {
  Text4[4]->setText(Q(vb::CStr(vb::Variant(auswahl.VBZMaxWert))));
  if (ergebnis > 0) {
    Text4[0]->setText(Q(Datum(auswahl.VBZMaxTm)));
  } else {
    Text4[1]->setText("Fehler");
  }
}

// Selecting a formula meter loads its parts into MSFlexGrid6 and the selection state auswahl. It
// then shows the VBZ meter id, the spans and the period of the parts.
void LumioVbzPanel::MSFlexGrid5_Click() {
  const int32_t r = MSFlexGrid5->Row();
  // Only data rows count; the header row or an out-of-range row does nothing.
  if (r < 1 || r >= MSFlexGrid5->Rows()) return;
  // Text4(2) is reset to 50 on each selection; cmd_Lumio_VBZ_Berechnen_Click reads it.
  Text4[2]->setText("50");
  const int32_t id = static_cast<int32_t>(vb::Round(vb::Val(MSFlexGrid5->TextMatrix(r, 0))));
  // The id comes from column 0, and the texts of columns 2 and 5 go to VbzAuswahlLaden along with
  // it.
  const int32_t teile = VbzAuswahlLaden(adoExport, AktKundenID, id, MSFlexGrid5->TextMatrix(r, 2),
                                        MSFlexGrid5->TextMatrix(r, 5), *MSFlexGrid6, auswahl);
  Text4[3]->setText(Q(std::to_string(auswahl.AktVBZMeterID)));
  MSFlexGrid6->show();
  // Called before the part spans are read, so it shows the maximum that VbzAuswahlLaden loaded.
  VbzSpanneZeigen(auswahl.VBZMaxTm);
  const std::optional<int32_t> spannen =
      Lumio_meter_TmMinMax_InGridEintragen(adoExport, *MSFlexGrid6);
  // No result or a non-negative one shows nothing; only a negative count shows the last error.
  if (spannen && *spannen < 0) ui::MsgBox(LetzterFehler);
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid6, breite, 0);
  // A successful load overwrites Text4(1) with the period of the parts, even when 'Fehler' was
  // written there just before.
  if (teile >= 0) {
    Text4[1]->setText(Q("Von " + Datum(auswahl.TeileTmVon) + " bis " + Datum(auswahl.TeileTmBis)));
  } else {
    ui::MsgBox(LetzterFehler);
  }
  FlexGridZeileMarkieren(*MSFlexGrid5, r);
}

// Finds the formula meter that belongs to the selected VBZ meter and selects it in MSFlexGrid5.
void LumioVbzPanel::MSFlexGrid7_Click() {
  const int32_t r = MSFlexGrid7->Row();
  const std::string text = r >= 1 && r < MSFlexGrid7->Rows() ? MSFlexGrid7->TextMatrix(r, 2) : "";
  // The first four characters of column 2 are dropped: 'VBZ F12' gives 'F12', while a text of four
  // characters or fewer, such as 'VBZ', gives an empty number.
  const std::string nr = text.size() > 4 ? text.substr(4) : "";
  uint8_t typ = 0;
  const int32_t id = LumioGetMeter_ID_AusMeterNr(adoExport, AktKundenID, nr, typ);
  // A meter that is in the portal but not in the filtered formula list only changes Label6(0); one
  // not found in the portal also shows a message box.
  if (id > 0) {
    for (int32_t i = 1; i < MSFlexGrid5->Rows(); ++i) {
      if (vb::Val(MSFlexGrid5->TextMatrix(i, 0)) == id) {
        MSFlexGrid5->SetRow(i);
        Label6[0]->setText(Q("Formel_meter_id = " + std::to_string(id)));
        // Runs the full selection as if the row had been clicked, then scrolls it into view and
        // marks the VBZ row.
        MSFlexGrid5_Click();
        FlexGridTopRowSetzen(*MSFlexGrid5, i);
        FlexGridZeileMarkieren(*MSFlexGrid7, r);
        return;
      }
    }
    Label6[0]->setText(Q("Nicht gefunden: Formel_meter_ZNr = >" + nr + "<"));
  } else {
    ui::MsgBox("Nicht gefunden: Formel_meter_ZNr = >" + nr + "<  errorcode = " + LetzterFehler);
    Label6[0]->setText(Q("meter nicht gefunden errorcode = " + LetzterFehler));
  }
}

// Computes the selected VBZ meter from the parts in MSFlexGrid6 and shows the result table in the
// day grid MSFlexGrid3.
void LumioVbzPanel::cmd_Lumio_VBZ_Berechnen_Click() {
  const int32_t durchlaeufe = static_cast<int32_t>(vb::Val(Text4[5]->text().toStdString()));
  // Text4(2) is scaled by 100 and rounded, so the default 50 gives 5000.
  const int32_t viertelstunden =
      static_cast<int32_t>(vb::Round(vb::Val(Text4[2]->text().toStdString()) * 100));
  VbzZaehlerBerechnen(
      adoExport, *MSFlexGrid6, auswahl, durchlaeufe, viertelstunden, script_, tabelle,
      [this] {
        // This callback hides the compute button and lets pending events run.
        cmd_Lumio_VBZ_Berechnen->hide();
        ui::DoEvents();
      },
      [this](const FormelTabelle& t) { TabelleZeigen(*MSFlexGrid3, t); });
  Text4[3]->setText(Q(std::to_string(auswahl.AktVBZMeterID)));
  VbzSpanneZeigen(auswahl.VBZMaxTm);
  // Afterwards the button comes back, and Frame4 with the day grid is shown.
  cmd_Lumio_VBZ_Berechnen->show();
  ui::DoEvents();
  frame4_->show();
}

// Walks every VBZ row: selecting it loads its formula meter, then the computation runs on that
// selection. Label6(0) shows the progress and finally 'Fertig', also for an empty list.
void LumioVbzPanel::cmdAlleVBZ_ZaehlerBerechnen_Click() {
  for (int32_t r = 1; r < MSFlexGrid7->Rows(); ++r) {
    MSFlexGrid7->SetRow(r);
    Label6[0]->setText(Q(" Lade Zähler " + MSFlexGrid7->TextMatrix(r, 3)));
    MSFlexGrid7_Click();
    Label6[0]->setText(Q(" Berechne Zähler " + MSFlexGrid7->TextMatrix(r, 3)));
    cmd_Lumio_VBZ_Berechnen_Click();
  }
  Label6[0]->setText("Fertig");
}

// Computes the selected formula meter for the day in Text6(0), from its start Tm to 86400 s later,
// and lists the slots in MSFlexGrid3.
void LumioVbzPanel::cmd_LumioTagBerechnen_Click() {
  const Sanduhr sanduhr;
  MSFlexGrid3->Clear();
  const vb::Variant datum(Text6[0]->text().toStdString());
  // An invalid date skips the computation, so the grid stays cleared and only the names row is
  // added below.
  if (vb::IsDate(datum)) {
    const int32_t start = DateToTm(datum);
    const int32_t ende = start + 86400;
    if (Lumio_Meter_Formelzaehler_Berechnen(adoExport, *MSFlexGrid6, start, ende,
                                            auswahl.AktFormelTxt, script_, tabelle,
                                            auswahl.AktVBZMeterNr) >= 0) {
      ui::FlexGrid& g = *MSFlexGrid3;
      g.hide();
      g.Clear();
      // One grid row per table row; column 0 shows the slot's Tm as a date, the other columns
      // numbers with three decimals and thousands separators.
      g.SetRows(static_cast<int32_t>(tabelle.size()));
      g.SetCols(tabelle.empty() ? 2 : static_cast<int32_t>(tabelle[0].size()));
      for (int32_t r = 0; r < static_cast<int32_t>(tabelle.size()); ++r) {
        int32_t tm = static_cast<int32_t>(tabelle[r][0]);
        g.SetTextMatrix(r, 0, vb::CStr(TmToDateMEZ(tm)));
        for (int32_t c = 1; c < g.Cols(); ++c) {
          g.SetTextMatrix(r, c, vb::Format(tabelle[r][c], "#,##0.000"));
        }
      }
      g.show();
    }
  }
  // Builds a tab-separated row: an empty first cell, 'Summe', then 'id <id> <name>' for each part
  // in MSFlexGrid6. It is inserted at row 1.
  std::string kopf = "\tSumme";
  for (int32_t i = 1; i < MSFlexGrid6->Rows(); ++i) {
    kopf += "\tid " + MSFlexGrid6->TextMatrix(i, 0) + " " + MSFlexGrid6->TextMatrix(i, 1);
  }
  MSFlexGrid3->AddItem(kopf, 1);
  FlexGridSpaltenBreiteAusText(*this, *MSFlexGrid3);
}

void LumioVbzPanel::MSFlexGrid8_Click() {
  // A text that is no date is replaced by a fixed day, which then stays in Text2.
  if (!vb::IsDate(vb::Variant(Text2->text().toStdString()))) Text2->setText("1.7.2023");
  const int32_t start = DateToTm(vb::Variant(Text2->text().toStdString()));
  MSFlexGrid10->hide();
  ui::DoEvents();
  // MSFlexGrid10 stays hidden while the parts in MSFlexGrid8 are computed with the formula shown
  // in Label5, from start to 85400 s later.
  BerechneFormelzaehler(adoExport, *MSFlexGrid8, *MSFlexGrid10, start, start + 85400,
                        Label5->text().toStdString(), script_);
  MSFlexGrid10->show();
}

}  // namespace orvo
