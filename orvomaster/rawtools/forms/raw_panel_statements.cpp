// The statement box Text25 and the change list MSFlexGrid17 of the raw-data panel: the
// proposals of clicks in the raw grid and in the list, the exclusion marks and "Sql Ausführen".
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QPlainTextEdit>
#include <exception>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/raw_panel_selection.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "orvomaster/rawtools/raw_grid_statements.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {

namespace ui = platform::ui;

// Puts the single-cell proposal for the raw-grid cell under the mouse into the statement box. It
// needs a loaded period and a data row, so a click on the header row (MouseRow 0) leaves the box
// unchanged.
void Frame10::EinzelVorschlag() {
  if (!Auswahl->Geladen()) return;
  const int32_t r = MSFlexGrid13->MouseRow();
  if (r < 1) return;
  Text25->setPlainText(QString::fromStdString(
      orvo::EinzelVorschlag(*MSFlexGrid13, Auswahl->Tabelle(), r, MSFlexGrid13->MouseCol())));
}

// Uses the grid's current Row, not MouseRow, together with the mouse column. When the range
// proposal returns false, box and clipboard keep their old text; otherwise both get the same
// statement.
void Frame10::BereichVorschlag() {
  if (!Auswahl->Geladen()) return;
  std::string sql;
  if (!orvo::BereichVorschlag(*MSFlexGrid13, Auswahl->Tabelle(), MSFlexGrid13->Row(),
                              MSFlexGrid13->MouseCol(), sql)) {
    return;
  }
  Text25->setPlainText(QString::fromStdString(sql));
  QClipboard* ablage = QGuiApplication::clipboard();
  ablage->clear();
  ablage->setText(QString::fromStdString(sql));
}

// Scrolls the raw grid to the row whose Nr equals column 0 of the clicked change, then shows that
// change's statement. The scroll needs no loaded period, but the statement does. A change whose Nr
// carries the double-click mark matches no grid Nr.
void Frame10::MSFlexGrid17_Click() {
  ui::FlexGrid& liste = *MSFlexGrid17;
  if (liste.Row() == 1 && liste.Col() == 1) return;
  const int32_t e = liste.Row();
  if (e < 1) return;
  const std::string nr = liste.TextMatrix(e, 0);
  for (int32_t i = 1; i < MSFlexGrid13->Rows(); ++i) {
    if (MSFlexGrid13->TextMatrix(i, kSpalteNr) != nr) continue;
    MSFlexGrid13->SetRow(i);
    int32_t oben = i;
    FlexGridTopRowSetzen(*MSFlexGrid13, oben);
    break;
  }
  if (!Auswahl->Geladen()) return;
  Text25->setPlainText(QString::fromStdString(AenderungSql(liste, Auswahl->Tabelle(), e)));
}

// Toggles the mark on column 0 of the current change, which turns Nr into Nr + "*" and back.
void Frame10::MSFlexGrid17_DblClick() {
  ui::FlexGrid& liste = *MSFlexGrid17;
  if (liste.Row() < 1) return;
  liste.SetTextMatrix(liste.Row(), 0, MarkeUmschalten(liste.TextMatrix(liste.Row(), 0)));
}

// Runs the box text unchanged on rohdaten under an hourglass. A std::exception is kept in
// LetzterFehler and shown; other exceptions are not caught here.
void Frame10::cmdSQlAusfuehren_Click() {
  Sanduhr sanduhr;
  try {
    rohdaten.Execute(Text25->toPlainText().toStdString());
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    ui::MsgBox(LetzterFehler, ui::vbOKOnly);
  }
}

}  // namespace orvo
