/*
 * Finds the check form among the owner's direct children, or creates, loads and fills a new one;
 * either way the form is shown and raised.
 */
#include "orvomaster/rawtools/forms/raw_check_form_open.h"

#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

frmRohdatenPruefen& RohdatenPruefenOeffnen(QWidget& owner, const platform::ui::FlexGrid& liste,
                                           std::function<void()> beimSchliessen) {
  // Found only by the object name "frmRohdatenPruefen"; a child of another type gives nullptr and
  // a new form is created.
  auto* form = dynamic_cast<frmRohdatenPruefen*>(
      owner.findChild<QWidget*>("frmRohdatenPruefen", Qt::FindDirectChildrenOnly));
  if (form == nullptr) {
    form = new frmRohdatenPruefen(&owner);
    form->Form_Load();
    form->BeimSchliessen = std::move(beimSchliessen);
    platform::ui::FlexGrid& grid = *form->ListGrid;
    // Rows are copied only when the form is created, so a reopened form keeps its earlier list.
    grid.SetRows(liste.Rows());
    grid.SetCols(5);
    for (int32_t r = 0; r < liste.Rows(); ++r) {
      for (int32_t c = 0; c < 2 && c < liste.Cols(); ++c) {
        grid.SetTextMatrix(r, c, liste.TextMatrix(r, c));
      }
    }
  }
  form->show();
  form->raise();
  form->ListGrid->show();
  return *form;
}

}  // namespace orvo
