/*
 * Turns the list-and-edit template A_LeerForm into a plain query viewer. The constructor cuts the
 * template's handlers and reconnects only the list's click and double click. ListeLaden fills
 * ListGrid from any connection and SQL text, a click keeps column 0 of a data row as the key, and
 * each resize reruns a layout of the form's own, guarded by layoutGuard_.
 */
#include "orvomaster/rawtools/forms/sql_list_form.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <stdexcept>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/form_layout.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace ui = platform::ui;

// True with `wert` when `text` is a whole number (digits, an optional sign) in the Long range.
bool GanzeZahl(const std::string& text, int32_t& wert) {
  // For example, " -12 " trims to "-12" and gives -12, while "+" alone, "1.5" and an empty text
  // are rejected.
  const std::string t = platform::vb::Trim(text);
  if (t.empty()) return false;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  int64_t zahl = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    zahl = zahl * 10 + (t[i] - '0');
    // The loop stops as soon as the magnitude passes 2^31, so no digit string can overflow the
    // 64-bit total. 2147483648 itself passes here only so that "-2147483648" can fit.
    if (zahl > 2147483648LL) return false;
  }
  if (t[0] == '-') zahl = -zahl;
  // This check rejects a positive 2147483648 and lets -2147483648 through.
  if (zahl > 2147483647LL || zahl < -2147483648LL) return false;
  wert = static_cast<int32_t>(zahl);
  return true;
}

}  // namespace

frmADO_MySQL_LastgangLaden::frmADO_MySQL_LastgangLaden(QWidget* parent) : A_LeerForm(parent) {
  setObjectName("frmADO_MySQL_LastgangLaden");
  setWindowTitle("ADO_Leer");
  // Only the list has handlers: every control the template connected is cut loose.
  for (QObject* control : std::initializer_list<QObject*>{
           ListGrid, Text2, cmdweitersuchen, cmdneu, cmdaendern, cmddrucken, cmdClose, cmdListOk,
           cmListAbbrechen, EditGrid, txtedit, cmdspeichern, cmdabbrechen}) {
    // With a null signal and a null method, every connection from the control to this form is
    // dropped, while the control's connections to other receivers remain.
    disconnect(control, nullptr, this, nullptr);
  }
  // The search row's frame sits below the list, where the layout rule never moves it.
  Frame3->move(Px(100), Px(2500));
  // These two are the only handlers left after the disconnect above.
  connect(ListGrid, &ui::FlexGrid::Click, this, [this] { ListGrid_Click(); });
  connect(ListGrid, &ui::FlexGrid::DblClick, this,
          [this] { ListGrid_DblClick(ListGrid->MouseRow(), ListGrid->MouseCol()); });
}

void frmADO_MySQL_LastgangLaden::ListeLaden(platform::db::Connection& con, const std::string& sql) {
  std::string text = sql;
  // The SQL is copied because the call takes a modifiable string; a negative result counts as a
  // failure.
  if (ADO_SQLInFlexgrid(con, text, *ListGrid) < 0) ui::MsgBox(LetzterFehler);
  FlexGridSpaltenBreiteAusText(*this, *ListGrid);
}

void frmADO_MySQL_LastgangLaden::ListGrid_Click() {
  const int32_t zeile = ListGrid->Row();
  // Clicks on the fixed header rows leave the key unchanged.
  if (zeile < ListGrid->FixedRows()) return;
  int32_t wert = 0;
  if (GanzeZahl(ListGrid->TextMatrix(zeile, 0), wert)) keyValue_ = wert;
}

void frmADO_MySQL_LastgangLaden::ListGrid_DblClick(int32_t mausZeile, int32_t mausSpalte) {
  if (mausZeile == 0 && mausSpalte == 0) FlexGridInZwischenablage(*ListGrid);
}

void frmADO_MySQL_LastgangLaden::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmADO_MySQL_LastgangLaden::Form_Resize() {
  // layoutGuard_ is checked here and cleared at the end, so a resize raised while the layout runs
  // does not restart it.
  if (!LayoutBeginnen(layoutGuard_)) return;
  fraEdit->hide();
  ListenformRahmenLegen(*this);
  Schritt([&] {
    EditGrid->resize(Frame2->width(), EditGrid->height());
    ListGrid->resize(Frame2->width(), ListGrid->height());
  });
  Schritt([&] {
    // Heights are worked out in twips: the edit grid gets fraEdit's height minus Frame1's height
    // minus 300, and the list 500 less again. For example, 6000 and 1000 give 4700 and 4200.
    SetzeHoehe(EditGrid, Tw(fraEdit->height()) - Tw(Frame1->height()) - 300);
    SetzeHoehe(ListGrid, Tw(fraEdit->height()) - Tw(Frame1->height()) - 300 - 500);
  });
  ListenformReihenLegen(*this);
  layoutGuard_.clear();
}

}  // namespace orvo
