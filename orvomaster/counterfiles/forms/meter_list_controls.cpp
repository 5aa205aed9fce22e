/*
 * Helpers the counter-file panels share for reading the window's controls and loading data. They
 * cover which input rows a command acts on, a row's meter number, the collector text and the start
 * time from the date field. They also load meters and collectors through the ADO basis. JeZaehler
 * ties the row range, the meter number and ZaehlerLaden into one loop, and ModellInGrid puts a
 * work grid's result on screen.
 */
#include "orvomaster/counterfiles/forms/meter_list_controls.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;
namespace ui = platform::ui;

Zeilenbereich BereichDerZeilen(const ZaehlerlisteSteuerung& s, int32_t erste) {
  // Rows() - 1 is the last row. If the grid holds only its header row, erste 1 gives the range {1,
  // 0}, which JeZaehler runs zero times.
  if (s.Check2->isChecked()) return {erste, s.MSFlexGrid8->Rows() - 1};
  return {s.MSFlexGrid8->Row(), s.MSFlexGrid8->Row()};
}

int32_t ZaehlerNrDerZeile(const ZaehlerlisteSteuerung& s, int32_t zeile) {
  return static_cast<int32_t>(vb::Val(s.MSFlexGrid8->TextMatrix(zeile, 1)));
}

std::string DatensammlerText(const ZaehlerlisteSteuerung& s) {
  const int32_t r = s.MSFlexGrid1->Row();
  return s.MSFlexGrid1->TextMatrix(r, 1) + " " + s.MSFlexGrid1->TextMatrix(r, 2);
}

bool DatumsFeldTm(const QLineEdit& feld, int32_t& tm) {
  const vb::Variant text(feld.text().toStdString());
  // tm is cleared first, so a text that is not a date, such as "kein Datum", leaves 0.
  tm = 0;
  if (!vb::IsDate(text)) return false;
  tm = DateToTm(text, false);
  return true;
}

void ZaehlerLaden(int32_t lznr, ZaehlerTyp& zaehler) {
  ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), zaehler);
}

void DatensammlerNeuLaden(ZaehlerlisteSteuerung& s, bool mitMeldung) {
  // Without an index pointer, element 0 is reloaded. An index outside TolvListe returns before
  // AktTolv or the input list is touched.
  const int32_t zeile = s.AktTolvZeile ? *s.AktTolvZeile : 0;
  if (zeile < 0 || zeile >= static_cast<int32_t>(TolvListe.size())) return;
  TolvTyp& element = TolvListe[zeile];
  int32_t iernr = element.iernr;
  const vb::Variant rc = ADO_Tolv_GetInfoAll(element, iernr, true);
  // Only a numeric 0 counts as success; any other result keeps AktTolv as it was.
  if (rc.IsNumericType() && vb::CLng(rc) == 0) {
    AktTolv = element;
  } else if (mitMeldung) {
    ui::MsgBox("Fehler beim lesen der Tolv Info as der ADO Datenbank", ui::vbOKOnly);
  }
  // The list is refilled whether or not the reload succeeded.
  if (s.ZaehlerInfoAnzeigen) s.ZaehlerInfoAnzeigen(element, *s.MSFlexGrid8);
}

void Status(const ZaehlerlisteSteuerung& s, const std::string& text) {
  s.lbstatus->setText(QString::fromStdString(text));
}

bool Bestaetigt(const std::string& frage) {
  return ui::MsgBox(frage, ui::vbYesNo + ui::vbCritical + ui::vbDefaultButton2) == ui::vbYes;
}

QPushButton* SpaltenTaste(QWidget* parent, const char* name, const char* text, int top) {
  auto* taste = new QPushButton(QString::fromUtf8(text), parent);
  taste->setObjectName(QString::fromUtf8(name));
  taste->setGeometry(0, Px(top), Px(kSpaltenBreite), Px(375));
  return taste;
}

void JeZaehler(const ZaehlerlisteSteuerung& s, Zeilenbereich b,
               const std::function<void(int32_t zeile, ZaehlerTyp& zaehler)>& schritt) {
  for (int32_t r = b.von; r <= b.bis; ++r) {
    // Lets queued clicks, such as a cancel, be handled between rows.
    ui::DoEvents();
    const int32_t lznr = ZaehlerNrDerZeile(s, r);
    if (lznr <= 0) continue;
    // A fresh record for each row means no data of the previous meter carries over.
    ZaehlerTyp zaehler;
    ZaehlerLaden(lznr, zaehler);
    schritt(r, zaehler);
  }
}

void ModellInGrid(const ui::FlexGridModel& modell, ui::FlexGrid& grid) {
  // The grid is sized first, so every cell the loop writes already exists.
  grid.SetCols(modell.Cols());
  grid.SetRows(modell.Rows());
  grid.SetFixedRows(modell.FixedRows());
  for (int32_t r = 0; r < modell.Rows(); ++r) {
    for (int32_t c = 0; c < modell.Cols(); ++c) grid.SetTextMatrix(r, c, modell.TextMatrix(r, c));
  }
}

}  // namespace orvo
