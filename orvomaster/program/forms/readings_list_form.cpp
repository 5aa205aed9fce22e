#include "orvomaster/program/forms/readings_list_form.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <exception>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/grid_result_fill.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

namespace ui = platform::ui;

frmZaehlerstaendeAusRohdaten::frmZaehlerstaendeAusRohdaten(QWidget* parent)
    : A_LeerForm(parent) {
  setObjectName("frmZaehlerstaendeAusRohdaten");
  setWindowTitle(QString::fromUtf8("Zählerstände"));
  resize(Px(12000), Px(6000));
  Frame2->hide();
  Frame3->hide();
  MSFlexGrid1 = new ui::FlexGrid(this);
  MSFlexGrid1->setObjectName("MSFlexGrid1");
  MSFlexGrid1->hide();
  GridLabel = new QLabel(this);
  GridLabel->setObjectName("GridLabel");
  GridLabel->hide();
}

void frmZaehlerstaendeAusRohdaten::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fraEdit->hide();
  fraliste->setGeometry(rect());
  ListGrid->setGeometry(fraliste->contentsRect());
}

void frmZaehlerstaendeAusRohdaten::ListeLaden(const std::string& text,
                                              const std::vector<platform::vb::Variant>& parameter) {
  Sanduhr sanduhr;
  platform::db::Recordset rs;
  if (!OpenBoundQuery(adobasis, rs, text, parameter)) return;
  GridQueryResult ergebnis;
  try {
    for (int f = 0; f < rs.FieldCount(); ++f) ergebnis.field_names.push_back(rs.Fields(f).Name());
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<platform::vb::Variant> werte;
      for (int f = 0; f < rs.FieldCount(); ++f) werte.push_back(rs.Fields(f).Value());
      ergebnis.records.push_back(std::move(werte));
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return;
  }
  // The list is made anew: the header row and the records, no rows of the layout before.
  ListGrid->Clear();
  ListGrid->SetRows(2);
  FillGridFromResult(*ListGrid, ergebnis, "", "", "", false);
  if (ListGrid->Cols() > 1 && !ListGrid->TextMatrix(0, 1).empty()) {
    FlexGridSpaltenBreiteMitLabel(*ListGrid, *GridLabel);
    if (ListGrid->Rows() > 1) FlexGridZeileMarkieren(*ListGrid, 1);
  }
}

}  // namespace orvo
